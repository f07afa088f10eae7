// Text from outside the import (the names of the files an author gives) as
// it may stand in a line of a sequence file: it can end no line, so it can
// start no line, section or key.
#ifndef TOVIK_TOOLS_IMPORT_INI_TEXT_H
#define TOVIK_TOOLS_IMPORT_INI_TEXT_H

#include <string>
#include <string_view>

namespace importer {

// text with each control character (line breaks among them) written as '?',
// as ls shows such names: the rest of the text stays as it was.
std::string OneLineText(std::string_view text);

}  // namespace importer

#endif
