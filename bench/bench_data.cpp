/*
 * Prepares and clears away what surrounds a benchmark's timed loop. FreshPlatform comes first
 * because it resets the platform; an OwnDcWindow then lives in an inner scope, and FinishedClean
 * runs after that scope has closed, so that the window and its class are gone before leftovers are
 * counted. The other helpers supply demo files, scratch folders, bitmap bytes and a plain read to
 * compare loads against.
 */
#include "bench/bench_data.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>

#include "platform/leftovers/leftovers.h"
#include "tools/bmp/bmp_file.h"
#include "platform/headless/headless.h"
#include "platform/kernel/startup.h"

namespace tovik_bench {

namespace {

const char* const WindowClass = "TovikBench";

}  // namespace

std::filesystem::path DemoFolder() {
    // A variable set to nothing counts as unset. The fallback rests on the source path recorded at
    // compile time, so it needs the source tree still in place.
    if (const char* chosen = std::getenv("TOVIK_BENCH_DATA"); chosen && *chosen) return chosen;
    // This file sits in bench/ of the repository, beside data/.
    return std::filesystem::path(__FILE__).parent_path().parent_path() / "data";
}

std::filesystem::path InstallAsBuilt(const std::filesystem::path& folder) {
    const std::filesystem::path demo = DemoFolder();
    std::filesystem::copy_file(demo / "tovik.ini", folder / "tovik.ini",
                               std::filesystem::copy_options::overwrite_existing);
    // Merges into an existing folder: files there that the demo lacks stay.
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

// A result of 0 means an empty file as well as one that cannot be opened or measured; in the
// failing cases the buffer keeps its old size and content.
size_t ReadFileBytes(const std::filesystem::path& path, std::vector<char>& buffer) {
    const int fd = ::open(path.c_str(), O_RDONLY);
    if (fd < 0) return 0;
    struct stat info {};
    size_t got = 0;
    if (::fstat(fd, &info) == 0) {
        buffer.resize(static_cast<size_t>(info.st_size));
        // One read may deliver less than asked, so the loop goes on from where it stopped. An
        // error or an early end leaves the result below the buffer's size.
        while (got < buffer.size()) {
            const ssize_t n = ::read(fd, buffer.data() + got, buffer.size() - got);
            if (n <= 0) break;
            got += static_cast<size_t>(n);
        }
    }
    ::close(fd);
    return got;
}

TempFolder::TempFolder(const std::string& name)
    : path_(std::filesystem::temp_directory_path() /
            ("tovik-bench-" + std::to_string(::getpid()) + "-" + name)) {
    // The process number in the name keeps parallel runs apart, but two live objects of one name
    // in one process share a folder, and the second empties it.
    std::filesystem::remove_all(path_);
    std::filesystem::create_directories(path_);
}

TempFolder::~TempFolder() {
    std::error_code ec;
    // The error code overload reports failure without throwing, which in a destructor would end
    // the program.
    std::filesystem::remove_all(path_, ec);
}

namespace {

// A colour gradient: blue follows x, green the row counted from the bottom.
bmpfile::Layout Gradient24(int width, int height) {
    bmpfile::Layout layout;
    layout.width = width;
    layout.height = height;
    layout.bits = 24;
    // The height is captured by value because the layout outlives this call. In an image 2 high, x
    // = 3 and y = 0 give fromBottom 1 and the colour 0x040103.
    layout.pixel = [height](int x, int y) {
        const auto fromBottom = static_cast<uint32_t>(height - 1 - y);
        const auto column = static_cast<uint32_t>(x);
        return ((column + fromBottom) & 0xFF) << 16 | (fromBottom & 0xFF) << 8 | (column & 0xFF);
    };
    return layout;
}

}  // namespace

std::vector<BYTE> PackedDib24(int width, int height) {
    return bmpfile::EncodeDib(Gradient24(width, height));
}

OwnDcWindow::OwnDcWindow() {
    WNDCLASS windowClass = {};
    windowClass.style = CS_OWNDC;
    windowClass.lpfnWndProc = DefWindowProc;
    windowClass.hInstance = platform::ThisTask();
    windowClass.hbrBackground = static_cast<HBRUSH>(GetStockObject(BLACK_BRUSH));
    windowClass.lpszClassName = WindowClass;
    RegisterClass(&windowClass);
    window_ = CreateWindow(WindowClass, nullptr, WS_POPUP | WS_VISIBLE | WS_MAXIMIZE, 0, 0, 0, 0, 0,
                           0, platform::ThisTask(), nullptr);
    if (window_ != 0) context_ = GetDC(window_);
}

OwnDcWindow::~OwnDcWindow() {
    // A window destroyed earlier is left alone. The class goes last, since it cannot be
    // unregistered while a window of it exists.
    if (window_ != 0 && IsWindow(window_)) {
        ReleaseDC(window_, context_);
        DestroyWindow(window_);
    }
    UnregisterClass(WindowClass, platform::ThisTask());
}

bool FinishedClean(benchmark::State& state, std::string problem) {
    if (problem.empty()) {
        // Leftovers are looked for only when nothing failed earlier, so the first problem is the
        // one reported, and before Reset starts the platform afresh.
        const platform::LeftBehind left = platform::Leftovers();
        if (!left.Clean()) problem = left.Describe();
    }
    headless::Reset();
    if (problem.empty()) return true;
    state.SkipWithError(problem.c_str());
    return false;
}

}  // namespace tovik_bench
