/*
 * Cuts, thins and splits on copies, leaving the input pictures as they were. Framed finds one box
 * over all pictures before it copies a pixel. Thinned and ThinnedKeeps share ThinnedRun, so the
 * flags match the pictures kept. EffectsFor works from pass counts alone and returns picture
 * numbers.
 */
#include "tools/import/plan.h"

#include <algorithm>

#include "tools/import/timing.h"

namespace importer {

std::vector<Picture> Framed(const std::vector<Picture>& pictures, int margin) {
    const Picture& first = pictures.front();
    // The box starts inside out, so the first non-black pixel sets all four sides, and right stays
    // -1 when there is none. pictures must not be empty, as front() is read at once.
    int left = first.width, top = first.height, right = -1, bottom = -1;
    for (const Picture& p : pictures) {
        if (p.width != first.width || p.height != first.height)
            throw ArtError(p.source + ": " + std::to_string(p.width) + "x" +
                           std::to_string(p.height) + ", but " + first.source + " is " +
                           std::to_string(first.width) + "x" + std::to_string(first.height) +
                           ": the frames of a sequence share one size");
        for (int y = 0; y < p.height; ++y)
            for (int x = 0; x < p.width; ++x)
                if (p.At(x, y) != 0) {
                    left = std::min(left, x);
                    right = std::max(right, x);
                    top = std::min(top, y);
                    bottom = std::max(bottom, y);
                }
    }
    if (right < 0)
        throw ArtError(first.source + (pictures.size() > 1 ? " and the rest" : "") +
                       ": black all over (or wholly transparent): on the saver's black screen "
                       "it shows nothing");
    // right and bottom are inclusive, hence the + 1: columns 10 to 19 with a margin of 4 make a
    // width of 18, and column 10 lands at 4. One box for all pictures keeps their positions
    // relative to each other, so motion survives the cut.
    const int width = right - left + 1 + 2 * margin;
    const int height = bottom - top + 1 + 2 * margin;
    std::vector<Picture> framed;
    for (const Picture& p : pictures) {
        Picture f;
        f.width = width;
        f.height = height;
        f.delay = p.delay;
        f.viewerDelay = p.viewerDelay;
        f.source = p.source;
        f.pixels.assign(static_cast<size_t>(width) * static_cast<size_t>(height), 0);
        for (int y = top; y <= bottom; ++y)
            for (int x = left; x <= right; ++x)
                f.pixels[static_cast<size_t>(y - top + margin) * static_cast<size_t>(width) +
                         static_cast<size_t>(x - left + margin)] = p.At(x, y);
        framed.push_back(std::move(f));
    }
    return framed;
}

namespace {

// The pictures that kept picture k of count stands for: from (kept) to, not
// included.
std::pair<size_t, size_t> ThinnedRun(size_t k, size_t n, int count) {
    // One run ends where the next starts, so no picture is lost: 10 pictures thinned to 4 give
    // runs 0-2, 2-5, 5-7 and 7-10, ends not included. With count below n no run is empty.
    return {k * n / static_cast<size_t>(count), (k + 1) * n / static_cast<size_t>(count)};
}

}  // namespace

std::vector<Picture> Thinned(const std::vector<Picture>& pictures, int count) {
    const size_t n = pictures.size();
    if (count < 1 || static_cast<size_t>(count) >= n) return pictures;
    std::vector<Picture> kept;
    for (size_t k = 0; k < static_cast<size_t>(count); ++k) {
        const auto [from, to] = ThinnedRun(k, n, count);
        Picture p = pictures[from];
        // Summed wider than int, then capped at LongestDelay before the cast back.
        long long delay = 0;
        for (size_t i = from; i < to; ++i) delay += pictures[i].delay;
        p.delay = static_cast<int>(std::min(delay, static_cast<long long>(LongestDelay)));
        kept.push_back(std::move(p));
    }
    return kept;
}

std::vector<bool> ThinnedKeeps(size_t n, int count) {
    if (count < 1 || static_cast<size_t>(count) >= n) return std::vector<bool>(n, true);
    std::vector<bool> keeps(n, false);
    for (size_t k = 0; k < static_cast<size_t>(count); ++k)
        keeps[ThinnedRun(k, n, count).first] = true;
    return keeps;
}

std::vector<EffectPlan> EffectsFor(const std::vector<int>& passes, int maxListed) {
    const size_t n = passes.size();
    // Tries the fewest parts first: 100 pictures of one slot each against 39 slots fail at 2 parts
    // (50 each) and fit at 3 (33, 33 and 34).
    for (size_t parts = 1; parts <= n; ++parts) {
        std::vector<EffectPlan> effects;
        bool fits = true;
        for (size_t k = 0; k < parts && fits; ++k) {
            const size_t from = k * n / parts, to = (k + 1) * n / parts;
            const std::vector<int> part(passes.begin() + static_cast<long>(from),
                                        passes.begin() + static_cast<long>(to));
            const Holds holds = HoldsFor(part);
            EffectPlan effect;
            effect.holdCount = holds.holdCount;
            for (size_t i = 0; i < part.size(); ++i)
                for (int r = 0; r < holds.listed[i]; ++r)
                    effect.frames.push_back(static_cast<int>(from + i));
            fits = effect.frames.size() <= static_cast<size_t>(maxListed);
            effects.push_back(std::move(effect));
        }
        if (fits) return effects;
    }
    // Reached when passes is empty, or when one picture alone needs more than maxListed slots.
    return {};
}

}  // namespace importer
