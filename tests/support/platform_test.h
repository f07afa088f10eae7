// The fixture every headless test starts from: a fresh platform (virtual
// clock at 0, a 640x480 screen, no windows, no objects) and, at the end, the
// check that nothing leaked and nothing broke the platform's rules.
#ifndef TOVIK_TESTS_SUPPORT_PLATFORM_TEST_H
#define TOVIK_TESTS_SUPPORT_PLATFORM_TEST_H

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

namespace tovik_test {

class PlatformTest : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;

    // A fresh, empty folder for this test, removed afterwards.
    const std::filesystem::path& TempDir();
    // Tests that leave objects behind on purpose (to show a leak) say so.
    void ExpectLeaks() { expectClean_ = false; }

private:
    std::filesystem::path tempDir_;
    bool expectClean_ = true;
};

// Reads and writes whole files as bytes.
std::string ReadFile(const std::filesystem::path& path);
void WriteFile(const std::filesystem::path& path, const std::string& bytes);

}  // namespace tovik_test

#endif
