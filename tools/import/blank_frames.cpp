#include "tools/import/blank_frames.h"

#include <algorithm>

namespace importer {

bool Blank(const Picture& picture) {
    // A picture left out undecoded (thinned away) is not known to be blank.
    return !picture.pixels.empty() && std::all_of(picture.pixels.begin(), picture.pixels.end(),
                                                  [](std::uint32_t pixel) { return pixel == 0; });
}

std::vector<Picture> WithoutBlanks(std::vector<Picture> pictures, std::vector<std::string>& notes) {
    std::vector<Picture> kept;
    std::vector<std::string> left;
    for (Picture& picture : pictures) {
        if (Blank(picture))
            left.push_back(picture.source);
        else
            kept.push_back(std::move(picture));
    }
    // Every one blank (none was moved out): they stay for the refusal.
    if (kept.empty()) return pictures;
    if (!left.empty()) {
        std::string note = std::to_string(left.size()) + " blank frame" +
                           (left.size() > 1 ? "s" : "") +
                           " (black all over, or wholly transparent) left out, as the sprite "
                           "would vanish while they play (--keep-blank keeps them):";
        for (size_t k = 0; k < left.size() && k < 4; ++k) note += (k ? "; " : " ") + left[k];
        if (left.size() > 4) note += "; and " + std::to_string(left.size() - 4) + " more";
        notes.push_back(note);
    }
    return kept;
}

}  // namespace importer
