#include "tools/import/timing.h"

#include <algorithm>
#include <cstdlib>
#include <numeric>

namespace importer {

namespace {

// The slowest Speed the saver keeps: its numbers are 16-bit.
constexpr int LongestSpeed = 32767;

std::vector<int> PassesAt(const std::vector<int>& delays, int speed) {
    std::vector<int> passes;
    for (int delay : delays) passes.push_back(std::max(1, (delay + speed / 2) / speed));
    return passes;
}

long Slots(const std::vector<int>& passes) {
    return std::accumulate(passes.begin(), passes.end(), 0L);
}

long Error(const std::vector<int>& delays, const std::vector<int>& passes, int speed) {
    long error = 0;
    for (size_t i = 0; i < delays.size(); ++i)
        error += std::labs(long{passes[i]} * speed - delays[i]);
    return error;
}

}  // namespace

Timing TimingFor(const std::vector<int>& delays, int slotBudget,
                 const std::function<size_t(const std::vector<int>& passes)>& effectsFor,
                 const std::function<bool(const std::vector<int>& passes)>& fits) {
    auto within = [&](const std::vector<int>& passes) {
        return Slots(passes) <= slotBudget && (!fits || fits(passes));
    };
    Timing timing;
    if (delays.empty()) return timing;
    int divisor = 0;
    for (int delay : delays) divisor = std::gcd(divisor, delay);
    // Speed is also the sprite's pace: a pass of less than half the
    // shortest delay would send it across the screen more than twice as
    // fast as at that delay.
    const int shortest = *std::min_element(delays.begin(), delays.end());
    const int slowest = std::max(1, (shortest + 1) / 2);
    int speed = std::min(divisor, LongestSpeed);
    std::vector<int> passes = PassesAt(delays, speed);
    const bool exact = speed == divisor && speed >= slowest;
    const std::vector<int> exactPasses = passes;
    if (!within(passes) || !exact) {
        // The closest whole pattern within the budget; of equal ones the
        // slowest Speed, which lists the fewest frames.
        const int longest = std::min(*std::max_element(delays.begin(), delays.end()), LongestSpeed);
        long best = -1;
        for (int s = longest; s >= std::min(slowest, longest); --s) {
            std::vector<int> p = PassesAt(delays, s);
            if (!within(p)) continue;
            const long error = Error(delays, p, s);
            if (best < 0 || error < best) {
                best = error;
                speed = s;
                passes = p;
            }
        }
        // Delays so long that even the slowest Speed lists them in more
        // slots than the budget (thinned frames that stand for several at
        // the longest delay): every frame the same number of passes, their
        // mean, so that each is listed once and the budget holds.
        if (best < 0) {
            const long mean = std::accumulate(delays.begin(), delays.end(), 0L) /
                              static_cast<long>(delays.size());
            speed = static_cast<int>(std::clamp(mean, 1L, long{LongestSpeed}));
            const int each = static_cast<int>(std::max(1L, (mean + speed / 2) / speed));
            passes.assign(delays.size(), each);
        }
        // The exact Speed lists more slots than the budget, but the hold
        // counts of the effects it is split into may take them in no more
        // effects than the rounded one: then nothing need be rounded.
        if (exact && effectsFor && (!fits || fits(exactPasses)) &&
            effectsFor(exactPasses) <= effectsFor(passes)) {
            speed = divisor;
            passes = exactPasses;
        }
    }
    timing.speed = speed;
    timing.passes = passes;
    for (size_t i = 0; i < delays.size(); ++i) {
        const int shown = passes[i] * speed;
        if (shown != delays[i])
            timing.rounded.push_back("frame " + std::to_string(i + 1) + ": " +
                                     std::to_string(delays[i]) + " ms shown as " +
                                     std::to_string(shown) + " ms");
    }
    return timing;
}

Holds HoldsFor(const std::vector<int>& passes) {
    Holds holds;
    int common = 0;
    for (int p : passes) common = std::gcd(common, p);
    if (common < 1) common = 1;
    holds.holdCount = common + 1;
    for (int p : passes) holds.listed.push_back(p / common);
    return holds;
}

}  // namespace importer
