/*
 * Splits a scale factor between compositor and saver, and undoes that split to find screen pixels.
 */
#include "platform/wayland/view_geometry.h"

#include <algorithm>
#include <cmath>

namespace wayland {

ViewDensity ChooseViewDensity(int outputScale, std::optional<int> wanted) {
    outputScale = std::max(1, outputScale);
    const int factor = std::max(1, wanted.value_or(outputScale));
    // Output scale 4, wanted 2: {2, 1}.
    if (factor <= outputScale && outputScale % factor == 0) return {outputScale / factor, 1};
    // Output scale 2, wanted 5: 5 / 2 gives up = 2.
    return {1, std::max(1, factor / outputScale)};
}

POINT ScreenPoint(double x, double y, size_t index, ViewDensity density, int screenWidth) {
    const int scale = index == 0 ? density.bufferScale : 1;
    const int up = std::max(1, density.up);
    // Rounding down puts -0.5 on pixel -1; a bare cast would give 0.
    auto px = static_cast<LONG>(std::floor(x * scale / up));
    auto py = static_cast<LONG>(std::floor(y * scale / up));
    if (index > 0) px += static_cast<LONG>(screenWidth) * static_cast<LONG>(index);
    return POINT{px, py};
}

}  // namespace wayland
