// The command line of tovik-record: one table of options, from which both
// the parser and the usage text are made.
#ifndef TOVIK_TOOLS_RECORD_RECORD_OPTIONS_H
#define TOVIK_TOOLS_RECORD_RECORD_OPTIONS_H

#include <span>
#include <string>

struct RecordOptions {
    std::string home;
    bool user = true;      // the user's own folder over home
    std::string sequence;  // played in place of Current=; empty: Current=
    int width = 640;
    int height = 480;
    unsigned long seed = 0;
    long passes = 1000;
    std::string trace;
    long pngEvery = 0;
    std::string out;
    std::string gif;
    long gifEvery = 1;
    bool help = false;
};

struct RecordOption {
    const char* flag;
    const char* alias;  // another spelling, or null
    const char* value;  // the value's name in the usage; null: the option takes none
    std::string help;   // its lines in the usage, joined by '\n'
    // Takes the value into options; returns what was wrong with it, or "".
    std::string (*parse)(const std::string& value, RecordOptions& options);
};

std::span<const RecordOption> RecordOptionTable();

// Fills options from argv; on a mistake returns false with a message that
// says what was wrong.
bool ParseRecordOptions(int argc, char** argv, RecordOptions& options, std::string& error);
std::string RecordUsage();

#endif
