/*
 * Builds the text of the settings and sequence files and writes them, with the frames, below one
 * folder. Install() then points the headless backend at that folder, so a program run reads what
 * was written there.
 */
#include "support/saver_home.h"

#include <cstdio>

#include "platform/headless/headless.h"
#include "support/platform_test.h"

namespace tovik_test {

void SaverHome::WriteSequence(int speed, const std::vector<EffectSpec>& effects,
                              const std::string& itemsOverride) {
    WriteFile(folder_ / "tovik.ini", "[Tovik]\r\nCurrent=test\r\n");
    // An override goes in as it stands, so a test can make Items= disagree with the effects listed
    // below it.
    std::string seq = "[Index]\r\nSpeed=" + std::to_string(speed) + "\r\nItems=" +
                      (itemsOverride.empty() ? std::to_string(effects.size()) : itemsOverride) +
                      "\r\n";
    char key[24];
    for (size_t i = 0; i < effects.size(); ++i) {
        // Keys count from 01, so effects[0] becomes 01=.
        std::snprintf(key, sizeof key, "%02zu", i + 1);
        seq += std::string(key) + "=" + effects[i].name + "\r\n";
    }
    for (const auto& e : effects) {
        seq += "[" + e.name + "]\r\nEffect=" + e.effect +
               "\r\nItems=" + (e.items.empty() ? std::to_string(e.frames.size()) : e.items) +
               "\r\n";
        for (size_t i = 0; i < e.frames.size(); ++i) {
            std::snprintf(key, sizeof key, "%02zu", i + 1);
            seq += std::string(key) + "=" + e.frames[i] + "\r\n";
        }
    }
    WriteFile(folder_ / "tovik" / "test.seq", seq);
}

void SaverHome::WriteFrame(const std::string& name, const BmpLayout& bmp) {
    WriteRaw("tovik/" + name, BuildBmp(bmp));
}

void SaverHome::WriteRaw(const std::string& relative, const std::string& bytes) {
    WriteFile(folder_ / relative, bytes);
}

void SaverHome::Install() const {
    headless::SetModulePath((folder_ / "tovik").string());
}

BmpLayout SolidFrame(int width, int height, uint32_t color) {
    BmpLayout bmp;
    bmp.width = width;
    bmp.height = height;
    bmp.bits = 24;
    // Captured by value, because the function outlives this call.
    bmp.pixel = [color](int, int) { return color; };
    return bmp;
}

}  // namespace tovik_test
