#include "bench/bench_data.h"

#include <unistd.h>

#include <cstdlib>
#include <fstream>

#include "platform/leftovers/leftovers.h"
#include "platform/headless/headless.h"

namespace tovik_bench {

namespace {

const char* const WindowClass = "TovikBench";

void Put16(std::vector<BYTE>& bytes, size_t at, uint32_t value) {
    bytes[at] = static_cast<BYTE>(value & 0xFF);
    bytes[at + 1] = static_cast<BYTE>((value >> 8) & 0xFF);
}

void Put32(std::vector<BYTE>& bytes, size_t at, uint32_t value) {
    Put16(bytes, at, value & 0xFFFF);
    Put16(bytes, at + 2, (value >> 16) & 0xFFFF);
}

}  // namespace

std::filesystem::path DemoFolder() {
    if (const char* chosen = std::getenv("TOVIK_BENCH_DATA"); chosen && *chosen) return chosen;
    // This file sits in bench/ of the repository, beside data/.
    return std::filesystem::path(__FILE__).parent_path().parent_path() / "data";
}

std::filesystem::path InstallAsBuilt(const std::filesystem::path& folder) {
    const std::filesystem::path demo = DemoFolder();
    std::filesystem::copy_file(demo / "tovik.ini", folder / "tovik.ini",
                               std::filesystem::copy_options::overwrite_existing);
    std::filesystem::copy(demo / "tovik", folder / "Tovik",
                          std::filesystem::copy_options::recursive |
                              std::filesystem::copy_options::overwrite_existing);
    return folder;
}

void FreshPlatform(int width, int height, const std::filesystem::path& folder) {
    headless::Reset();
    headless::SetScreenSize(width, height);
    // The program's folder is that of its own file: "tovik" inside folder.
    headless::SetModulePath((folder / "tovik").string());
}

HINSTANCE BenchInstance() {
    return reinterpret_cast<HINSTANCE>(uintptr_t{1});
}

TempFolder::TempFolder(const std::string& name)
    : path_(std::filesystem::temp_directory_path() /
            ("tovik-bench-" + std::to_string(::getpid()) + "-" + name)) {
    std::filesystem::remove_all(path_);
    std::filesystem::create_directories(path_);
}

TempFolder::~TempFolder() {
    std::error_code ec;
    std::filesystem::remove_all(path_, ec);
}

std::vector<BYTE> PackedDib24(int width, int height) {
    const size_t stride = (static_cast<size_t>(width) * 3 + 3) / 4 * 4;
    const size_t header = sizeof(BITMAPINFOHEADER);
    std::vector<BYTE> dib(header + stride * static_cast<size_t>(height), 0);
    Put32(dib, 0, static_cast<uint32_t>(header));
    Put32(dib, 4, static_cast<uint32_t>(width));
    Put32(dib, 8, static_cast<uint32_t>(height));
    Put16(dib, 12, 1);
    Put16(dib, 14, 24);
    Put32(dib, 20, static_cast<uint32_t>(stride * static_cast<size_t>(height)));
    for (int y = 0; y < height; ++y) {
        BYTE* row = dib.data() + header + stride * static_cast<size_t>(y);
        for (int x = 0; x < width; ++x) {
            row[3 * x] = static_cast<BYTE>(x & 0xFF);
            row[3 * x + 1] = static_cast<BYTE>(y & 0xFF);
            row[3 * x + 2] = static_cast<BYTE>((x + y) & 0xFF);
        }
    }
    return dib;
}

void WriteBmp24(const std::filesystem::path& file, int width, int height) {
    std::vector<BYTE> dib = PackedDib24(width, height);
    const size_t fileHeader = sizeof(BITMAPFILEHEADER);
    std::vector<BYTE> bytes(fileHeader, 0);
    bytes[0] = 'B';
    bytes[1] = 'M';
    Put32(bytes, 2, static_cast<uint32_t>(fileHeader + dib.size()));
    Put32(bytes, 10, static_cast<uint32_t>(fileHeader + sizeof(BITMAPINFOHEADER)));
    bytes.insert(bytes.end(), dib.begin(), dib.end());
    std::ofstream out(file, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(bytes.data()),
              static_cast<std::streamsize>(bytes.size()));
}

OwnDcWindow::OwnDcWindow() {
    WNDCLASS windowClass = {};
    windowClass.style = CS_OWNDC;
    windowClass.lpfnWndProc = DefWindowProc;
    windowClass.hInstance = BenchInstance();
    windowClass.hbrBackground = static_cast<HBRUSH>(GetStockObject(BLACK_BRUSH));
    windowClass.lpszClassName = WindowClass;
    RegisterClass(&windowClass);
    window_ = CreateWindow(WindowClass, nullptr, WS_POPUP | WS_VISIBLE | WS_MAXIMIZE, 0, 0, 0, 0, 0,
                           0, BenchInstance(), nullptr);
    if (window_ != 0) context_ = GetDC(window_);
}

OwnDcWindow::~OwnDcWindow() {
    if (window_ != 0 && IsWindow(window_)) {
        ReleaseDC(window_, context_);
        DestroyWindow(window_);
    }
    UnregisterClass(WindowClass, BenchInstance());
}

bool FinishedClean(benchmark::State& state, std::string problem) {
    if (problem.empty()) {
        const platform::LeftBehind left = platform::Leftovers();
        if (!left.Clean()) problem = left.Describe();
    }
    headless::Reset();
    if (problem.empty()) return true;
    state.SkipWithError(problem.c_str());
    return false;
}

}  // namespace tovik_bench
