// The import flow of tovik-import, from parsed options to the exit code.
#include "tools/import/import_run.h"

#include <windows.h>

#include <algorithm>
#include <filesystem>
#include <string>

#include "anim/state/sequence_state.h"
#include "platform/headless/headless.h"
#include "platform/kernel/folder_layers.h"
#include "platform/kernel/host_files.h"
#include "platform/kernel/kernel.h"
#include "platform/kernel/profile_write_failure.h"
#include "platform/kernel/startup.h"
#include "platform/kernel/utf8_paths.h"
#include "seqdata/data_layout.h"
#include "seqdata/settings.h"
#include "tools/check/home_check.h"
#include "tools/import/art.h"
#include "tools/import/distinct_frames.h"
#include "tools/import/pack_size.h"
#include "tools/import/plan.h"
#include "tools/import/sequence_plan.h"
#include "tools/import/sequence_writer.h"
#include "tools/import/timing.h"
#include "tools/layers/tool_layers.h"
#include "tools/shell_word.h"

namespace importer {

namespace {

namespace fs = std::filesystem;

// Current=name in the settings the saver with these layers reads first,
// through the platform's own profile calls; nullopt layers: home's own file.
bool UseSequence(const fs::path& home, const std::optional<platform::FolderLayers>& layers,
                 const std::string& name, std::FILE* out, std::FILE* err) {
    // A platform of its own, whose screen nothing is drawn on.
    headless::Reset(1, 1);
    headless::SetModulePath(platform::Utf8OfPath(home / "tovik"));
    platform::SetFolderLayers(layers);
    // The settings file as the program names it, beside its module.
    const Text file = Join(HomeDirectory(platform::ThisTask()), SettingsFilePath);
    platform::ClearProfileWriteFailure();
    const bool written =
        WritePrivateProfileString(SettingsSection, CurrentKey, name.c_str(), file.Chars);
    const std::string where = platform::HostPath(file.Chars);
    const auto failure = platform::FirstProfileWriteFailure();
    const std::string why = failure ? ": " + failure->reason : std::string();
    headless::Reset(1, 1);
    if (written)
        std::fprintf(out, "Current=%s set in %s\n", name.c_str(), where.c_str());
    else
        std::fprintf(err,
                     "tovik-import: %s cannot be written%s; the sequence is made, but Current= "
                     "is not set\n",
                     where.c_str(), why.c_str());
    return written;
}

// The folder the sequence goes to: --home's, which must be there, else the
// user's own folder, made (private to the user) when it is not there yet.
fs::path PackHome(const ImportOptions& options) {
    std::error_code ec;
    if (!options.home.empty()) {
        fs::path base = fs::absolute(platform::PathOfUtf8(options.home)).lexically_normal();
        if (!fs::exists(base, ec))
            throw ArtError(options.home + ": no such folder (--home names a folder that is there)");
        if (!fs::is_directory(base, ec)) throw ArtError(options.home + ": not a folder");
        return base;
    }
    fs::path base =
        platform::PathOfUtf8(platform::StandardFolderLayers(platform::ExecutablePath()).user);
    if (base.empty())
        throw ArtError(
            "no user's folder is known (neither XDG_CONFIG_HOME nor HOME is set): "
            "give --home DIR");
    if (!fs::exists(base, ec)) {
        fs::create_directories(base, ec);
        // The user's folder is private to the user, as the saver makes it.
        fs::permissions(base, fs::perms::owner_all, ec);
    }
    return base;
}

SequenceText TextOf(const ImportOptions& options, const std::string& name,
                    const SequencePlan& plan) {
    SequenceText text;
    text.name = name;
    text.speed = plan.speed;
    text.mode = options.mode;
    text.step = options.step;
    text.from =
        ShownName(options.files.front()) +
        (options.files.size() > 1 ? " and " + std::to_string(options.files.size() - 1) + " more"
                                  : "");
    return text;
}

// What was written: the sequence, its animations, the pack's size beside
// the art's, and the notes of the reading.
struct PackShown {
    fs::path sequence;
    size_t frameCount = 0;  // frames planned, before equal ones were made one
    size_t slots = 0;       // frames the effects list
    PackWritten written;
};

void PrintPack(const ImportOptions& options, const SequencePlan& plan, const PackShown& pack,
               const std::vector<std::string>& notes, std::FILE* out) {
    const std::vector<EffectPlan>& effects = plan.effects;
    auto effectCount = [](size_t n) {
        return n == 1 ? std::string("1 effect") : std::to_string(n) + " effects";
    };
    const SequencePlan::Part& first = plan.parts.front();
    if (plan.parts.size() == 1)
        std::fprintf(out, "%s: %zu frames of %dx%d (a black margin of %d), %s, %s, Speed=%d\n",
                     platform::Utf8OfPath(pack.sequence).c_str(), pack.frameCount, first.width,
                     first.height, first.margin, pack.written.Kinds().c_str(),
                     effectCount(effects.size()).c_str(), plan.speed);
    else
        std::fprintf(out, "%s: %zu frames of %zu animations, %s, %s, Speed=%d\n",
                     platform::Utf8OfPath(pack.sequence).c_str(), pack.frameCount,
                     plan.parts.size(), pack.written.Kinds().c_str(),
                     effectCount(effects.size()).c_str(), plan.speed);
    for (size_t k = 0; plan.parts.size() > 1 && k < plan.parts.size(); ++k) {
        const SequencePlan::Part& part = plan.parts[k];
        const std::string& from = effects[part.firstEffect].section;
        const std::string& to = effects[part.firstEffect + part.effectCount - 1].section;
        std::fprintf(out, "  %s: %zu frames of %dx%d (a black margin of %d), %s\n",
                     part.label.c_str(), part.frames, part.width, part.height, part.margin,
                     (part.effectCount == 1 ? "effect [" + from + "]"
                                            : "effects [" + from + "] to [" + to + "]")
                         .c_str());
    }
    std::fprintf(out, "  the pack: %s in %zu frame files for %zu listed (the art: %s)\n",
                 ShownBytes(pack.written.bytes).c_str(), plan.pictures.size(), pack.slots,
                 ShownBytes(SourceBytes(options.files)).c_str());
    for (const std::string& note : notes) std::fprintf(out, "  %s\n", note.c_str());
}

// The check of what was written, as tovik-check --sequence NAME makes it,
// its summary printed; check is what it was given.
check::Report CheckWritten(const ImportOptions& options, const fs::path& base,
                           const std::string& name, const fs::path& sequence,
                           check::CheckOptions& check, std::FILE* out) {
    check.home = options.home.empty() ? toollayers::InstalledHome() : platform::Utf8OfPath(base);
    check.userLayer = options.user;
    check.sequence = name;
    if (options.checkWidth > 0 && options.checkHeight > 0) {
        check.screenWidth = options.checkWidth;
        check.screenHeight = options.checkHeight;
    }
    check::Report report = check::CheckHome(check);
    std::string summary;
    check::PrintSummary(report, summary);
    if (report.diagnostics.empty() && !summary.empty() && summary.front() == '\n')
        summary.erase(0, 1);
    std::fprintf(out, "check: %s", summary.c_str());
    const fs::path read = platform::PathOfUtf8(report.sequenceFile);
    if (!report.sequenceFile.empty() && read.is_absolute() && read != sequence)
        std::fprintf(out, "note: the saver reads %s (%s) in its place\n",
                     report.sequenceFile.c_str(), report.sequenceLayer.c_str());
    return report;
}

// The saver's command that shows the sequence in a window; where the saver
// shows only its settings' sequence, the way to make it that one first.
std::string TryItCommand(const ImportOptions& options, const SequencePlan& plan,
                         const std::string& name, bool used) {
    if (!platform::host::SaverShowsANamedSequence())
        return used ? "tovik.scr /s"
                    : "tovik.scr /s, once Current=" + name +
                          " is set in tovik.ini (tovik-import --use sets it)";
    std::string tryIt = "tovik";
    if (!options.home.empty()) tryIt += " --home " + tools::ShellWord(options.home);
    if (!options.user) tryIt += " --no-user";
    tryIt += " --window";
    // The saver's window is 800x600 unless told: a larger one for frames
    // that would not fit it with room to move.
    int widest = 0, tallest = 0;
    for (const SequencePlan::Part& part : plan.parts) {
        widest = std::max(widest, part.width);
        tallest = std::max(tallest, part.height);
    }
    if (widest + 200 > 800 || tallest + 200 > 600)
        tryIt += " " + std::to_string(std::max(800, (widest + 200 + 9) / 10 * 10)) + "x" +
                 std::to_string(std::max(600, (tallest + 200 + 9) / 10 * 10));
    return tryIt + " --sequence " + name;
}

// The exit code from the check, and with --use (and no errors) Current= set.
int Conclude(const ImportOptions& options, const check::Report& report,
             const check::CheckOptions& check, const std::string& name, std::FILE* out,
             std::FILE* err) {
    if (report.Errors() > 0) {
        std::fprintf(err,
                     "tovik-import: the check found errors in the sequence written (above)%s\n",
                     options.use ? "; --use leaves the settings as they were" : "");
        return MadeWithErrors;
    }
    if (!options.use) return report.ExitCode();
    const fs::path home = platform::PathOfUtf8(check.home);
    std::optional<platform::FolderLayers> layers;
    if (options.user) layers = toollayers::LayersOver(check.home, true);
    return UseSequence(home, layers, name, out, err) ? report.ExitCode() : NotUsed;
}

int Import(const ImportOptions& options, std::FILE* out, std::FILE* err) {
    // --mode still keeps the first frame, --max-frames the ones Thinned
    // picks: only those are decoded.
    const int picks = options.mode == "Still" ? 1 : options.maxFrames;
    std::vector<std::string> notes;
    const std::string name =
        options.name.empty() ? NameFromFile(options.files.front()) : options.name;
    SequencePlan plan =
        PlanSequence(ReadArt(options.files, options.grid, options.mostArtBytes, picks, &notes),
                     options, name, notes);
    const fs::path base = PackHome(options);
    const fs::path folder = SequenceFolderIn(base);
    PackShown pack;
    pack.sequence = folder / (name + SequenceExtension);
    pack.frameCount = plan.pictures.size();
    for (const EffectPlan& effect : plan.effects) pack.slots += effect.frames.size();
    plan.pictures = DistinctFrames(std::move(plan.pictures), plan.effects);
    pack.written = WriteSequence(folder, TextOf(options, name, plan), plan.pictures, plan.effects,
                                 options.replace);
    PrintPack(options, plan, pack, notes, out);

    check::CheckOptions check;
    const check::Report report = CheckWritten(options, base, name, pack.sequence, check, out);
    const int code = Conclude(options, report, check, name, out, err);
    const bool used = options.use && code != MadeWithErrors && code != NotUsed;
    std::fprintf(out, "try it: %s\n", TryItCommand(options, plan, name, used).c_str());
    return code;
}

}  // namespace

// ArtError is the one type turned into a message and exit code here, so a step that refuses its
// input must throw that.
int RunImport(const ImportOptions& options, std::FILE* out, std::FILE* err) {
    try {
        return Import(options, out, err);
    } catch (const ArtError& e) {
        std::fprintf(err, "tovik-import: %s\n", e.what());
        return CannotTake;
    }
}

}  // namespace importer
