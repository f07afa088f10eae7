// Where the saver's data lies in its folder, and the margin a frame needs.
// One place for the program's loader, the platform's parts that speak of the
// same files (the --sequence override, the missing-data lines, the choice of
// the installed folder) and the tools that read or write them.
#ifndef TOVIK_SEQDATA_DATA_LAYOUT_H
#define TOVIK_SEQDATA_DATA_LAYOUT_H

#include <string_view>

// The settings file, beside the program: [Tovik] Current=NAME names the
// sequence the saver plays.
constexpr const char SettingsFileName[] = "tovik.ini";
constexpr const char SettingsSection[] = "Tovik";
constexpr const char CurrentKey[] = "Current";

// The sequence folder, beside the program: NAME.seq and the frames its
// effects name. The program writes it lower case; on the disk beside the
// program it is "Tovik", found without regard to case.
constexpr const char SequenceFolderName[] = "tovik";
constexpr const char SequenceFolderOnDisk[] = "Tovik";
constexpr const char SequenceExtension[] = ".seq";

// The same names as the program joins them to its folder (HomeDir), with the
// platform's separator: HomeDir + "\tovik.ini", HomeDir + "\tovik\" + NAME +
// ".seq"; the frames' folder is HomeDir + "\tovik\" too.
constexpr const char SettingsFilePath[] = "\\tovik.ini";
constexpr const char SequenceFolderPath[] = "\\tovik\\";

static_assert(std::string_view(SettingsFilePath).substr(1) == SettingsFileName);
static_assert(std::string_view(SequenceFolderPath).substr(1, sizeof SequenceFolderName - 1) ==
              SequenceFolderName);

// Nothing is erased: each frame must cover the trail of the one before.
// Coming back in from a side the sprite moves three steps a pass; up and
// down, always one. So a frame needs this much black at its left and right,
// and at its top and bottom.
constexpr int SideMarginSteps = 3;
constexpr int TopMarginSteps = 1;

constexpr int SideMarginFor(int step) {
    return SideMarginSteps * step;
}
constexpr int TopMarginFor(int step) {
    return TopMarginSteps * step;
}

#endif
