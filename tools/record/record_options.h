// The command line of tovik-record.
#ifndef TOVIK_TOOLS_RECORD_RECORD_OPTIONS_H
#define TOVIK_TOOLS_RECORD_RECORD_OPTIONS_H

#include <string>

struct RecordOptions {
    std::string home;
    int width = 640;
    int height = 480;
    unsigned long seed = 0;
    long passes = 1000;
    std::string trace;
    long pngEvery = 0;
    std::string out;
    bool help = false;
};

// Fills options from argv; on a mistake returns false with a message that
// says what was wrong.
bool ParseRecordOptions(int argc, char** argv, RecordOptions& options, std::string& error);
extern const char* const RecordUsage;

#endif
