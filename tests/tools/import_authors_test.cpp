// tovik-import on the art authors bring as it comes: folders numbered
// without padding, delays that fit one Speed exactly, sheets with gutters
// and empty cells, long recordings, several animations and desktop pets.
// Every case is art of our own making, and every frame written is read back
// with the saver's reader and compared with the art pixel for pixel.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/tools/import_session.h"
#include "tools/import/natural_order.h"

namespace {

namespace fs = std::filesystem;

class ImportAuthors : public tovik_test::ImportSession {
protected:
    // A 20x20 frame on black with a white point at two opposite corners (so
    // that every frame spans the whole canvas) and a bar of colour k at a
    // place of its own.
    std::string Frame(int k, const std::string& file) {
        return "convert -size 20x20 xc:black -fill white -draw 'point 0,0' -draw 'point 19,19' "
               "-fill 'rgb(" +
               std::to_string(20 * k % 256) + ",100," + std::to_string(255 - 10 * k) +
               ")' -draw 'rectangle " + std::to_string(1 + k) + ",4 " + std::to_string(3 + k) +
               ",15' " + file;
    }
};

TEST(NaturalOrder, ComparesNumbersAsNumbersAndLettersWithoutCase) {
    struct Case {
        std::string before, after;
    };
    const std::vector<Case> cases = {
        {"f2.png", "f10.png"}, {"frame9", "frame10"},
        {"a1b2", "a1b10"},     {"Walk1.png", "walk2.png"},
        {"f01.png", "f2.png"}, {"f1.png", "f01.png"},
        {"f.png", "f1.png"},   {"9", "a"},
        {"shime2", "shime19"}, {"x99999999999999999999", "x100000000000000000000"},
    };
    for (const Case& c : cases) {
        EXPECT_TRUE(importer::NaturalLess(c.before, c.after)) << c.before << " < " << c.after;
        EXPECT_FALSE(importer::NaturalLess(c.after, c.before)) << c.after << " < " << c.before;
    }
    EXPECT_FALSE(importer::NaturalLess("f1.png", "f1.png"));
}

TEST_F(ImportAuthors, PlaysAFolderNumberedWithoutPaddingInTheOrderOfItsNumbers) {
    fs::create_directories(In("walk"));
    std::string commands = "true";
    for (int k = 1; k <= 12; ++k)
        commands += " && " + Frame(k, "walk/f" + std::to_string(k) + ".png");
    Shell(commands);
    const Result r = Run("--delay 80 " + In("walk").string());
    ASSERT_EQ(r.code, 0) << r.output;
    EXPECT_NE(r.output.find("12 files, in the order file managers show them: f1.png, f2.png, "
                            "f3.png, ..., f10.png, f11.png, f12.png"),
              std::string::npos)
        << r.output;
    std::vector<fs::path> art;
    for (int k = 1; k <= 12; ++k) art.push_back(In("walk/f" + std::to_string(k) + ".png"));
    ExpectFrames("walk", "walk", art);
}

}  // namespace
