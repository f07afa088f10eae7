// An installation of the saver in a test folder: the settings file, one
// sequence file and its frame files.
#ifndef TOVIK_TESTS_SUPPORT_SAVER_HOME_H
#define TOVIK_TESTS_SUPPORT_SAVER_HOME_H

#include <filesystem>
#include <string>
#include <vector>

#include "support/bmp_builder.h"

namespace tovik_test {

struct EffectSpec {
    EffectSpec(std::string n, std::string e, std::vector<std::string> f, std::string i = "")
        : name(std::move(n)), effect(std::move(e)), frames(std::move(f)), items(std::move(i)) {}
    std::string name;
    std::string effect;               // the Effect line, e.g. "Spin|2|3"
    std::vector<std::string> frames;  // frame file names listed under the effect
    std::string items;                // the Items value; empty: the number of frames
};

class SaverHome {
public:
    explicit SaverHome(std::filesystem::path folder) : folder_(std::move(folder)) {}

    // Writes tovik.ini naming the sequence "test" and tovik/test.seq.
    void WriteSequence(int speed, const std::vector<EffectSpec>& effects,
                       const std::string& itemsOverride = "");
    // Writes a frame file under tovik/.
    void WriteFrame(const std::string& name, const BmpLayout& bmp);
    void WriteRaw(const std::string& relative, const std::string& bytes);
    // Makes the headless program run from this folder.
    void Install() const;
    const std::filesystem::path& Folder() const { return folder_; }

private:
    std::filesystem::path folder_;
};

// A solid-coloured 24-bit frame.
BmpLayout SolidFrame(int width, int height, uint32_t color);

}  // namespace tovik_test

#endif
