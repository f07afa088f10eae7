// An effect of the demo sequence and the sprites that make them.
#pragma once

#include <string>
#include <vector>

#include "bmp_writer.h"

namespace demo_art {

struct Effect {
    std::string name;    // section name in the sequence file
    std::string mode;    // "S..." cycles, "Random" bursts, anything else stands still
    int hold = 2;        // a frame stays hold - 1 passes
    int step = 2;        // pixels moved per pass on each axis
    std::string folder;  // folder under tovik/ holding the frames, also their name stem
    std::vector<Bitmap> frames;
};

// Every frame is drawn on pure black with a black margin wider than the step,
// so a frame blitted one step further covers the trail of the one before.
Effect make_coin();    // 8-bit RLE8, 256 golds, spinning
Effect make_ball();    // 4-bit, RLE4 and uncompressed, 16 reds, squashing and stretching
Effect make_star();    // 8-bit, a short table of 64 blues, top-down rows; random twinkles
Effect make_planet();  // 24-bit, one ringed planet
Effect make_ghost();   // 1-bit, OS/2 1.x and 40-byte headers, a ghost waving its hem
Effect make_orb();     // PNG with alpha and 32-bit BMP, a glowing orb breathing
Effect make_prism();   // 16-bit, plain and V4 bit fields, a rainbow disc turning

}  // namespace demo_art
