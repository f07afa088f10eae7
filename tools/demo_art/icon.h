// The program's icon, as Windows shows it beside the saver's name: the
// demo's coin, facing the viewer, at the sizes Explorer and the settings ask
// for, on a transparent ground.
#pragma once

#include <cstdint>
#include <vector>

#include "bmp_writer.h"

namespace demo_art {

// An icon file (.ico) of 16 x 16, 24 x 24, 32 x 32, 48 x 48 and 256 x 256
// images, each 32-bit with opacity (the largest a PNG file), made from the
// picture of a frame: black, the saver's ground, becomes transparent.
std::vector<std::uint8_t> encode_icon(const Bitmap& picture);

}  // namespace demo_art
