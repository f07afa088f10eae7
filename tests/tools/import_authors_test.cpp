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
#include "tools/import/plan.h"
#include "tools/import/timing.h"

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

TEST(ExactTiming, TakesTheSpeedThatShowsEveryDelayWheneverItsEffectsFit) {
    struct Case {
        std::string what;
        std::vector<int> delays;
        int speed;
        bool rounded;
    };
    auto repeated = [](std::vector<std::pair<int, int>> runs) {
        std::vector<int> delays;
        for (auto [count, delay] : runs) delays.insert(delays.end(), size_t(count), delay);
        return delays;
    };
    const std::vector<Case> cases = {
        {"40 of 20 ms then 20 of 100 ms", repeated({{40, 20}, {20, 100}}), 20, false},
        {"20 and 100 ms in turn", repeated({{1, 20}, {1, 100}, {1, 20}, {1, 100}}), 20, false},
        {"one delay", repeated({{50, 70}}), 70, false},
        {"70, 80, 80: no exact Speed near the pace", {70, 80, 80}, 80, true},
        {"a divisor below half the shortest delay", {100, 101}, 101, true},
    };
    for (const Case& c : cases) {
        const int budget = std::max(39, 2 * static_cast<int>(c.delays.size()));
        const importer::Timing timing = importer::TimingFor(
            c.delays, budget,
            [](const std::vector<int>& passes) { return importer::EffectsFor(passes, 39).size(); });
        EXPECT_EQ(timing.speed, c.speed) << c.what;
        EXPECT_EQ(!timing.rounded.empty(), c.rounded) << c.what;
    }
}

TEST_F(ImportAuthors, GivesDelaysOf20And100MsTheExactSpeedOf20) {
    // Sixty frames cut from one strip: forty of 20 ms, then twenty of 100.
    std::string draw;
    for (int k = 0; k < 60; ++k)
        draw += " -fill 'rgb(255," + std::to_string(4 * k) + ",0)' -draw 'rectangle 1," +
                std::to_string(30 * k + 1 + k / 3) + " 28," + std::to_string(30 * k + 1 + k / 3) +
                "'";
    Shell("convert -size 30x1800 xc:black -fill white" + draw +
          " -crop 30x30 +repage strip.gif && convert -delay 2 'strip.gif[0-39]' -delay 10 "
          "'strip.gif[40-59]' paced.gif");
    const Result r = Run(In("paced.gif").string());
    ASSERT_EQ(r.code, 0) << r.output;
    EXPECT_EQ(r.output.find("rounded"), std::string::npos) << r.output;
    auto values = Values("paced");
    EXPECT_EQ(values["Index.Speed"], "20");
    // Three effects of twenty frames: the last shows each for five passes.
    EXPECT_EQ(values["Index.Items"], "3");
    EXPECT_EQ(values["paced-1.Effect"], "Spin|2|4");
    EXPECT_EQ(values["paced-3.Effect"], "Spin|6|4");
    EXPECT_EQ(values["paced-3.Items"], "20");
}

}  // namespace
