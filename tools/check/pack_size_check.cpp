/*
 * Weighs the bytes the frame files take on disk against what the same pictures would take
 * uncompressed, and warns when the excess is large both in proportion and in bytes. NoteFrameSize
 * stores the two sizes in a frame's report, so it has to run before CheckPackSize adds them up
 * over the effects.
 */
#include "tools/check/pack_size_check.h"

#include <cstdint>
#include <filesystem>
#include <string>
#include <unordered_set>
#include <utility>

#include "platform/kernel/utf8_paths.h"

namespace check {

namespace fs = std::filesystem;

namespace {

std::string Megabytes(std::uint64_t bytes) {
    char text[32];
    std::snprintf(text, sizeof text, "%.1f MB", static_cast<double>(bytes) / 1e6);
    return text;
}

// A path as paths compare, by their elements: the same for two spellings
// that differ only in runs of separators.
std::string PathKey(const std::string& path) {
    // Only repeated slashes are folded: "a//b" becomes "a/b", while "." and ".." elements stay as
    // they are.
    std::string key;
    key.reserve(path.size());
    for (const char c : path)
        if (c != '/' || key.empty() || key.back() != '/') key.push_back(c);
    return key;
}

}  // namespace

void NoteFrameSize(const FrameFileFacts& facts, FrameReport& frame) {
    // Frames turned away here keep the sizes their report already had.
    if (!facts.read || facts.png || facts.depth < 1 || facts.width < 1) return;
    // Widened before negating, as the most negative int has no positive int counterpart. A
    // negative height counts as that many rows.
    const std::uint64_t rows = static_cast<std::uint64_t>(
        facts.height < 0 ? -static_cast<std::int64_t>(facts.height) : facts.height);
    // Rows are padded to whole 32-bit words: 3 pixels at 24 bits are 72 bits, which round up to 3
    // words, or 12 bytes.
    const std::uint64_t stride =
        (static_cast<std::uint64_t>(facts.width) * static_cast<std::uint64_t>(facts.depth) + 31) /
        32 * 4;
    frame.fileBytes = facts.fileSize;
    frame.plainBytes = facts.bitsAt + stride * rows;
}

void CheckPackSize(Report& report) {
    const std::string home =
        platform::Utf8OfPath(fs::absolute(platform::PathOfUtf8(report.home)).lexically_normal());
    // Each file once.
    std::unordered_set<std::string> seen;
    std::uint64_t taken = 0, needed = 0;
    for (const EffectReport& effect : report.effects)
        for (const FrameReport& frame : effect.frames) {
            if (frame.status != FrameReport::Status::Found || frame.file.empty()) continue;
            // Relative names are joined to the absolute home so that they match absolute spellings
            // of the same file; a picture used by several frames or effects is counted once.
            if (!seen.insert(PathKey(platform::IsAbsoluteHostPath(frame.file)
                                         ? frame.file
                                         : home + "/" + frame.file))
                     .second)
                continue;
            taken += frame.fileBytes;
            needed += frame.plainBytes;
        }
    // Silent up to 1.25 times the plain size, or up to 262144 bytes of excess. With 2000000 taken
    // and 1500000 needed, 8000000 exceeds 7500000 and the excess is 500000, so it warns with "1.33
    // times". The ratio test comes first, so the unsigned subtraction cannot wrap.
    if (taken * 4 <= needed * 5 || taken - needed <= 256 * 1024) return;
    char times[16];
    std::snprintf(times, sizeof times, "%.2f",
                  static_cast<double>(taken) / static_cast<double>(needed));
    report.diagnostics.push_back(
        {Severity::Warning, report.sequenceFile, 0, "Index", "",
         "the frame files take " + Megabytes(taken) + ", " + times + " times the " +
             Megabytes(needed) +
             " of the same pictures uncompressed: the saver reads them just the same, but "
             "slower and from more disk; write the busy ones uncompressed (tovik-import writes "
             "each frame in its smallest encoding)"});
}

}  // namespace check
