// What the benchmarks share: where the bundled demo data lives, a scratch
// folder, bitmap files written on the fly, a window with its own display
// context, and the check that a benchmark left nothing behind.
#ifndef TOVIK_BENCH_BENCH_DATA_H
#define TOVIK_BENCH_BENCH_DATA_H

#include <benchmark/benchmark.h>
#include <windows.h>

#include <filesystem>
#include <string>
#include <vector>

namespace tovik_bench {

// The folder that holds the bundled demo's tovik.ini and sequence folder
// "tovik": the repository's data/, or the folder named by the environment
// variable TOVIK_BENCH_DATA.
std::filesystem::path DemoFolder();
// Copies the demo into folder the way the build installs it next to the
// program: tovik.ini and the sequence folder as "Tovik", which the program's
// "\tovik\" reaches only through the case-insensitive lookup. Returns folder.
std::filesystem::path InstallAsBuilt(const std::filesystem::path& folder);

// A fresh headless platform: clock 0, a screen of the given size, and the
// program running from folder (its tovik.ini and sequence folder).
void FreshPlatform(int width, int height, const std::filesystem::path& folder);

// An empty folder under the system's temporary folder, removed with
// everything in it when the object goes.
class TempFolder {
public:
    explicit TempFolder(const std::string& name);
    ~TempFolder();
    TempFolder(const TempFolder&) = delete;
    TempFolder& operator=(const TempFolder&) = delete;
    const std::filesystem::path& Path() const { return path_; }

private:
    std::filesystem::path path_;
};

// The floor of every file read: open, read the whole file into a buffer of
// its size, close. Returns the bytes read.
size_t ReadFileBytes(const std::filesystem::path& path, std::vector<char>& buffer);

// A packed 24-bit bottom-up bitmap (info header, then the rows) with a
// colour gradient, as CreateDIBitmap takes it.
std::vector<BYTE> PackedDib24(int width, int height);

// A top-level window of a CS_OWNDC class covering the screen, with its
// display context; destroyed, and its class unregistered, when it goes.
class OwnDcWindow {
public:
    OwnDcWindow();
    ~OwnDcWindow();
    OwnDcWindow(const OwnDcWindow&) = delete;
    OwnDcWindow& operator=(const OwnDcWindow&) = delete;
    HWND Window() const { return window_; }
    HDC Context() const { return context_; }

private:
    HWND window_ = 0;
    HDC context_ = 0;
};

// Ends a benchmark: resets the platform, and marks the run as failed with the
// problem found during it or, failing that, with what it left behind.
// Returns false when it did.
bool FinishedClean(benchmark::State& state, std::string problem);

}  // namespace tovik_bench

#endif
