#ifndef TOVIK_SEQDATA_FIELDS_H
#define TOVIK_SEQDATA_FIELDS_H

#include "seqdata/text.h"

// Takes the text before the first "|" of line and leaves line holding what
// follows the bar; without a bar, takes the whole line and leaves it empty.
Text NextField(Text& line);

#endif
