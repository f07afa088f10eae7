/*
 * Plans in two passes over the animations, with the timing between them. The first pass readies
 * each animation's pictures, after which their number is final; all delays are then laid end to
 * end and TimingFor turns them into one speed and a pass count for each picture. The second pass
 * cuts those counts apart again, builds the effects and moves the pictures into the plan. Delays
 * and pictures must be appended in the same order, since the offsets in starts serve for both.
 */
#include "tools/import/sequence_plan.h"

#include <algorithm>
#include <cctype>
#include <functional>
#include <set>

#include "anim/state/sequence_state.h"
#include "platform/kernel/ascii_case.h"
#include "seqdata/data_layout.h"

#include "tools/import/blank_frames.h"
#include "tools/import/timing.h"

namespace importer {

namespace {

// Ready for the saver: delays, the first only for --mode still, thinned for
// --max-frames, blank frames left out, framed with its margin. Notes
// name the animation when there are several.
void Ready(Animation& a, const ImportOptions& options, const std::string& prefix, int margin,
           std::vector<std::string>& notes) {
    const size_t given = a.pictures.size();
    // Filled in before the thinning, which adds up delays and would count a 0 as no time at all.
    for (Picture& p : a.pictures)
        if (p.delay == 0) p.delay = options.delay;
    const std::string mode = a.mode.empty() ? options.mode : a.mode;
    // This leaves one picture, so the thinning below, which needs more than maxFrames of them,
    // does not follow and its note can still quote given.
    if (mode == "Still" && given > 1) {
        a.pictures.resize(1);
        notes.push_back(prefix + "--mode still shows the first frame only: the other " +
                        std::to_string(given - 1) + " are left out");
    }
    if (options.maxFrames > 0 && a.pictures.size() > static_cast<size_t>(options.maxFrames)) {
        a.pictures = Thinned(a.pictures, options.maxFrames);
        notes.push_back(prefix + std::to_string(given) + " frames thinned evenly to " +
                        std::to_string(options.maxFrames) +
                        " (--max-frames), each kept frame showing as long as those it stands for");
    }
    // Blank frames are found among those kept: the others were not decoded.
    if (!options.keepBlank) {
        // Collected apart from notes so that each can be given the animation's prefix.
        std::vector<std::string> said;
        a.pictures = WithoutBlanks(std::move(a.pictures), said);
        for (const std::string& note : said) notes.push_back(prefix + note);
    }
    // Comes last, so that the box is drawn around the kept pictures alone and a dropped one cannot
    // widen it.
    a.pictures = Framed(a.pictures, margin);
}

std::string SectionWord(const std::string& label) {
    std::string word;
    for (char c : label)
        word += std::isalnum(static_cast<unsigned char>(c)) || c == '-' || c == '_' ? c : '_';
    // Cut after the replacement, when the characters outside letters, digits, '-' and '_' are
    // already '_'; a label thus cannot bring a ']' or a line break into a section name.
    if (word.size() > 40) word.resize(40);
    return word.empty() ? "art" : word;
}

}  // namespace

SequencePlan PlanSequence(std::vector<Animation> animations, const ImportOptions& options,
                          const std::string& name, std::vector<std::string>& notes) {
    const bool several = animations.size() > 1;
    SequencePlan plan;
    bool viewerDelay = false;
    for (Animation& a : animations) {
        // Must be read before Ready, which may drop pictures: a frame left out later still brings
        // the note about viewers' delays.
        for (const Picture& p : a.pictures) viewerDelay = viewerDelay || p.viewerDelay;
        // The margin a side needs, all round: the sprite leaves no trail.
        const int margin = SideMarginFor(a.step >= 0 ? a.step : options.step);
        Ready(a, options, several ? a.label + ": " : "", margin, notes);
        // Framed has given the pictures one size, so the front one speaks for all. The two zeros,
        // firstEffect and effectCount, are set in the second pass.
        plan.parts.push_back({a.label, a.pictures.size(), a.pictures.front().width,
                              a.pictures.front().height, margin, 0, 0});
    }
    if (viewerDelay)
        notes.insert(notes.begin(),
                     "frames with a delay of 0 or 10 ms are shown for 100 ms, as viewers "
                     "show them");

    // One Speed for the whole sequence, from every animation's delays.
    std::vector<int> delays;
    // Where each animation begins in delays, plus the total as a last entry: animations of 3 and 5
    // pictures give 0, 3, 8, so slice(passes, 1) takes 3 up to 8.
    std::vector<size_t> starts;
    int budget = 0;
    for (const Animation& a : animations) {
        starts.push_back(delays.size());
        for (const Picture& p : a.pictures) delays.push_back(p.delay);
        // Without --max-frames an animation brings two slots a picture, or MaxFrames if that is
        // more.
        budget += options.maxFrames > 0
                      ? options.maxFrames
                      : std::max(MaxFrames, 2 * static_cast<int>(a.pictures.size()));
    }
    starts.push_back(delays.size());
    const int listed = options.maxFrames > 0 ? options.maxFrames : MaxFrames;
    auto slice = [&](const std::vector<int>& passes, size_t k) {
        return std::vector<int>(passes.begin() + static_cast<long>(starts[k]),
                                passes.begin() + static_cast<long>(starts[k + 1]));
    };
    // Counted animation by animation, because no effect may span two of them. It uses the same
    // EffectsFor and slot limit as the second pass, so both arrive at the same split for the same
    // passes.
    auto effectsFor = [&](const std::vector<int>& passes) {
        size_t effects = 0;
        for (size_t k = 0; k < animations.size(); ++k)
            effects += EffectsFor(slice(passes, k), listed).size();
        return effects;
    };
    // --max-frames promises one effect for each animation.
    std::function<bool(const std::vector<int>&)> fits;
    // An animation stays in one effect exactly when its listing fits the slots, the test
    // EffectsFor makes for a single part. Otherwise fits stays an empty function.
    if (options.maxFrames > 0 && several)
        fits = [&](const std::vector<int>& passes) {
            for (size_t k = 0; k < animations.size(); ++k) {
                const Holds holds = HoldsFor(slice(passes, k));
                long slots = 0;
                for (int n : holds.listed) slots += n;
                if (slots > listed) return false;
            }
            return true;
        };
    const Timing timing = TimingFor(delays, budget, effectsFor, fits);
    plan.speed = timing.speed;

    std::set<std::string> sections;  // the saver compares them without case
    for (size_t k = 0; k < animations.size(); ++k) {
        Animation& a = animations[k];
        std::vector<EffectPlan> effects = EffectsFor(slice(timing.passes, k), listed);
        if (effects.size() > 1)
            notes.push_back((several ? a.label + ": " : "") + std::to_string(a.pictures.size()) +
                            " frames are more than the " + std::to_string(MaxFrames) +
                            " an effect holds: split into " + std::to_string(effects.size()) +
                            " effects that follow each other in the art; the saver picks one at "
                            "random each time the sprite comes back (--max-frames N thins them "
                            "into one effect instead)");
        std::string base = name + "-" + SectionWord(a.label);
        for (int n = 2; several && sections.count(platform::LowerAscii(base)); ++n)
            base = name + "-" + SectionWord(a.label) + "-" + std::to_string(n);
        // Taken before this animation's effects are appended, so it is the index of the first:
        // after animations with 1 and 3 effects the third one starts at 4.
        plan.parts[k].firstEffect = plan.effects.size();
        plan.parts[k].effectCount = effects.size();
        for (size_t e = 0; e < effects.size(); ++e) {
            EffectPlan& effect = effects[e];
            // EffectsFor numbers pictures from 0 within the animation; plan.pictures holds them
            // all in a row. With starts of 0, 3, 8, frame 2 of the second animation becomes 5.
            for (int& frame : effect.frames) frame += static_cast<int>(starts[k]);
            if (several) {
                effect.section = effects.size() > 1 ? base + "-" + std::to_string(e + 1) : base;
                sections.insert(platform::LowerAscii(effect.section));
            }
            // A negative step or an empty mode is passed on as it is and stands for the sequence's
            // own.
            effect.step = a.step;
            effect.mode = a.mode;
            plan.effects.push_back(std::move(effect));
        }
        // The pictures are moved out last, since the split note above still needs their number.
        for (Picture& p : a.pictures) plan.pictures.push_back(std::move(p));
    }
    if (!timing.rounded.empty()) {
        std::string rounded =
            "delays rounded to passes of " + std::to_string(timing.speed) + " ms:";
        // At most eight are spelled out: of 11, the note shows 8 and ends with "and 3 more".
        for (size_t i = 0; i < timing.rounded.size() && i < 8; ++i)
            rounded += (i ? "; " : " ") + timing.rounded[i];
        if (timing.rounded.size() > 8)
            rounded += "; and " + std::to_string(timing.rounded.size() - 8) + " more";
        notes.push_back(rounded);
    }
    return plan;
}

}  // namespace importer
