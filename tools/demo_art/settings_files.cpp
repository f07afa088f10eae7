/*
 * Builds the names and texts as strings in memory and leaves writing them to the caller. The
 * sequence text takes its frame names from the same function that names the frame files, so list
 * and files agree as long as both use the same effects in the same order.
 */
#include "settings_files.h"

#include <cstdio>

#include "seqdata/data_layout.h"

namespace demo_art {

namespace {

// Keys of numbered lists are at least two digits: 01..09, 10, 11...
std::string key(int number) {
    char text[16];
    std::snprintf(text, sizeof text, "%02d", number);
    return text;
}

// The CR is already in the text, so a file must be written in binary mode; text mode on Windows
// would double it.
void line(std::string& out, const std::string& text) {
    out += text + "\r\n";
}

}  // namespace

// Index 0 becomes number 01. An index out of range, negative ones included, throws from at().
std::string frame_file(const Effect& effect, int index) {
    return effect.folder + key(index + 1) +
           effect.frames.at(static_cast<std::size_t>(index)).extension();
}

std::string frame_name(const Effect& effect, int index) {
    return effect.folder + "\\" + frame_file(effect, index);
}

std::string sequence_text(const std::vector<Effect>& effects, int speed) {
    std::string out;
    line(out, "[Index]");
    line(out, "Speed=" + std::to_string(speed));
    line(out, "Items=" + std::to_string(effects.size()));
    for (std::size_t i = 0; i < effects.size(); ++i) {
        // The value is the name of a section written below, so effects need distinct names.
        line(out, key(static_cast<int>(i) + 1) + "=" + effects[i].name);
    }
    for (const Effect& effect : effects) {
        line(out, "");
        line(out, "[" + effect.name + "]");
        // Mode, hold and step joined by bars, for example "Sway|2|3".
        line(out, "Effect=" + effect.mode + "|" + std::to_string(effect.hold) + "|" +
                      std::to_string(effect.step));
        line(out, "Items=" + std::to_string(effect.frames.size()));
        for (std::size_t i = 0; i < effect.frames.size(); ++i) {
            line(out, key(static_cast<int>(i) + 1) + "=" + frame_name(effect, static_cast<int>(i)));
        }
    }
    return out;
}

std::string settings_text(const std::string& current) {
    std::string out;
    line(out, std::string("[") + SettingsSection + "]");
    line(out, std::string(CurrentKey) + "=" + current);
    line(out, "");
    line(out, "[Index]");
    line(out, "Palette=256col");
    line(out, "Speed=15");
    return out;
}

}  // namespace demo_art
