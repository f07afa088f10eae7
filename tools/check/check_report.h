// What tovik-check found: the files the saver reads, each effect as the
// saver loads it, and the problems, each naming its file and line or key.
#ifndef TOVIK_TOOLS_CHECK_CHECK_REPORT_H
#define TOVIK_TOOLS_CHECK_CHECK_REPORT_H

#include <cstdint>
#include <string>
#include <vector>

namespace check {

enum class Severity { Warning, Error };

struct Diagnostic {
    Severity severity = Severity::Warning;
    std::string file;     // as shown to the author: relative to the home folder
    int line = 0;         // 1-based; 0 when the problem has no line (a missing key)
    std::string section;  // the section and key it concerns, where there is one
    std::string key;
    std::string message;
};

// A side of a frame counted in black columns or rows from its edge.
struct Margins {
    int left = 0, top = 0, right = 0, bottom = 0;
    bool allBlack = false;
};

struct FrameReport {
    // NotListed: the sequence has no key for the frame, which the report
    // calls missing as any other frame without a file.
    enum class Status { Found, Missing, NotListed, Unreadable, Refused };
    std::string key;  // "01"
    int line = 0;
    std::string name;  // as the sequence file writes it
    std::string file;  // the file the saver opens, relative to the home folder
    Status status = Status::Missing;
    std::string reason;         // why it is missing, refused or unreadable
    std::string format;         // what the file says it is: "BMP, 8-bit, 256-colour table"
    int width = 0, height = 0;  // as the saver records them
    int depth = 0;              // bits per pixel the file declares
    int paletteEntries = 0;     // colour table entries the file holds
    bool caseBlind = false;     // found only by the lookup that ignores case
    Margins margins;
    // For a BMP of known size and depth, the bytes of the file and of the same
    // picture uncompressed (bfOffBits and the rows); both 0 for any other file.
    std::uint64_t fileBytes = 0, plainBytes = 0;
};

struct EffectReport {
    int index = 0;        // 1-based, as the saver numbers effects
    std::string section;  // the section that describes it
    int line = 0;         // of its section header; 0 when there is none
    std::string mode;
    std::string meaning;  // what the mode does
    int holdCount = 0;
    int step = 0;
    int frameCount = 0;  // frames the saver loads (Items, at most 39)
    std::vector<FrameReport> frames;
};

struct Report {
    std::string home;           // the folder checked, as given
    std::string settingsFile;   // relative to home
    std::string settingsLayer;  // where the file layer found it
    std::string current;        // Current= of the settings
    std::string sequenceFile;   // relative to home; empty when none was resolved
    std::string sequenceLayer;  // where the file layer found it
    int speed = 0;              // milliseconds after each frame
    int screenWidth = 0, screenHeight = 0;
    int effectCount = 0;  // Items of [Index] as the saver reads it
    std::vector<EffectReport> effects;
    std::vector<Diagnostic> diagnostics;

    int Errors() const;
    int Warnings() const;
    // 0 clean, 1 warnings only, 2 errors.
    int ExitCode() const;
};

std::string StatusName(FrameReport::Status status);
void PrintText(const Report& report, std::string& out);
// The end of PrintText: every problem, then the count of errors and warnings.
void PrintSummary(const Report& report, std::string& out);
void PrintJson(const Report& report, std::string& out);

}  // namespace check

#endif
