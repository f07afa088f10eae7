/*
 * Turns pictures and a plan of effects into a sequence on disk: BMP frames in a folder and a text
 * file that lists them. WriteSequence prepares the target folder, looks for an earlier sequence of
 * the name, writes the frames into a work folder, then hands PlaceSequence a callback that builds
 * the text once the frames' folder has its name. FrameFileName names the files both when they are
 * written and when the text lists them, so the two agree only while both frame counts call for the
 * same number of digits.
 */
#include "tools/import/sequence_writer.h"

#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <unordered_map>

#include "platform/kernel/ascii_case.h"
#include "tools/bmp/bmp_file.h"
#include "tools/import/import_options.h"
#include "tools/import/ini_text.h"
#include "tools/import/sequence_replace.h"
#include "tools/import/frame_encoding.h"
#include "seqdata/data_layout.h"

namespace importer {

namespace fs = std::filesystem;

namespace {

void WriteFrames(const fs::path& folder, const std::string& name,
                 const std::vector<Picture>& frames, PackWritten& written) {
    // One colour table for every frame when 256 colours hold them all, so
    // that a display with a palette shows each frame in the same colours.
    std::vector<std::uint32_t> table;
    // Maps a pixel value to its place in table. Colours enter in the order they are first met, so
    // pixels A, B, A give the table A, B and the indices 0, 1, 0.
    std::unordered_map<std::uint32_t, std::uint32_t> index;
    const bool indexed = FitsColourTable(frames);
    if (indexed)
        for (const Picture& frame : frames)
            for (std::uint32_t pixel : frame.pixels)
                if (index.try_emplace(pixel, static_cast<std::uint32_t>(table.size())).second)
                    table.push_back(pixel);
    for (size_t k = 0; k < frames.size(); ++k) {
        const Picture& frame = frames[k];
        bmpfile::Layout layout;
        layout.width = frame.width;
        layout.height = frame.height;
        layout.bits = indexed ? 8 : 24;
        layout.colors = table;
        // Both lambdas hold a reference to this round's frame, so layout must not be used after
        // the round.
        if (indexed)
            layout.pixel = [&](int x, int y) { return index.at(frame.At(x, y)); };
        else
            layout.pixel = [&](int x, int y) { return frame.At(x, y); };
        const fs::path file = folder / FrameFileName(name, k, frames.size());
        try {
            // The encoding is picked frame by frame, so one sequence may count several kinds. The
            // totals rise only after the bytes are written.
            const FrameFile encoded = SmallestFrameFile(layout);
            bmpfile::WriteBytes(file, encoded.bytes);
            written.bytes += encoded.bytes.size();
            ++written.kinds[encoded.kind];
        } catch (const std::exception& e) {
            throw ArtError(e.what());
        }
    }
}

}  // namespace

std::string FrameFileName(const std::string& name, size_t k, size_t n) {
    char number[24];
    // The width follows n, not k, so that up to 999 frames all get names of one length: k = 0
    // gives 01 of 12 frames, but 001 of 100.
    std::snprintf(number, sizeof number, n > 99 ? "%03zu" : "%02zu", k + 1);
    return platform::LowerAscii(name) + number + ".bmp";
}

std::string SequenceFile(const SequenceText& text, const std::vector<EffectPlan>& effects) {
    // The frame files: as many as the highest frame number listed, plus one.
    size_t frames = 0;
    for (const auto& effect : effects)
        for (int f : effect.frames) frames = std::max(frames, static_cast<size_t>(f) + 1);
    // The effects' sections are named after the sequence; "Index" is the
    // list's own section, so a sequence of that name numbers its effects.
    const bool numbered = effects.size() > 1 || platform::LowerAscii(text.name) == "index";
    // The name starts sections, keys' values and file names: only a name
    // made of letters, digits, - and _ is written. What it was made from,
    // file names as they came, stays on its comment's line.
    if (!GoodName(text.name))
        throw ArtError("\"" + OneLineText(text.name) + "\" cannot name a sequence");
    std::string out = "; made by tovik-import from " + OneLineText(text.from) + "\r\n";
    out += "[Index]\r\nSpeed=" + std::to_string(text.speed) +
           "\r\nItems=" + std::to_string(effects.size()) + "\r\n";
    std::vector<std::string> sections;
    for (size_t e = 0; e < effects.size(); ++e) {
        // An effect's own section name wins. Otherwise a lone effect of "Walk" gets [Walk], two
        // get [Walk-1] and [Walk-2], and a lone one of "Index" gets [Index-1], apart from the
        // list's section.
        sections.push_back(!effects[e].section.empty() ? effects[e].section
                           : numbered                  ? text.name + "-" + std::to_string(e + 1)
                                                       : text.name);
        char key[24];
        std::snprintf(key, sizeof key, "%02zu", e + 1);
        out += std::string(key) + "=" + sections.back() + "\r\n";
    }
    for (size_t e = 0; e < effects.size(); ++e) {
        // An empty mode or a negative step takes the sequence's own value; a step of 0 is a real
        // value and is kept.
        out += "\r\n[" + sections[e] +
               "]\r\nEffect=" + (effects[e].mode.empty() ? text.mode : effects[e].mode) + "|" +
               std::to_string(effects[e].holdCount) + "|" +
               std::to_string(effects[e].step >= 0 ? effects[e].step : text.step) +
               "\r\nItems=" + std::to_string(effects[e].frames.size()) + "\r\n";
        for (size_t i = 0; i < effects[e].frames.size(); ++i) {
            char key[24];
            std::snprintf(key, sizeof key, "%02zu", i + 1);
            out += std::string(key) + "=" +
                   (text.frameFolder.empty() ? platform::LowerAscii(text.name) : text.frameFolder) +
                   "\\" +
                   FrameFileName(text.name, static_cast<size_t>(effects[e].frames[i]), frames) +
                   "\r\n";
        }
    }
    return out;
}

fs::path SequenceFolderIn(const fs::path& base) {
    std::error_code ec;
    // With ec, a base that cannot be opened gives an empty loop instead of an exception, and the
    // default path is returned. A plain file of the matching name is passed over.
    for (const auto& entry : fs::directory_iterator(base, ec))
        if (platform::LowerAscii(entry.path().filename().string()) == SequenceFolderName &&
            entry.is_directory(ec))
            return entry.path();
    return base / SequenceFolderOnDisk;
}

bool FitsColourTable(const std::vector<Picture>& frames) {
    // try_emplace: no node is made for a colour already seen.
    std::unordered_map<std::uint32_t, bool> seen;
    for (const Picture& frame : frames)
        for (std::uint32_t pixel : frame.pixels) {
            seen.try_emplace(pixel, true);
            // The 257th colour settles the answer, so the remaining pixels are not read. An empty
            // list of frames fits.
            if (seen.size() > 256) return false;
        }
    return true;
}

std::string PackWritten::Kinds() const {
    // One kind is named without its count. Mixes other than the 8-bit pair are listed in the map's
    // order, as in "2 24-bit, 3 8-bit RLE"; with nothing written the text is empty.
    if (kinds.size() == 1) return kinds.begin()->first;
    if (kinds.size() == 2 && kinds.count("8-bit RLE") && kinds.count("8-bit uncompressed"))
        return "8-bit (" + std::to_string(kinds.at("8-bit RLE")) + " RLE, " +
               std::to_string(kinds.at("8-bit uncompressed")) + " uncompressed)";
    std::string all;
    for (const auto& [kind, count] : kinds)
        all += (all.empty() ? "" : ", ") + std::to_string(count) + " " + kind;
    return all;
}

PackWritten WriteSequence(const fs::path& folder, const SequenceText& text,
                          const std::vector<Picture>& frames,
                          const std::vector<EffectPlan>& effects, bool replace) {
    PackWritten written;
    std::error_code ec;
    fs::create_directories(folder, ec);
    if (ec)
        throw ArtError(folder.string() + ": the sequence folder cannot be made: " + ec.message());
    RemoveKilledImports(folder);
    const std::string frameFolder = platform::LowerAscii(text.name);
    // Either half counts as already there: the text file, or a frames folder without one. The list
    // serves only the refusal below; PlaceSequence is not given it.
    std::vector<fs::path> old = NamedIn(folder, text.name + SequenceExtension);
    for (const auto& entry : fs::directory_iterator(folder, ec))
        if (IsFramesFolderOf(entry.path().filename().string(), frameFolder))
            old.push_back(entry.path());
    if (!old.empty() && !replace)
        throw ArtError(old.front().string() +
                       ": already there; choose another --name, or --replace to replace that "
                       "sequence");

    WorkFolder work(folder, frameFolder);
    try {
        fs::create_directory(work.Path() / "frames");
        WriteFrames(work.Path() / "frames", text.name, frames, written);
        // The text must point at the folder name PlaceSequence passes in, not at the default made
        // from the sequence's name, so it is set on a copy before the text is built.
        PlaceSequence(folder, work, text.name, [&](const std::string& placed) {
            SequenceText placedText = text;
            placedText.frameFolder = placed;
            return SequenceFile(placedText, effects);
        });
    } catch (const ArtError&) {
        throw;
    } catch (const std::exception& e) {
        throw ArtError(e.what());
    }
    return written;
}

}  // namespace importer
