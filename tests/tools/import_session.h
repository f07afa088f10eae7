// What the tests of tovik-import share: the tools run with the test's own
// user's folder, ImageMagick in the test's folder, the values of a written
// sequence as the saver reads them, and the frames it lists, read with the
// saver's own reader and compared with the art pixel for pixel.
#ifndef TOVIK_TESTS_TOOLS_IMPORT_SESSION_H
#define TOVIK_TESTS_TOOLS_IMPORT_SESSION_H

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "support/platform_test.h"
#include "support/png_picture.h"
#include "support/tool_run.h"
#include "tools/import/art.h"

namespace tovik_test {

class ImportSession : public PlatformTest {
protected:
    using Result = ToolResult;
    // Every tool with the test's own, empty, user's folder.
    Result Tool(const char* exe, const std::string& arguments) {
        return RunTool(exe, arguments, (TempDir() / "config").string());
    }
    Result Run(const std::string& arguments) {
        return Tool(TOVIK_IMPORT_EXE, "--home " + Home().string() + " " + arguments);
    }
    Result Check(const std::string& name) {
        return Tool(TOVIK_CHECK_EXE, "--home " + Home().string() + " --sequence " + name);
    }
    // A shell command (ImageMagick's, giflib's) in the test's folder.
    void Shell(const std::string& command) {
        const std::string line =
            "cd " + TempDir().string() + " && export MAGICK_THREAD_LIMIT=1 && " + command;
        ASSERT_EQ(std::system(line.c_str()), 0) << line;
    }
    std::filesystem::path Home() {
        std::filesystem::create_directories(TempDir() / "home");
        return TempDir() / "home";
    }
    std::filesystem::path In(const std::string& name) { return TempDir() / name; }
    // The files prefix-00.png, prefix-01.png ... in the test's folder.
    std::vector<std::filesystem::path> Numbered(const std::string& prefix, int count) {
        std::vector<std::filesystem::path> files;
        char name[64];
        for (int i = 0; i < count; ++i) {
            std::snprintf(name, sizeof name, "%s-%02d.png", prefix.c_str(), i);
            files.push_back(TempDir() / name);
        }
        return files;
    }
    // The values of sequence NAME as the saver reads them, "Section.key".
    std::map<std::string, std::string> SequenceValues(const std::string& name) {
        return Values(Home() / "Tovik" / (name + ".seq"));
    }
    // The values of a sequence file as the saver reads them: the first line
    // of each key.
    std::map<std::string, std::string> Values(const std::filesystem::path& seq) {
        std::map<std::string, std::string> values;
        std::istringstream in(ReadFile(seq));
        std::string line, section;
        while (std::getline(in, line)) {
            if (!line.empty() && line.back() == '\r') line.pop_back();
            if (line.empty() || line[0] == ';') continue;
            if (line[0] == '[') {
                section = line.substr(1, line.find(']') - 1);
            } else if (line.find('=') != std::string::npos) {
                const std::string key = section + "." + line.substr(0, line.find('='));
                values.try_emplace(key, line.substr(line.find('=') + 1));
            }
        }
        return values;
    }
    // The frame files listed in section, in order, as host paths.
    std::vector<std::filesystem::path> Listed(const std::string& name, const std::string& section) {
        auto values = SequenceValues(name);
        std::vector<std::filesystem::path> files;
        const int items = std::atoi(values[section + ".Items"].c_str());
        for (int i = 1; i <= items; ++i) {
            char key[16];
            std::snprintf(key, sizeof key, ".%02d", i);
            std::string file = values[section + key];
            for (char& c : file)
                if (c == '\\') c = '/';
            files.push_back(Home() / "Tovik" / file);
        }
        return files;
    }
    // Each frame listed in section shows, read with the saver's reader, the
    // art of its PNG file on black inside a black margin of margin pixels.
    void ExpectFrames(const std::string& name, const std::string& section,
                      const std::vector<std::filesystem::path>& art, int margin = 12) {
        const auto files = Listed(name, section);
        ASSERT_EQ(files.size(), art.size()) << section;
        for (size_t k = 0; k < files.size(); ++k) {
            const Picture want = ReadPng(art[k]);
            const importer::Picture got = importer::ReadFrameFile(files[k].string());
            ASSERT_GT(want.width, 0) << art[k];
            ASSERT_EQ(got.width, want.width + 2 * margin) << files[k];
            ASSERT_EQ(got.height, want.height + 2 * margin) << files[k];
            int wrong = 0;
            for (int y = 0; y < got.height; ++y)
                for (int x = 0; x < got.width; ++x) {
                    const bool inside = x >= margin && y >= margin && x < want.width + margin &&
                                        y < want.height + margin;
                    if (got.At(x, y) != (inside ? want.At(x - margin, y - margin) : 0)) ++wrong;
                }
            EXPECT_EQ(wrong, 0) << section << " frame " << k + 1 << " (" << files[k]
                                << ") should show " << art[k];
        }
    }
};

}  // namespace tovik_test

#endif
