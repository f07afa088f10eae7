/*
 * Gives equal pictures one shared entry, in two passes over the effects. The first maps each old
 * index to a new one and moves each first occurrence into the result; the second rewrites the
 * effects' frame numbers through that map. A picture that no effect lists is dropped.
 */
#include "tools/import/distinct_frames.h"

#include <string_view>
#include <unordered_map>

namespace importer {

namespace {

size_t HashOf(const Picture& p) {
    const std::string_view bytes(reinterpret_cast<const char*>(p.pixels.data()),
                                 p.pixels.size() * sizeof(std::uint32_t));
    return std::hash<std::string_view>{}(bytes) ^ (static_cast<size_t>(p.width) << 1);
}

bool Same(const Picture& a, const Picture& b) {
    // Delay and source are not compared, so the entry kept carries those of the first one played.
    return a.width == b.width && a.height == b.height && a.pixels == b.pixels;
}

}  // namespace

std::vector<Picture> DistinctFrames(std::vector<Picture> pictures,
                                    std::vector<EffectPlan>& effects) {
    std::vector<Picture> distinct;
    std::unordered_multimap<size_t, int> seen;  // hash: index into distinct
    std::vector<int> fileOf(pictures.size(), -1);
    // In the order the frames play, so that file numbers follow it.
    for (const EffectPlan& effect : effects)
        for (int frame : effect.frames) {
            const auto f = static_cast<size_t>(frame);
            if (fileOf[f] >= 0) continue;
            const size_t hash = HashOf(pictures[f]);
            auto [from, to] = seen.equal_range(hash);
            // An equal hash only nominates a candidate; Same decides, so a collision cannot merge
            // two different pictures.
            for (auto it = from; it != to && fileOf[f] < 0; ++it)
                if (Same(distinct[static_cast<size_t>(it->second)], pictures[f]))
                    fileOf[f] = it->second;
            if (fileOf[f] >= 0) continue;
            fileOf[f] = static_cast<int>(distinct.size());
            seen.emplace(hash, fileOf[f]);
            distinct.push_back(std::move(pictures[f]));
        }
    // Frames 5, 2, 5 become 0, 1, 0 if pictures 5 and 2 differ.
    for (EffectPlan& effect : effects)
        for (int& frame : effect.frames) frame = fileOf[static_cast<size_t>(frame)];
    return distinct;
}

}  // namespace importer
