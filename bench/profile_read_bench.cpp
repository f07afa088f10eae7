// One GetPrivateProfileString of the demo's sequence file, as the loader
// makes it (6 keys plus one per frame at every effect load). The file is read
// afresh on every call.
#include <benchmark/benchmark.h>

#include <windows.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "bench/bench_data.h"
#include "platform/headless/headless.h"

namespace tovik_bench {
namespace {

struct KeyCase {
    const char* label;
    const char* section;
    const char* key;
};

// A key near the start of the file and one at its end.
const KeyCase Keys[] = {
    {"[Index] Speed", "Index", "Speed"},
    {"[Ghost] 04 (last)", "Ghost", "04"},
};

void BM_GetPrivateProfileString(benchmark::State& state) {
    const KeyCase& key = Keys[state.range(0)];
    state.SetLabel(key.label);
    FreshPlatform(1920, 1080, DemoFolder());
    const std::string file = (DemoFolder() / "tovik" / "demo.seq").string();
    char value[256];
    std::string problem;
    for (auto _ : state) {
        int n = GetPrivateProfileString(key.section, key.key, " ", value, 255, file.c_str());
        if (n <= 0) {
            problem = std::string("no value for ") + key.label + " in " + file;
            break;
        }
        benchmark::DoNotOptimize(value);
    }
    if (!FinishedClean(state, problem)) return;
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_GetPrivateProfileString)->DenseRange(0, static_cast<int>(std::size(Keys)) - 1);

// A profile file of n lines in a folder of its own: one section header and
// n - 1 keys. The key read is the last one, so a reader that walks the file
// walks all of it. The file was last changed an hour ago, as an installed
// sequence file was: a file changed within the last seconds is read afresh
// by the profile cache, whatever its identity says.
class LinesFile {
public:
    explicit LinesFile(long lines) : folder_("tovik-bench-profile") {
        text_ = "[Index]\r\n";
        for (long i = 1; i < lines; ++i) {
            const std::string number = std::to_string(i);
            text_.append("Key")
                .append(number)
                .append("=value of key ")
                .append(number)
                .append("\r\n");
        }
        lastKey_ = "Key" + std::to_string(lines - 1);
        std::ofstream(Path(), std::ios::binary) << text_;
        std::filesystem::last_write_time(
            Path(), std::filesystem::file_time_type::clock::now() - std::chrono::hours(1));
    }
    std::string Path() const { return (folder_.Path() / "lines.ini").string(); }
    const std::filesystem::path& Folder() const { return folder_.Path(); }
    const std::string& LastKey() const { return lastKey_; }
    long Bytes() const { return static_cast<long>(text_.size()); }

private:
    TempFolder folder_;
    std::string text_;
    std::string lastKey_;
};

// One GetPrivateProfileString of the last key of a file of 10, 1,000 and
// 100,000 lines, the same file every time.
void BM_ProfileReadLines(benchmark::State& state) {
    const LinesFile file(state.range(0));
    FreshPlatform(640, 480, file.Folder());
    const std::string path = file.Path();
    const char* key = file.LastKey().c_str();
    char value[256];
    std::string problem;
    for (auto _ : state) {
        if (GetPrivateProfileString("Index", key, "", value, 255, path.c_str()) <= 0) {
            problem = std::string("no value for ") + key + " in " + path;
            break;
        }
        benchmark::DoNotOptimize(value);
    }
    if (!FinishedClean(state, problem)) return;
    state.SetBytesProcessed(state.iterations() * file.Bytes());
}
BENCHMARK(BM_ProfileReadLines)->Arg(10)->Arg(1000)->Arg(100000);

// The floor of the same work: opening the file and reading all its bytes.
void BM_ProfileReadLinesFileBytes(benchmark::State& state) {
    const LinesFile file(state.range(0));
    const std::string path = file.Path();
    std::vector<char> bytes;
    for (auto _ : state) {
        bytes = std::vector<char>();
        benchmark::DoNotOptimize(ReadFileBytes(path, bytes));
    }
    state.SetBytesProcessed(state.iterations() * file.Bytes());
}
BENCHMARK(BM_ProfileReadLinesFileBytes)->Arg(10)->Arg(1000)->Arg(100000);

}  // namespace
}  // namespace tovik_bench
