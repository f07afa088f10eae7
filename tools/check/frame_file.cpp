/*
 * Finds out what a frame file is and why the saver's loader would refuse it. DescribeFrameFile
 * comes first: it takes the loader's own verdict and layout, then reads the file's headers for
 * facts to describe it with. LoaderRefusal turns verdict and facts into a sentence, and
 * FrameRefusal adds a real load when it is given a window. MeantLayout uses the same facts to
 * rebuild a bitmap whose pixels the loader takes from another place than its header says. The
 * verdict decides whether a file is refused; the facts mostly supply the words.
 */
#include "tools/check/frame_file.h"

#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <optional>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/kernel/file_reads_held.h"
#include "platform/kernel/folder_layers.h"
#include "platform/kernel/host_files.h"
#include "platform/kernel/utf8_paths.h"
#include "platform/test_support.h"
#include "seqdata/dib_file.h"
#include "seqdata/text.h"
#include "tools/bmp/little_endian.h"

namespace check {

namespace {

// While one lives, names are host paths as they stand: a host path that
// lies in the program's folder is the file already found, and is not looked
// up in the folder layers a second time (each look follows every link on
// the way, twice).
class LayersLifted {
public:
    // The layers are saved in the initializer, before the body clears them; the other way round
    // the saved value would be empty.
    LayersLifted() : saved_(platform::CurrentFolderLayers()) {
        platform::SetFolderLayers(std::nullopt);
    }
    // Puts the layers back on every way out of the scope, so later lookups find them in force
    // again.
    ~LayersLifted() { platform::SetFolderLayers(std::move(saved_)); }
    // A copy would restore the layers a second time, and the first of the two would do so too
    // early.
    LayersLifted(const LayersLifted&) = delete;
    LayersLifted& operator=(const LayersLifted&) = delete;

private:
    // Empty when no layers were in force, which restoring then reproduces.
    std::optional<platform::FolderLayers> saved_;
};

// Maps the size field at the start of the info header to a name. Null for other sizes lets the
// caller print the number: 16 gives "16-byte header".
const char* HeaderName(uint32_t size) {
    switch (size) {
        case 12:
            return "OS/2 1.x header";
        case 40:
            return "40-byte header";
        case 52:
            return "52-byte V2 header";
        case 56:
            return "56-byte V3 header";
        case 64:
            return "OS/2 2.x header";
        case 108:
            return "108-byte V4 header";
        case 124:
            return "124-byte V5 header";
        default:
            return nullptr;
    }
}

// Null for a value not in the list: the description then says "unknown compression", and a refusal
// gives the number.
const char* CompressionName(uint32_t compression) {
    switch (compression) {
        case 0:
            return "uncompressed";
        case 1:
            return "RLE8";
        case 2:
            return "RLE4";
        case 3:
            return "BI_BITFIELDS";
        case 4:
            return "JPEG inside";
        case 5:
            return "PNG inside";
        case 6:
            return "BI_ALPHABITFIELDS";
        default:
            return nullptr;
    }
}

const char* PngColourName(int type) {
    switch (type) {
        case 0:
            return "grey";
        case 2:
            return "RGB";
        case 3:
            return "indexed";
        case 4:
            return "grey with alpha";
        case 6:
            return "RGBA";
        // Also takes the -1 that DescribeFrameFile passes when the file ends before its colour
        // type byte.
        default:
            return "unknown colour type";
    }
}

// Picture formats the saver's reader does not take, by their first bytes.
std::string ForeignFormat(const std::vector<unsigned char>& head) {
    // Checks the length first, so a short file simply does not match. Bytes are compared as
    // unsigned because a plain char may be signed, and 0xFF in the magic would then differ from
    // 0xFF in the file.
    const auto starts = [&head](std::string_view magic, size_t at = 0) {
        return head.size() >= at + magic.size() &&
               std::equal(
                   magic.begin(), magic.end(), head.begin() + static_cast<long>(at),
                   [](char a, unsigned char b) { return static_cast<unsigned char>(a) == b; });
    };
    if (starts("GIF87a") || starts("GIF89a")) return "GIF";
    if (starts("\xFF\xD8\xFF")) return "JPEG";
    // RIFF also opens other kinds of file, such as WAV, so the type at byte 8 has to match too.
    if (starts("RIFF") && starts("WEBP", 8)) return "WebP";
    if (starts("II*", 0) || starts("MM\x00*")) return "TIFF";
    // The first four bytes of such a file are the length of its first box, so the type starts at
    // byte 4.
    if (starts("ftypavif", 4) || starts("ftypavis", 4)) return "AVIF";
    if (starts("qoif")) return "QOI";
    return "";
}

// The first bytes of the file (the headers, at most 14 + 124 bytes; a PNG's
// first chunk follows its 8-byte signature) and its size: as the loader's
// read of it holds them, else from one read and one status of fd.
void ReadHead(const platform::FileBytes& held, int fd, std::vector<unsigned char>& head,
              uint64_t& fileSize) {
    head.resize(14 + 124);
    if (held) {
        // Copies no more than is there; a held file shorter than the headers gives a shorter head,
        // which callers must check before indexing.
        head.assign(held->begin(), held->begin() + static_cast<std::ptrdiff_t>(
                                                       std::min(head.size(), held->size())));
        fileSize = held->size();
        return;
    }
    size_t got = 0;
    // A read may give fewer bytes than asked for, so it goes on until the head is full. An
    // interrupted read is tried again; the end of the file or an error keeps what has come so far.
    while (got < head.size()) {
        const auto n = ::read(fd, head.data() + got, static_cast<unsigned>(head.size() - got));
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) break;
        got += static_cast<size_t>(n);
    }
    head.resize(got);
    const std::optional<platform::host::FileStatus> status = platform::host::StatusOf(fd);
    // Only a regular file has a size worth reporting. For anything else, such as a FIFO, the size
    // is the number of bytes just read, at most 138.
    fileSize = status && status->kind == platform::host::FileKind::File
                   ? static_cast<uint64_t>(status->size)
                   : got;
}

}  // namespace

// Gives the verdict and the facts for one file. facts.read stays false only when the file could
// not be opened; an empty file that opens is described as too short. The description is built in
// order: PNG, then foreign formats, then bitmap headers.
FrameFileFacts DescribeFrameFile(const std::string& hostPath) {
    FrameFileFacts facts;
    // One open, one status and one read of the headers (none where the
    // loader's read of the file is held): the checker describes every frame
    // file of every effect. The open does not wait for a FIFO's writer; such
    // a file reads as what it gives at once.
    int fd = -1;
    // When the bytes are held, fd stays -1, and the steps below take that as the sign to use them.
    if (!platform::HeldFileBytes(hostPath)) {
        fd = platform::host::OpenDescriptor(hostPath, platform::host::Access::Read);
        if (fd < 0) return facts;
    }
    {
        // The inner block ends right after the verdict, so the layers are lifted for that one call
        // and no longer. The call also fills facts.layout, which the refusal texts and MeantLayout
        // rely on.
        const LayersLifted asItStands;
        facts.verdict = FrameFileVerdict(MakeText(hostPath.c_str()), facts.layout);
    }
    std::vector<unsigned char> head;
    ReadHead(fd < 0 ? platform::HeldFileBytes(hostPath) : nullptr, fd, head, facts.fileSize);
    if (fd >= 0) ::close(fd);
    facts.read = true;

    static const unsigned char pngSignature[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
    if (head.size() >= 8 && std::equal(pngSignature, pngSignature + 8, head.begin())) {
        facts.png = true;
        // After the 8-byte signature, the chunk length and the chunk type, the image header holds
        // width at 16, height at 20, depth at 24, colour type at 25 and interlacing at 28. Each
        // byte is read only if the head reaches that far.
        facts.depth = head.size() > 24 ? head[24] : 0;
        const int type = head.size() > 25 ? head[25] : -1;
        const bool interlaced = head.size() > 28 && head[28] == 1;
        facts.description = "PNG, " + std::string(PngColourName(type)) + ", " +
                            std::to_string(facts.depth) + " bits per sample" +
                            (interlaced ? ", interlaced" : "");
        return facts;
    }
    // Returns before the bitmap fields are touched, so for such a file they keep their initial
    // values.
    facts.foreignFormat = ForeignFormat(head);
    if (!facts.foreignFormat.empty()) {
        facts.description = "a " + facts.foreignFormat + " file";
        return facts;
    }
    // The headers as the loader reads them, through the same structures;
    // what the file lacks reads as 0.
    if (head.size() >= sizeof(BITMAPFILEHEADER)) {
        BITMAPFILEHEADER file;
        std::memcpy(&file, head.data(), sizeof file);
        facts.declaredSize = file.bfSize;
        facts.bitsAt = file.bfOffBits;
    }
    // 18 bytes are the 14 of the file header and the 4 of the info header's size field, the least
    // that tells which header follows. It also keeps the subtraction below from wrapping.
    if (head.size() < 18) {
        facts.description = "a file of " + std::to_string(facts.fileSize) +
                            " bytes, too short for a bitmap's headers";
        return facts;
    }
    BITMAPINFOHEADER info = {};
    const size_t infoAt = sizeof(BITMAPFILEHEADER);
    // Copies what there is into a zeroed structure: a file of 30 bytes fills the first 16 bytes
    // and leaves the rest 0.
    std::memcpy(&info, head.data() + infoAt, std::min(sizeof info, head.size() - infoAt));
    facts.bmSignature = head[0] == 'B' && head[1] == 'M';
    facts.headerSize = info.biSize;
    std::string header;
    // The 12-byte header keeps width and height in 16 bits each, so the same bytes must be read
    // through another structure. It has no compression or colour count, and those facts stay as
    // they were.
    if (facts.headerSize == sizeof(BITMAPCOREHEADER)) {
        BITMAPCOREHEADER core;
        std::memcpy(&core, &info, sizeof core);
        facts.width = core.bcWidth;
        facts.height = core.bcHeight;
        facts.depth = core.bcBitCount;
    } else {
        facts.width = info.biWidth;
        facts.height = info.biHeight;
        facts.depth = info.biBitCount;
        facts.compression = info.biCompression;
        facts.colorsUsed = info.biClrUsed;
    }
    const char* headerName = HeaderName(facts.headerSize);
    std::string text =
        std::string(facts.bmSignature ? "BMP" : "no BM signature") + " (" +
        (headerName ? headerName : std::to_string(facts.headerSize) + "-byte header") + "), " +
        std::to_string(facts.depth) + "-bit";
    if (facts.headerSize != 12) {
        const char* compression = CompressionName(facts.compression);
        text += std::string(", ") + (compression ? compression : "unknown compression");
    }
    if (facts.depth >= 1 && facts.depth <= 8) {
        const uint32_t entrySize = facts.headerSize == 12 ? 3 : 4;
        // The number of entries comes from the gap between the headers and bfOffBits, not from
        // biClrUsed. With a 40-byte header and bfOffBits 1078 it is (1078 - 54) / 4 = 256. The
        // 12-byte header has 3-byte entries: (794 - 26) / 3 = 256.
        const uint32_t tableStart = 14 + facts.headerSize;
        if (facts.bitsAt > tableStart)
            facts.tableEntries = static_cast<int>((facts.bitsAt - tableStart) / entrySize);
        text += ", " + std::to_string(facts.tableEntries) + "-colour table";
    }
    // A negative height marks a bitmap stored from the top row down; facts.height keeps the sign.
    if (facts.height < 0) text += ", rows top-down";
    facts.description = text;
    return facts;
}

// Words the loader's refusal. The order matters: a file that could not be read comes first, then a
// foreign format, whose bitmap facts would mean nothing, and only then the verdicts about a bitmap
// or PNG.
std::string LoaderRefusal(const FrameFileFacts& facts, const std::string& fileName) {
    const FrameVerdict verdict = facts.verdict;
    if (!facts.read || verdict == FrameNotOpened || verdict == FrameNotRead)
        return "cannot be read";
    if (verdict != FrameLaidOut && facts.foreignFormat == "GIF")
        return "it is a GIF; the saver reads BMP and PNG frames: tovik-import " + fileName +
               " makes a sequence of it";
    if (verdict != FrameLaidOut && !facts.foreignFormat.empty())
        return "it is a " + facts.foreignFormat +
               " file; the saver reads BMP and PNG frames: convert it to PNG first (convert " +
               fileName + " frame.png)";
    const FrameLayout& layout = facts.layout;
    std::string plain = "the saver's reader does not read it: " + facts.description;
    const std::string depth = std::to_string(facts.depth);
    // Entries in a full colour table: 16 at 4 bits, 256 at 8 bits, and 0 where the depth uses
    // none.
    const uint32_t full = facts.depth >= 1 && facts.depth <= 8 ? 1u << facts.depth : 0;
    switch (verdict) {
        case FrameCutShort:
            return "truncated at " + std::to_string(facts.fileSize) + " of " +
                   std::to_string(facts.declaredSize) + " bytes (its header's bfSize)";
        case FrameSizeTooSmall:
            return "its header's bfSize of " + std::to_string(facts.declaredSize) +
                   " bytes is too small for a bitmap";
        case FrameNoMemory:
            return "its header's bfSize of " + std::to_string(facts.declaredSize) +
                   " bytes is more memory than the saver can have for a frame";
        case FrameHeaderSize:
            return plain + " (biSize " + std::to_string(facts.headerSize) +
                   " is no header the reader knows)";
        case FrameDepth:
            return plain + (facts.headerSize == sizeof(BITMAPCOREHEADER)
                                ? " (with an OS/2 1.x header the reader takes 1, 4, 8 and 24 bits)"
                                : " (the reader takes 1, 4, 8, 16, 24 and 32 bits)");
        case FrameWidth:
            // No number is given for a PNG, since DescribeFrameFile does not take its width or
            // height from the file.
            return plain + (facts.png ? " (its width is 0 or past 16384 pixels)"
                                      : " (its width of " + std::to_string(facts.width) +
                                            " pixels is not 1 to 16384)");
        case FrameHeight:
            return plain + (facts.png ? " (its height is 0 or past 16384 pixels)"
                                      : " (its height of " + std::to_string(facts.height) +
                                            " rows is not 1 to 16384, either way up)");
        case FrameCompression:
            return plain + " (the reader does not take " +
                   (CompressionName(facts.compression)
                        ? std::string(CompressionName(facts.compression))
                        : "biCompression " + std::to_string(facts.compression)) +
                   " at " + depth + " bits)";
        case FrameBitsInHeaders:
            return plain + " (its bfOffBits of " + std::to_string(facts.bitsAt) +
                   " points inside its headers and masks)";
        case FramePngShort:
            return plain + " (too short for its image header)";
        case FrameNoBits:
        case FrameRowsShort:
            // A short colour table the loader does not take for one.
            if (!facts.png && full > 0 && facts.headerSize >= 40 &&
                layout.TableEntries == static_cast<int>(full) &&
                static_cast<uint32_t>(facts.tableEntries) < full &&
                facts.colorsUsed != static_cast<uint32_t>(facts.tableEntries))
                return "its colour table holds " + std::to_string(facts.tableEntries) +
                       " entries and biClrUsed says " + std::to_string(facts.colorsUsed) +
                       ": the reader then takes a full table of " + std::to_string(full) +
                       " entries and the pixels after it, which run past the end (write a full "
                       "table, or biClrUsed = " +
                       std::to_string(facts.tableEntries) + ")";
            if (verdict == FrameNoBits)
                return "its pixels would start at byte " +
                       std::to_string(uint64_t{layout.BitsOffset} + sizeof(BITMAPFILEHEADER)) +
                       ", at or past the end of the " + std::to_string(facts.declaredSize) +
                       " bytes its header's bfSize counts";
            return "its pixel rows need " + std::to_string(layout.RowBytes) + " bytes, only " +
                   std::to_string(layout.BlockSize - layout.BitsOffset) + " follow the headers";
        // Also serves a file whose layout passed but whose real load failed without a reason,
        // which FrameRefusal sends here.
        default:
            return plain;
    }
}

// An empty result means the loader takes the file. The verdict is asked first; without a window it
// is the only test, and with one the file is really loaded as well, which can fail after a good
// verdict.
std::string FrameRefusal(const std::string& hostPath, const FrameFileFacts& facts,
                         const std::string& fileName, HWND window) {
    if (facts.verdict != FrameLaidOut) return LoaderRefusal(facts, fileName);
    if (!window) return "";
    HPALETTE palette = 0;
    LONG width = 0, height = 0;
    HBITMAP read = LoadDIBFile(MakeText(hostPath.c_str()), window, palette, width, height, false);
    if (read) {
        // Only whether the load worked is of interest, so the bitmap is freed at once.
        DeleteObject(read);
        return "";
    }
    // Asked for right after the failed load it belongs to; if it is empty, the words come from the
    // facts instead.
    const std::string reason = platform::LastBitmapRefusal();
    return reason.empty() ? LoaderRefusal(facts, fileName) : reason;
}

// Returns the bytes of a bitmap that the loader shows as the file's header describes it, or
// nothing when the file needs no such copy or does not allow one. Only headers of 40 to 124 bytes
// qualify, because biClrUsed, which is rewritten below, does not exist in the 12-byte one.
std::vector<std::uint8_t> MeantLayout(const std::string& hostPath, const FrameFileFacts& facts) {
    if (!facts.read || facts.png || facts.headerSize < 40 || facts.headerSize > 124) return {};
    // Where the loader takes the pixels from bfOffBits (as it always does at
    // 16 and 32 bits), the file shows as its header describes it.
    if (facts.verdict != FrameLaidOut ||
        uint64_t{facts.layout.BitsOffset} + sizeof(BITMAPFILEHEADER) == facts.bitsAt)
        return {};
    const uint32_t full = facts.depth > 8 ? 0 : 1u << facts.depth;
    const uint32_t tableAt = 14 + facts.headerSize;
    // The bytes read are bfSize's: the pixels must start inside them.
    if (facts.bitsAt < tableAt || facts.bitsAt >= facts.fileSize ||
        facts.declaredSize > facts.fileSize || facts.bitsAt >= facts.declaredSize)
        return {};
    std::ifstream in(platform::PathOfUtf8(hostPath), std::ios::binary);
    // Reads only the bytes that bfSize counts, so anything after them stays out of the copy. A
    // short read gives up with an empty result.
    std::vector<std::uint8_t> bytes(static_cast<size_t>(facts.declaredSize));
    in.read(reinterpret_cast<char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    if (!in) return {};
    // Takes biClrUsed if it is between 1 and a full table, else a full table, but no more than fit
    // before the pixels. With 8 bits, biClrUsed 0 and bfOffBits 118 that is min(256, (118 - 54) /
    // 4) = 16.
    uint32_t meant = facts.colorsUsed > 0 && facts.colorsUsed <= full ? facts.colorsUsed : full;
    meant = std::min(meant, (facts.bitsAt - tableAt) / 4);
    const auto at = [&bytes](uint64_t offset) {
        return bytes.begin() + static_cast<std::ptrdiff_t>(offset);
    };
    // The copy is put together in file order: headers, the entries really present, zero entries up
    // to a full table, then the pixels from bfOffBits on. In the example 16 entries are kept and
    // 240 added, which moves the pixels from byte 118 to 1078.
    std::vector<std::uint8_t> copy(bytes.begin(), at(tableAt));
    copy.insert(copy.end(), at(tableAt), at(tableAt + uint64_t{4} * meant));
    copy.resize(tableAt + size_t{4} * full, 0);
    copy.insert(copy.end(), at(facts.bitsAt), bytes.end());
    // These come last because the size is known only now. Offset 2 is bfSize, 10 is bfOffBits and
    // 46 is biClrUsed, where 0 stands for a full table. Above 8 bits full is 0, so the pixels
    // follow the headers directly.
    bmpfile::Put32At(copy, 2, static_cast<uint32_t>(copy.size()));
    bmpfile::Put32At(copy, 10, tableAt + 4 * full);
    bmpfile::Put32At(copy, 46, 0);
    return copy;
}

}  // namespace check
