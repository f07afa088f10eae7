// The import itself, from parsed options to the exit code: reads the art,
// writes the sequence whole or not at all, checks it as tovik-check does,
// and says what it made on out and what went wrong on err. tovik-import's
// main is a thin caller; the fuzz target runs it on any art.
#ifndef TOVIK_TOOLS_IMPORT_IMPORT_RUN_H
#define TOVIK_TOOLS_IMPORT_IMPORT_RUN_H

#include <cstdio>

#include "tools/import/import_options.h"

namespace importer {

// Exit codes: 0 made, and the check has nothing to say; 1 made, with
// warnings; CannotTake an input it cannot take, or nothing written (or the
// check found errors in what was made); a wrong command line is main's 3.
constexpr int CannotTake = 2;

int RunImport(const ImportOptions& options, std::FILE* out, std::FILE* err);

}  // namespace importer

#endif
