/*
 * Builds complete homes on disk from generated data: an ini naming the current sequence, a .seq
 * file listing effects and frames, and the bitmaps those lists point to. One writer varies the
 * frames of a single effect, the other the number of single-frame effects. Both make their folders
 * first, since opening a stream does not create a missing directory.
 */
#include "bench/bench_home.h"

#include <chrono>
#include <cstdio>
#include <fstream>
#include <string>

#include "tools/bmp/bmp_file.h"

namespace tovik_bench {

std::vector<std::filesystem::path> WriteEffectHome(const std::filesystem::path& folder,
                                                   const EffectHome& home) {
    std::filesystem::create_directories(folder / "tovik");
    std::ofstream(folder / "tovik.ini", std::ios::binary) << "[Tovik]\r\nCurrent=bench\r\n";
    // Stays open across the frame loop, which appends one line per frame to the [Bench] section;
    // the file is complete once the stream closes on return.
    std::ofstream seq(folder / "tovik" / "bench.seq", std::ios::binary);
    seq << "[Index]\r\nSpeed=" << home.speed << "\r\nItems=1\r\n01=Bench\r\n\r\n[Bench]\r\n"
        << "Effect=" << home.mode << "|2|" << home.step << "\r\nItems=" << home.frames << "\r\n";
    std::vector<std::filesystem::path> paths;
    // A margin of three steps keeps the sprite from leaving a trail.
    const int margin = 3 * home.step;
    for (int frame = 1; frame <= home.frames; ++frame) {
        char name[16];
        std::snprintf(name, sizeof name, "f%02d.bmp", frame);
        // Keys have at least two digits, so frame 3 gives "03=f03.bmp" and frame 12 gives
        // "12=f12.bmp".
        seq << (frame < 10 ? "0" : "") << frame << "=" << name << "\r\n";
        bmpfile::Layout layout;
        layout.width = home.side;
        layout.height = home.side;
        layout.bits = 24;
        const int side = home.side;
        // With side 64 and step 4 the margin is 12, leaving pixels 12 to 51 coloured on both axes.
        // The low byte differs between neighbouring frames and wraps from frame 43 (258 becomes
        // 2).
        layout.pixel = [frame, margin, side](int x, int y) -> std::uint32_t {
            if (x < margin || y < margin || x >= side - margin || y >= side - margin) return 0;
            return static_cast<std::uint32_t>(((x * 255 / side) << 16) | ((y * 255 / side) << 8) |
                                              (frame * 6 & 0xFF));
        };
        paths.push_back(folder / "tovik" / name);
        bmpfile::WriteBytes(paths.back(), bmpfile::EncodeFile(layout));
    }
    return paths;
}

void WriteManyEffectsHome(const std::filesystem::path& folder, int effects) {
    namespace fs = std::filesystem;
    fs::create_directories(folder / "Tovik" / "f");
    std::ofstream(folder / "tovik.ini", std::ios::binary) << "[Tovik]\r\nCurrent=many\r\n";
    bmpfile::Layout layout;
    layout.width = 32;
    layout.height = 32;
    layout.bits = 24;
    layout.pixel = [](int x, int y) -> std::uint32_t {
        // Lights an 8x8 square, leaving 12 black pixels around it: three times the step of 4
        // written below.
        return x < 12 || y < 12 || x >= 20 || y >= 20 ? 0 : 0xFFFFFF;
    };
    // Encoded once, because every effect's file gets the same bytes.
    const auto frame = bmpfile::EncodeFile(layout);
    std::string index = "[Index]\r\nSpeed=30\r\nItems=" + std::to_string(effects) + "\r\n";
    std::string sections;
    // Index lines and sections grow separately so that the whole index precedes the first section.
    for (int k = 1; k <= effects; ++k) {
        const std::string n = std::to_string(k);
        index += (k < 10 ? "0" : "") + n + "=E" + n + "\r\n";
        sections += "\r\n[E" + n + "]\r\nEffect=Spin|2|4\r\nItems=1\r\n01=f\\f" + n + ".bmp\r\n";
        bmpfile::WriteBytes(folder / "Tovik" / "f" / ("f" + n + ".bmp"), frame);
    }
    // The temporary stream closes at the end of this statement, so no later flush can overwrite
    // the time set below.
    std::ofstream(folder / "Tovik" / "many.seq", std::ios::binary) << index << sections;
    const auto past = fs::file_time_type::clock::now() - std::chrono::hours(1);
    fs::last_write_time(folder / "Tovik" / "many.seq", past);
    fs::last_write_time(folder / "tovik.ini", past);
}

}  // namespace tovik_bench
