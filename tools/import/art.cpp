/*
 * Turns the paths a user gives into animations of decoded pictures, in the order given. Files are
 * told apart by their first bytes, gathered into groups and counted before their pictures are
 * decoded, so the limit on frames can spare the work for those it drops. A second pass then
 * decodes each group, cuts sheets into cells and keeps a running total of decoded bytes against
 * one allowance for the whole import. Still pictures pass through the saver's own bitmap reader on
 * the headless platform, which is reset around each read. Failures surface as ArtError.
 */
#include "tools/import/art.h"

#include <windows.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>

#include "platform/backend/surface.h"
#include "platform/headless/headless.h"
#include "anim/state/sequence_state.h"
#include "platform/kernel/ascii_case.h"
#include "platform/kernel/startup.h"
#include "platform/kernel/utf8_paths.h"
#include "platform/test_support.h"
#include "tools/check/probe_window.h"
#include "tools/import/plan.h"
#include "tools/import/esheep.h"
#include "tools/import/import_options.h"
#include "tools/import/natural_order.h"
#include "tools/import/sheet_grid.h"

namespace importer {

namespace fs = std::filesystem;

namespace {

// compare() stops at the end of bytes, so an empty or short head just fails to match.
bool StartsWith(const std::string& bytes, std::string_view magic) {
    return bytes.compare(0, magic.size(), magic) == 0;
}

// Returns fewer than size bytes for a short file and none for one that cannot be opened; such a
// head matches no signature.
std::string Head(const std::string& path, size_t size) {
    std::ifstream in(platform::PathOfUtf8(path), std::ios::binary);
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

// The files of a folder that hold art, in the order file managers show
// them (frame2 before frame10), that order said in notes.
std::vector<std::string> FolderFrames(const std::string& folder, std::vector<std::string>* notes) {
    std::vector<std::string> files;
    std::error_code ec;
    for (const auto& entry : fs::directory_iterator(platform::PathOfUtf8(folder), ec)) {
        const std::string extension =
            platform::LowerAscii(platform::Utf8OfPath(entry.path().extension()));
        // The extension was lowered first, so "A.PNG" counts too. Subfolders are not entered.
        if (entry.is_regular_file(ec) &&
            (extension == ".gif" || extension == ".png" || extension == ".bmp"))
            files.push_back(platform::Utf8OfPath(entry.path()));
    }
    // A folder that cannot be opened gives a loop of no rounds with the reason left in ec, so this
    // test comes before the one for an empty folder.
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
    std::ifstream in(platform::PathOfUtf8(path), std::ios::binary);
    if (!in) throw ArtError(path + ": cannot be opened");
    // The extra parentheses around the first iterator keep this from being parsed as a function
    // declaration.
    const std::vector<BYTE> bytes((std::istreambuf_iterator<char>(in)),
                                  std::istreambuf_iterator<char>());
    return ReadFrameBytes(bytes, path);
}

// Replaces whatever state the headless platform had, so a caller must not hold objects there
// across this call. The path only names the picture and appears in errors; the content comes from
// bytes alone. Empty pixels after the attempt are the sign of failure.
Picture ReadFrameBytes(const std::vector<BYTE>& bytes, const std::string& path) {
    // The saver's reader on a platform of its own, as a fresh saver has it,
    // with a screen of one pixel: reading draws nothing there, and a larger
    // one would cost a screen's worth of clearing for every file.
    headless::Reset(1, 1);
    HInstance = platform::ThisTask();
    Picture picture;
    picture.source = path;
    std::string refusal;
    {
        // The probe lives in a scope of its own so that it is gone before the platform is reset
        // beneath it.
        const check::ProbeWindow probe;
        HBITMAP bitmap = probe.LoadBytes(bytes.data(), bytes.size());
        if (const platform::Surface* surface = platform::BitmapSurface(bitmap)) {
            picture.width = surface->width;
            picture.height = surface->height;
            // The pixels are copied out because the surface belongs to the bitmap, which is
            // deleted below. The mask then drops the top byte and leaves the 24 bits of colour.
            picture.pixels.assign(surface->pixels.begin(), surface->pixels.end());
            for (auto& pixel : picture.pixels) pixel &= 0xFFFFFF;
        }
        // The decoders' own reason, kept before the platform is reset.
        refusal = platform::LastBitmapRefusal();
        if (bitmap) DeleteObject(bitmap);
    }
    headless::Reset(1, 1);
    // Tested only after the reset, so a refused file also leaves a fresh platform for the next
    // one.
    if (picture.pixels.empty())
        throw ArtError(path + ": the saver's reader cannot read it as a BMP or PNG file" +
                       (refusal.empty() ? std::string() : ": " + refusal));
    return picture;
}

namespace {

// A file of art, its frames counted before any is decoded.
struct Source {
    std::string file;
    int frames = 1;
    bool gif = false;
};

// Goes by content, not extension: a GIF named .png is still counted and read as a GIF. Sixteen
// bytes cover the longest signature, PNG's eight.
Source Counted(const std::string& file) {
    const std::string head = Head(file, 16);
    if (IsGif(head)) return {file, GifFrameCount(file), true};
    if (IsPng(head) || IsBmp(head)) return {file, 1, false};
    throw ArtError(file +
                   ": not a GIF, PNG or BMP file, nor a pet's animations file; tovik-import "
                   "reads those (convert other pictures to PNG first)");
}

// The files of one animation, and how they are cut: with cut, each picture
// as a sheet, all its cells (row -1) or those of one row taken.
struct Group {
    std::string label;
    std::vector<Source> sources;
    bool cut = false;
    // An index into grid.rowsTaken, not the row's number on the sheet: with rows 3 and 5 taken, 1
    // means row 5.
    int row = -1;
    std::string pet;  // a pet's animations file, whose animations these are
};

}  // namespace

// Each path yields one animation or several, or shares one with neighbouring stills. Pictures
// beyond picks stay in the result as entries without pixels, so callers must expect those.
std::vector<Animation> ReadArt(const std::vector<std::string>& paths, const SheetGrid& grid,
                               std::uint64_t mostBytes, int picks,
                               std::vector<std::string>* notes) {
    auto label = [](const std::string& path) {
        return platform::Utf8OfPath(platform::PathOfUtf8(ShownName(path)).stem());
    };
    // The animations, each file counted: GIFs and folders of their own,
    // sheets (or their rows) of their own, still pictures in a row together.
    std::vector<Group> groups;
    Group loose;
    // Closes the run of loose stills. It is called before any other kind of group is added, which
    // keeps the order of the paths: a.png, b.png, a moving walk.gif and c.png give three
    // animations, a with two pictures, walk, and c. The fresh Group also clears the label, so the
    // next run is named after its own first file.
    auto flush = [&] {
        if (!loose.sources.empty()) groups.push_back(std::move(loose));
        loose = Group();
    };
    for (const std::string& path : paths) {
        std::error_code ec;
        if (fs::is_directory(platform::PathOfUtf8(path), ec)) {
            flush();
            // With a grid, every file of the folder is cut, and all rows taken go into this one
            // animation instead of one each.
            Group folder{label(path), {}, grid.columns > 0, -1, ""};
            for (const std::string& file : FolderFrames(path, notes))
                folder.sources.push_back(Counted(file));
            groups.push_back(std::move(folder));
            continue;
        }
        if (!fs::exists(platform::PathOfUtf8(path), ec))
            throw ArtError(path + ": no such file or folder");
        const std::string head = Head(path, 16);
        // Asked last, so a file with a picture's signature is never tried as a pet's animations.
        if (!IsGif(head) && !IsPng(head) && !IsBmp(head) && IsPetAnimations(path)) {
            flush();
            Group pet;
            pet.pet = path;
            groups.push_back(std::move(pet));
            continue;
        }
        Source source = Counted(path);
        // A GIF of several frames given by itself is not cut, even with a grid. One of a single
        // frame is handled like any still picture.
        if (source.frames > 1) {
            flush();
            groups.push_back({label(path), {source}, false, -1, ""});
        } else if (grid.columns > 0 && grid.rowsTaken.empty()) {
            flush();
            groups.push_back({label(path), {source}, true, -1, ""});
        } else if (grid.columns > 0) {
            flush();
            // Each row becomes a group with its own copy of the source, so the sheet is decoded,
            // and counted against mostBytes, once per row.
            for (size_t r = 0; r < grid.rowsTaken.size(); ++r)
                groups.push_back({label(path) + "-row" + std::to_string(grid.rowsTaken[r]),
                                  {source},
                                  true,
                                  static_cast<int>(r),
                                  ""});
        } else {
            if (loose.label.empty()) loose.label = label(path);
            loose.sources.push_back(source);
        }
    }
    flush();

    // A picture left out: what it stands for, without pixels.
    auto leftOut = [](const Picture& of, std::string source) {
        Picture picture;
        picture.delay = of.delay;
        picture.viewerDelay = of.viewerDelay;
        picture.source = std::move(source);
        return picture;
    };
    // An empty list of cells means the whole row, hence the number of columns.
    const size_t perRow =
        grid.cells.empty() ? static_cast<size_t>(std::max(grid.columns, 0)) : grid.cells.size();
    std::vector<Animation> animations;
    std::uint64_t bytes = 0;
    for (const Group& group : groups) {
        if (!group.pet.empty()) {
            for (Animation& pet : ReadPetAnimations(group.pet, mostBytes - bytes, notes)) {
                for (const Picture& picture : pet.pictures)
                    bytes += picture.pixels.size() * sizeof(std::uint32_t);
                animations.push_back(std::move(pet));
            }
            continue;
        }
        // The frames --max-frames keeps of this animation, so that those it
        // leaves out are never decoded.
        const size_t cells = !group.cut ? 1 : group.row < 0 ? CellsTaken(grid) : perRow;
        size_t total = 0;
        for (const Source& source : group.sources)
            total += static_cast<size_t>(source.frames) * cells;
        // One flag for each picture or cell of the whole animation, numbered across its files, so
        // thinning is spread over the animation and not done file by file.
        const std::vector<bool> keeps = ThinnedKeeps(total, picks);
        Animation animation;
        animation.label = group.label;
        size_t at = 0;  // the number of the file's first picture (or cell) in the animation
        for (const Source& source : group.sources) {
            // A picture is decoded when it, or one of its cells, is kept.
            std::vector<bool> wanted(static_cast<size_t>(source.frames), false);
            // One kept cell is enough to need the whole picture. With 4 cells a picture and at =
            // 4, cell 2 of picture 1 has the flag 4 + 1 * 4 + 2 = 10.
            for (size_t p = 0; p < wanted.size(); ++p)
                for (size_t c = 0; c < cells; ++c)
                    if (keeps[at + p * cells + c]) wanted[p] = true;
            std::vector<Picture> read;
            if (source.gif) {
                read = ReadGif(source.file, mostBytes - bytes, wanted);
            } else if (wanted.front()) {
                read.push_back(ReadFrameFile(source.file));
            } else {
                // The empty entry holds the file's place, so later pictures keep their numbers.
                read.push_back(leftOut(Picture(), source.file));
            }
            // Counts whole pictures as decoded, at 4 bytes a pixel, including cells dropped later:
            // 1024 by 1024 adds 4 MiB. The test below also keeps the unsigned mostBytes - bytes
            // from wrapping round to a huge allowance for the next file.
            for (const Picture& picture : read)
                bytes += picture.pixels.size() * sizeof(std::uint32_t);
            if (bytes > mostBytes)
                throw ArtError(source.file + ": the art read so far takes " +
                               std::to_string(bytes >> 20) + " MiB decoded, more than the " +
                               std::to_string(mostBytes >> 20) +
                               " MiB tovik-import allows; import fewer or smaller frames");
            for (size_t p = 0; p < read.size(); ++p) {
                Picture& picture = read[p];
                if (!group.cut) {
                    animation.pictures.push_back(std::move(picture));
                    continue;
                }
                // There is nothing to cut in a picture that was not decoded, so one empty entry
                // stands for each cell it would have given.
                if (picture.pixels.empty()) {
                    for (size_t c = 0; c < cells; ++c)
                        animation.pictures.push_back(
                            leftOut(picture, picture.source + ", cell " + std::to_string(c + 1)));
                    continue;
                }
                std::vector<Picture> cut;
                auto rows = CutSheet(picture, grid);
                for (size_t r = 0; r < rows.size(); ++r)
                    if (group.row < 0 || r == static_cast<size_t>(group.row))
                        for (Picture& cell : rows[r]) cut.push_back(std::move(cell));
                // The flag is found by the same sum as when wanted was filled; the two must change
                // together. An unkept cell of a decoded sheet gives up its pixels here but keeps
                // its delays and source.
                for (size_t c = 0; c < cut.size(); ++c)
                    animation.pictures.push_back(keeps[at + p * cells + c]
                                                     ? std::move(cut[c])
                                                     : leftOut(cut[c], cut[c].source));
            }
            // Relies on read holding an entry for each counted frame, skipped ones included;
            // otherwise the flags of later files would shift.
            at += read.size() * cells;
        }
        animations.push_back(std::move(animation));
    }
    return animations;
}

}  // namespace importer
