/*
 * Writes a small home that the saver can play: the settings name the sequence, its index names one
 * effect, and that effect's section names the frames. Each pass of the frame loop adds one line to
 * the sequence and writes the bitmap it refers to, so the two stay in step.
 */
#include "bench/bench_home.h"

#include <cstdio>
#include <fstream>

#include "tools/bmp/bmp_file.h"

namespace tovik_bench {

std::vector<std::filesystem::path> WriteEffectHome(const std::filesystem::path& folder,
                                                   const EffectHome& home) {
    std::filesystem::create_directories(folder / "tovik");
    std::ofstream(folder / "tovik.ini", std::ios::binary) << "[Tovik]\r\nCurrent=bench\r\n";
    std::ofstream seq(folder / "tovik" / "bench.seq", std::ios::binary);
    seq << "[Index]\r\nSpeed=" << home.speed << "\r\nItems=1\r\n01=Bench\r\n\r\n[Bench]\r\n"
        << "Effect=" << home.mode << "|2|" << home.step << "\r\nItems=" << home.frames << "\r\n";
    std::vector<std::filesystem::path> paths;
    // A margin of three steps keeps the sprite from leaving a trail.
    const int margin = 3 * home.step;
    for (int frame = 1; frame <= home.frames; ++frame) {
        char name[16];
        std::snprintf(name, sizeof name, "f%02d.bmp", frame);
        seq << (frame < 10 ? "0" : "") << frame << "=" << name << "\r\n";
        bmpfile::Layout layout;
        layout.width = home.side;
        layout.height = home.side;
        layout.bits = 24;
        const int side = home.side;
        layout.pixel = [frame, margin, side](int x, int y) -> std::uint32_t {
            // With side 64 and step 4 the margin is 12, and colour fills 12 to 51 on both axes. A
            // side of 24 or less would be all black.
            if (x < margin || y < margin || x >= side - margin || y >= side - margin) return 0;
            // Blue tells the frames apart: 6 in frame 1, 234 in frame 39.
            return static_cast<std::uint32_t>(((x * 255 / side) << 16) | ((y * 255 / side) << 8) |
                                              (frame * 6 & 0xFF));
        };
        paths.push_back(folder / "tovik" / name);
        bmpfile::WriteBytes(paths.back(), bmpfile::EncodeFile(layout));
    }
    return paths;
}

}  // namespace tovik_bench
