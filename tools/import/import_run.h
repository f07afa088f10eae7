// The import itself, from parsed options to the exit code: reads the art,
// writes the sequence whole or not at all, checks it as tovik-check does,
// and says what it made on out and what went wrong on err. tovik-import's
// main is a thin caller; the fuzz target runs it on any art.
#ifndef TOVIK_TOOLS_IMPORT_IMPORT_RUN_H
#define TOVIK_TOOLS_IMPORT_IMPORT_RUN_H

#include <cstdio>

#include "tools/import/import_options.h"

namespace importer {

// Exit codes, each saying what was written:
//   0 the sequence, and the check has nothing to say;
//   1 the sequence, and the check warns of something in it;
//   CannotTake: nothing (an input it cannot take, or the sequence could not
//     be written; the sequence folder is as it was);
//   3 nothing: a wrong command line (main's);
//   MadeWithErrors: the sequence, in which the check found errors (--use is
//     then not applied: the settings are as they were);
//   NotUsed: the sequence, but --use could not set Current= (the settings
//     are as they were).
constexpr int CannotTake = 2;
constexpr int MadeWithErrors = 4;
constexpr int NotUsed = 5;

int RunImport(const ImportOptions& options, std::FILE* out, std::FILE* err);

}  // namespace importer

#endif
