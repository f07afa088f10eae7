/*
 * Replaces control bytes one for one, keeping the length; bytes from 0x80 up, UTF-8 included,
 * pass.
 */
#include "tools/import/ini_text.h"

namespace importer {

std::string OneLineText(std::string_view text) {
    std::string line(text);
    for (char& c : line) {
        const auto byte = static_cast<unsigned char>(c);
        if (byte < 0x20 || byte == 0x7F) c = '?';
    }
    return line;
}

}  // namespace importer
