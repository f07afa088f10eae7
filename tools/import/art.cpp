#include "tools/import/art.h"

#include <windows.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>

#include "platform/backend/surface.h"
#include "platform/headless/headless.h"
#include "anim/state/sequence_state.h"
#include "platform/kernel/startup.h"
#include "platform/test_support.h"
#include "tools/import/plan.h"
#include "seqdata/dib_file.h"
#include "tools/import/natural_order.h"
#include "tools/import/sheet_grid.h"

namespace importer {

namespace fs = std::filesystem;

namespace {

bool StartsWith(const std::string& bytes, std::string_view magic) {
    return bytes.compare(0, magic.size(), magic) == 0;
}

std::string Head(const std::string& path, size_t size) {
    std::ifstream in(path, std::ios::binary);
    std::string bytes(size, '\0');
    in.read(bytes.data(), static_cast<std::streamsize>(size));
    bytes.resize(static_cast<size_t>(in.gcount()));
    return bytes;
}

bool IsGif(const std::string& head) {
    return StartsWith(head, "GIF87a") || StartsWith(head, "GIF89a");
}

bool IsPng(const std::string& head) {
    return StartsWith(head, "\x89PNG\r\n\x1A\n");
}

bool IsBmp(const std::string& head) {
    return StartsWith(head, "BM");
}

std::string Lower(std::string text) {
    for (char& c : text) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return text;
}

// The files of a folder that hold art, in the order file managers show
// them (frame2 before frame10), that order said in notes.
std::vector<std::string> FolderFrames(const std::string& folder, std::vector<std::string>* notes) {
    std::vector<std::string> files;
    std::error_code ec;
    for (const auto& entry : fs::directory_iterator(folder, ec)) {
        const std::string extension = Lower(entry.path().extension().string());
        if (entry.is_regular_file(ec) &&
            (extension == ".gif" || extension == ".png" || extension == ".bmp"))
            files.push_back(entry.path().string());
    }
    if (ec) throw ArtError(folder + ": the folder cannot be read: " + ec.message());
    if (files.empty()) throw ArtError(folder + ": the folder holds no GIF, PNG or BMP files");
    SortNaturally(files);
    if (notes)
        notes->push_back(folder + ": " + std::to_string(files.size()) +
                         " files, in the order file managers show them: " + OrderShown(files));
    return files;
}

}  // namespace

Picture ReadFrameFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) throw ArtError(path + ": cannot be opened");
    const std::vector<BYTE> bytes((std::istreambuf_iterator<char>(in)),
                                  std::istreambuf_iterator<char>());
    // The saver's reader on a platform of its own, as a fresh saver has it,
    // with a screen of one pixel: reading draws nothing there, and a larger
    // one would cost a screen's worth of clearing for every file.
    headless::Reset(1, 1);
    HInstance = platform::ThisTask();
    WNDCLASS probe = {};
    probe.lpfnWndProc = DefWindowProc;
    probe.hInstance = HInstance;
    probe.lpszClassName = "TovikImport";
    RegisterClass(&probe);
    HWND window =
        CreateWindow("TovikImport", nullptr, WS_POPUP, 0, 0, 0, 0, 0, 0, HInstance, nullptr);
    HPALETTE palette = 0;
    LONG width = 0, height = 0;
    HBITMAP bitmap = window ? LoadDIBImage(bytes.data(), static_cast<DWORD>(bytes.size()), window,
                                           palette, width, height, false)
                            : 0;
    Picture picture;
    picture.source = path;
    if (const platform::Surface* surface = platform::BitmapSurface(bitmap)) {
        picture.width = surface->width;
        picture.height = surface->height;
        picture.pixels.assign(surface->pixels.begin(), surface->pixels.end());
        for (auto& pixel : picture.pixels) pixel &= 0xFFFFFF;
    }
    if (bitmap) DeleteObject(bitmap);
    if (window) DestroyWindow(window);
    headless::Reset(1, 1);
    if (picture.pixels.empty())
        throw ArtError(path + ": the saver's reader cannot read it as a BMP or PNG file");
    return picture;
}

std::vector<Picture> ReadArt(const std::vector<std::string>& paths, const SheetGrid& grid,
                             std::uint64_t mostBytes, int picks, std::vector<std::string>* notes) {
    std::vector<std::string> files;
    for (const std::string& path : paths) {
        std::error_code ec;
        if (fs::is_directory(path, ec)) {
            const auto found = FolderFrames(path, notes);
            files.insert(files.end(), found.begin(), found.end());
        } else if (fs::exists(path, ec)) {
            files.push_back(path);
        } else {
            throw ArtError(path + ": no such file or folder");
        }
    }
    // How many frames each file holds, counted before any is decoded, so
    // that the frames thinning leaves out are never decoded.
    std::vector<int> counts;
    for (const std::string& file : files) {
        const std::string head = Head(file, 16);
        if (IsGif(head)) {
            counts.push_back(GifFrameCount(file));
        } else if (IsPng(head) || IsBmp(head)) {
            counts.push_back(1);
        } else {
            throw ArtError(file +
                           ": not a GIF, PNG or BMP file; tovik-import reads those (convert " +
                           "other pictures to PNG first)");
        }
    }
    const size_t cells = grid.columns > 0 ? CellsTaken(grid) : 1;
    size_t total = 0;
    for (int count : counts) total += static_cast<size_t>(count) * cells;
    const std::vector<bool> keeps = ThinnedKeeps(total, picks);
    // A picture left out: what it stands for, without pixels.
    auto leftOut = [](const Picture& of, std::string source) {
        Picture picture;
        picture.delay = of.delay;
        picture.viewerDelay = of.viewerDelay;
        picture.source = std::move(source);
        return picture;
    };

    std::vector<Picture> pictures;
    std::uint64_t bytes = 0;
    size_t at = 0;  // the number of the file's first picture (or cell) among all
    for (size_t f = 0; f < files.size(); ++f) {
        const std::string& file = files[f];
        // A picture is decoded when it, or one of its cells, is kept.
        std::vector<bool> wanted(static_cast<size_t>(counts[f]), false);
        for (size_t p = 0; p < wanted.size(); ++p)
            for (size_t c = 0; c < cells; ++c)
                if (keeps[at + p * cells + c]) wanted[p] = true;
        std::vector<Picture> read;
        if (IsGif(Head(file, 16))) {
            read = ReadGif(file, mostBytes - bytes, wanted);
        } else if (wanted.front()) {
            read.push_back(ReadFrameFile(file));
        } else {
            Picture none;
            read.push_back(leftOut(none, file));
        }
        for (const Picture& picture : read) bytes += picture.pixels.size() * sizeof(std::uint32_t);
        if (bytes > mostBytes)
            throw ArtError(file + ": the art read so far takes " + std::to_string(bytes >> 20) +
                           " MiB decoded, more than the " + std::to_string(mostBytes >> 20) +
                           " MiB tovik-import allows; import fewer or smaller frames");
        for (size_t p = 0; p < read.size(); ++p) {
            Picture& picture = read[p];
            if (grid.columns <= 0) {
                pictures.push_back(std::move(picture));
                continue;
            }
            if (picture.pixels.empty()) {
                for (size_t c = 0; c < cells; ++c)
                    pictures.push_back(
                        leftOut(picture, picture.source + ", cell " + std::to_string(c + 1)));
                continue;
            }
            std::vector<Picture> cut;
            for (auto& group : CutSheet(picture, grid))
                for (Picture& cell : group) cut.push_back(std::move(cell));
            for (size_t c = 0; c < cut.size(); ++c)
                pictures.push_back(keeps[at + p * cells + c] ? std::move(cut[c])
                                                             : leftOut(cut[c], cut[c].source));
        }
        at += read.size() * cells;
    }
    return pictures;
}

}  // namespace importer
