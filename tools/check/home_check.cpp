#include "tools/check/home_check.h"

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <filesystem>
#include <set>
#include <string_view>
#include <unordered_set>

#include "anim/loop.h"
#include "anim/state/sequence_state.h"
#include "app/saver_window.h"
#include "platform/backend/surface.h"
#include "platform/kernel/ascii_case.h"
#include "platform/kernel/file_reads_held.h"
#include "platform/kernel/folder_index.h"
#include "platform/kernel/folder_layers.h"
#include "platform/kernel/kernel.h"
#include "platform/kernel/launch_options.h"
#include "platform/kernel/profile_file.h"
#include "platform/kernel/startup.h"
#include "platform/kernel/utf8_paths.h"
#include "platform/leftovers/leftovers.h"
#include "platform/test_support.h"
#include "platform/headless/headless.h"
#include "seqdata/data_layout.h"
#include "seqdata/fields.h"
#include "seqdata/numbers.h"
#include "seqdata/random.h"
#include "seqdata/settings.h"
#include "tools/check/frame_file.h"
#include "tools/check/import_leftovers.h"
#include "tools/check/pack_size_check.h"
#include "tools/check/probe_window.h"
#include "tools/check/profile_view.h"
#include "tools/check/screen_reach.h"
#include "tools/layers/tool_layers.h"

namespace check {

namespace fs = std::filesystem;

namespace {

// The side of the screen the saver's loader runs on (Checker::FreshPlatform).
constexpr int kLoaderScreen = 1;

// Built from the stored length, not by looking for a terminator.
std::string Str(const Text& text) {
    return std::string(text.Chars, text.Len);
}

using platform::IsFile;

// The names of a path's folders and file, without the empty and "." ones.
std::vector<std::string> Components(const std::string& path) {
    std::vector<std::string> parts;
    size_t at = 0;
    while (at <= path.size()) {
        // When no slash is left, find gives npos and the minimum turns it into the end of the
        // path. The last name is then taken like the others, and at moves past the size, which
        // ends the loop. "a//./b" gives "a" and "b".
        const size_t end = std::min(path.find('/', at), path.size());
        std::string part = path.substr(at, end - at);
        if (!part.empty() && part != ".") parts.push_back(std::move(part));
        at = end + 1;
    }
    return parts;
}

std::string Quoted(const std::string& text) {
    return "\"" + text + "\"";
}

// Text after a blank that starts like a comment of another file format: the
// profile reader keeps it as part of the value.
bool LooksLikeComment(std::string_view value) {
    for (size_t i = 1; i < value.size(); ++i) {
        const bool blankBefore = value[i - 1] == ' ' || value[i - 1] == '\t';
        if (!blankBefore) continue;
        if (value[i] == ';' || value[i] == '#') return true;
        if (value.compare(i, 2, "//") == 0) return true;
    }
    return false;
}

// ParseInt gives 0 both for a zero and for text that is no number: a zero
// is told apart by its digits, after the spaces and sign ParseInt allows.
bool IsZero(const std::string& value) {
    // Skips spaces, one sign and one $, then wants at least one digit and nothing but zeros. " -0"
    // and "$00" are zeros; an empty value, a lone "-" and "0x" are not.
    size_t i = value.find_first_not_of(' ');
    if (i == std::string::npos) return false;
    if (value[i] == '+' || value[i] == '-') ++i;
    if (i < value.size() && value[i] == '$') ++i;
    return i < value.size() && value.find_first_not_of('0', i) == std::string::npos;
}

// Edit distance without regard to case, for suggesting a section name.
size_t Distance(const std::string& a, const std::string& b) {
    std::string x = platform::LowerAscii(a), y = platform::LowerAscii(b);
    std::vector<size_t> row(y.size() + 1);
    for (size_t j = 0; j <= y.size(); ++j) row[j] = j;
    for (size_t i = 1; i <= x.size(); ++i) {
        size_t diagonal = row[0];
        row[0] = i;
        for (size_t j = 1; j <= y.size(); ++j) {
            size_t above = row[j];
            row[j] = std::min({row[j] + 1, row[j - 1] + 1, diagonal + (x[i - 1] != y[j - 1])});
            diagonal = above;
        }
    }
    return row[y.size()];
}

// Why the saver never reads this key of a numbered list (effects under
// [Index], frames in an effect) of which it reads 01 to count; empty when it
// reads it.
std::string UnreadListKey(const ProfileView::Entry& entry, long count, const char* what,
                          const std::string& past, const char* keysRead) {
    // The tests run from form to spelling to range, and the first that fails gives the reason.
    // With a count of 5, "gold" is no key, "1" is refused because the saver would ask for "01",
    // and "07" is past the end.
    const bool digits =
        !entry.key.empty() && entry.key.find_first_not_of("0123456789") == std::string::npos;
    // Fewer than six digits keeps stol within range for any key. Longer keys become -1 and fail
    // the next test together with the non-numeric ones, and its limit of 65535 makes the cast to
    // 16 bits below exact.
    const long number = digits && entry.key.size() < 6 ? std::stol(entry.key) : -1;
    if (number < 1 || number > 65535)
        return entry.key + "= is not a key the saver reads " + keysRead;
    const std::string proper = Str(TwoDigits(static_cast<uint16_t>(number)));
    if (proper != entry.key)
        return entry.key + "= is never read: the saver numbers " + what + " " + proper +
               "= (at least two digits)";
    if (number > count)
        return entry.key + "=" + entry.value + " is past " + past + ", so the saver never " +
               (std::string(what) == "effects" ? "picks" : "loads") + " it";
    return "";
}

class Checker {
public:
    Checker(const CheckOptions& options, Report& report)
        : options_(options),
          report_(report),
          home_(fs::absolute(platform::PathOfUtf8(options.home)).lexically_normal()) {
        layers_ = toollayers::LayersOver(platform::Utf8OfPath(home_), options.userLayer);
    }

    void Run();

private:
    void Problem(Severity severity, const std::string& file, int line, const std::string& section,
                 const std::string& key, const std::string& message) {
        report_.diagnostics.push_back({severity, file, line, section, key, message});
    }
    // Which layer of the saver's folder a file came from.
    std::string Layer(const std::string& hostPath) const {
        return toollayers::LayerName(layers_, hostPath);
    }
    std::string Shown(const std::string& hostPath) const {
        std::error_code ec;
        std::string relative =
            platform::Utf8OfPath(platform::PathOfUtf8(hostPath).lexically_relative(home_));
        if (relative.empty() || relative.rfind("..", 0) == 0) return hostPath;
        return relative;
    }
    // Starts the platform afresh, as a new saver process would find it.
    // What the checker reads of a load does not depend on the screen's
    // size but through the bitmaps' budget, which is the checked screen's;
    // the screen itself is the least there is, as a reset and the saver's
    // blackout of the whole screen at each effect's end would otherwise
    // cost 8 MB of memory written each at 1920x1080, for every effect.
    void FreshPlatform() const {
        headless::Reset(kLoaderScreen, kLoaderScreen);
        platform::SetBitmapBudgetForTest(
            platform::BitmapBudgetOfScreen(options_.screenWidth, options_.screenHeight));
        headless::SetModulePath(platform::Utf8OfPath(home_ / "tovik"));
        // The saver's folder as it finds it: the user's own folder (unless
        // --no-user) over the one checked, which stands for the installed
        // data.
        platform::SetFolderLayers(layers_);
        // --sequence NAME through the saver's own launch options, so that
        // its read of Current= answers NAME.
        if (!options_.sequence.empty()) {
            platform::LaunchOptions launch;
            launch.sequence = options_.sequence;
            platform::SetLaunchOptions(launch);
        }
        HInstance = platform::ThisTask();
    }

    void CheckLines(const ProfileView& view, const std::string& file);
    // Where the name of the sequence came from, for its problems: Current=
    // in the settings, or --sequence.
    struct NameSource {
        std::string file;
        int line = 0;
        std::string section;
        std::string key;
        std::string named;  // "Current=NAME" or "--sequence NAME"
    };
    // The settings, the name of the sequence and its file, in that order:
    // false when the saver finds no sequence (the check goes no further).
    bool CheckSettings();
    bool CheckSettingsFile(const ProfileView& settings, const std::string& host);
    bool CheckSequenceFile(const Text& current, const NameSource& name);
    void CheckSequence();
    void CheckIndexKeys(const ProfileView& seq, int effects);
    int Number(const ProfileView& view, const std::string& file, const std::string& section,
               const std::string& key, const std::string& value, const char* what, bool& given);
    // One effect, a step at a time: the saver's load of it, its section,
    // its Effect= line, its Items=, each frame file, what is listed.
    void CheckEffect(const ProfileView& seq, int index, int effects, const std::string& section);
    bool LoadEffect(EffectReport& effect, int effects, Text& frameDir);
    void CheckSectionNamed(const ProfileView& seq, const EffectReport& effect);
    bool CheckEffectLine(const ProfileView& seq, const EffectReport& effect);
    int CheckItems(const ProfileView& seq, const EffectReport& effect, bool hasEffectLine);
    void CheckFrameFile(const ProfileView& seq, const std::string& section, const Text& frameDir,
                        FrameReport& frame);
    void CheckListing(const ProfileView& seq, const EffectReport& effect, int items);
    void CheckFrames(const EffectReport& effect, const std::string& section);
    void CheckReach(const EffectReport& effect, const std::string& section, int line);
    void CheckFrameKeys(const ProfileView& seq, const std::string& section, int frames,
                        int itemsValue);
    bool CaseBlind(const Text& programPath, const std::string& resolved) const;
    // Whether the saver shows the frame file as its header describes it.
    bool ReadsAsMeant(const std::string& host, const FrameFileFacts& facts);
    // The sequences of every layer the saver reads, for a name it cannot
    // find: "; sequences there: a b" with one folder, else each folder's.
    std::string SequencesListed() const;

    // Held by reference, as is the report, so both must outlive the Checker. CheckHome keeps them
    // alive for the whole run.
    const CheckOptions& options_;
    Report& report_;
    fs::path home_;
    platform::FolderLayers layers_;
    // The path of the .seq file as the saver writes it, with backslashes. It is set by
    // CheckSettings once the name has been found to stay in the folder.
    Text sequencePath_{};
    // The same file as the author should see it, relative to the checked folder where possible.
    // Most findings on the sequence carry it as their file.
    std::string sequenceShown_;
};

void Checker::CheckLines(const ProfileView& view, const std::string& file) {
    using platform::profile::LineKind;
    const std::string_view text = view.Text();
    // Cleared at each section: a tree, as a hash table's clear goes through
    // all the buckets its largest section needed.
    std::set<std::string> keys;
    std::string section;
    int sectionLine = 0;
    bool skipping = false;  // inside a repeated section, which is never read
    const auto& lines = view.Lines();
    for (size_t i = 0; i < lines.size(); ++i) {
        const auto& line = lines[i];
        const int number = static_cast<int>(i) + 1;
        if (line.kind == LineKind::Section) {
            section = std::string(line.name);
            keys.clear();
            // The reader's index knows the first section of each name.
            skipping = view.SectionLine(section) != number;
            sectionLine = number;
            if (skipping)
                Problem(Severity::Warning, file, number, section, "",
                        "a second [" + section + "]: the saver reads only the first one (line " +
                            std::to_string(view.SectionLine(section)) + ") and never this one");
        } else if (line.kind == LineKind::Other) {
            Problem(Severity::Warning, file, number, section, "",
                    "this line is neither [section], key=value nor a ; comment: the saver reads "
                    "it as a key of that name with no value: " +
                        Quoted(std::string(text.substr(line.begin, line.length))));
        } else if (line.kind == LineKind::Entry) {
            const std::string key(line.name);
            if (sectionLine == 0) {
                Problem(Severity::Warning, file, number, "", key,
                        "this key comes before any [section], and the saver never reads it");
            } else if (!skipping && !keys.insert(platform::LowerAscii(key)).second) {
                Problem(Severity::Warning, file, number, section, key,
                        "a second " + key + "= in [" + section +
                            "]: the saver reads only the first one (line " +
                            std::to_string(view.KeyLine(section, key)) + ")");
            }
            if (LooksLikeComment(line.value))
                Problem(Severity::Warning, file, number, section, key,
                        "the value " + Quoted(std::string(line.value)) +
                            " is followed by what looks like a comment: the saver takes "
                            "everything after = as the value; put comments on lines of their "
                            "own, starting with ;");
        }
    }
}

// Returns the value as the saver's 16-bit field would hold it, and warns when that is not what the
// text says. An absent or empty value only sets given to false without a warning, because what a
// missing number means differs between the callers.
int Checker::Number(const ProfileView& view, const std::string& file, const std::string& section,
                    const std::string& key, const std::string& value, const char* what,
                    bool& given) {
    const int line = view.KeyLine(section, key);
    given = !value.empty();
    const int32_t parsed = ParseInt(MakeText(value.c_str()));
    const int16_t number = Narrow16(parsed);
    if (value.empty()) return number;
    // A parse result of 0 is suspicious only if the text is no zero: "0" passes, while "12 ; fast"
    // or "ten" does not if it parses as 0. The range test compares the 32-bit result with the
    // narrowed one, so 40000, above the 16-bit limit of 32767, is reported with the number the
    // saver ends up using.
    if (parsed == 0 && !IsZero(value)) {
        Problem(Severity::Warning, file, line, section, key,
                std::string(what) + " " + Quoted(value) +
                    " is not a number to the saver, which reads 0 (numbers are plain digits, "
                    "or $ and hexadecimal digits, with nothing after them)");
    } else if (parsed != number) {
        Problem(Severity::Warning, file, line, section, key,
                std::string(what) + " " + value + " does not fit in 16 bits: the saver reads " +
                    std::to_string(number));
    }
    return number;
}

// Where the saver cut the frame's name before looking for it: a value is
// read into 254 characters, and the whole path into 255.
std::string CutNote(const ProfileView& seq, const FrameReport& frame, const Text& path) {
    const auto& lines = seq.Lines();
    // Line numbers count from 1, and 0 means the key was not found, so the index is tested before
    // use and an unknown line gives an empty value.
    const size_t at = static_cast<size_t>(frame.line);
    std::string_view value = at >= 1 && at <= lines.size() ? lines[at - 1].value : "";
    // One surrounding pair of quotes is taken off before the lengths are compared; otherwise a
    // quoted name would look two characters too long and be reported as cut.
    if (value.size() >= 2 && value.front() == '"' && value.back() == '"')
        value = value.substr(1, value.size() - 2);
    if (value.size() > frame.name.size())
        return " (the saver reads only the first " + std::to_string(frame.name.size()) +
               " characters of the name, which has " + std::to_string(value.size()) + ")";
    // A path that fills the text to its limit is taken as cut. This is asked second, because a cut
    // in the name is the closer cause when both apply.
    if (path.Len >= MaxTextLength)
        return " (the saver cuts the whole path, folder and name, at " +
               std::to_string(MaxTextLength) + " characters)";
    return "";
}

bool Checker::CaseBlind(const Text& programPath, const std::string& resolved) const {
    // The sequence folder itself is always found without regard to case
    // (beside the program "tovik" it is "Tovik"): only the names below it
    // count, as the sequence file writes them, in whichever layer they lie.
    // Compared component by component: "coin\\.\\coin01.bmp" and
    // "coin//coin01.bmp" write the same names as "coin\\coin01.bmp".
    const Text name = MakeText(programPath.Chars + HomeDir.Len + (sizeof SequenceFolderPath - 1));
    std::string written = platform::ToUtf8(name.Chars);
    std::replace(written.begin(), written.end(), '\\', '/');
    const std::vector<std::string> wanted = Components(written);
    const std::vector<std::string> found = Components(resolved);
    const bool asWritten = found.size() > wanted.size() &&
                           std::equal(wanted.begin(), wanted.end(),
                                      found.end() - static_cast<std::ptrdiff_t>(wanted.size()));
    return !asWritten && platform::PathExists(resolved);
}

bool Checker::ReadsAsMeant(const std::string& host, const FrameFileFacts& facts) {
    const std::vector<std::uint8_t> copy = MeantLayout(host, facts);
    if (copy.empty()) return true;
    // Both through the saver's reader, on a platform of their own: the file
    // as it is and, from memory, the file as its header describes it.
    FreshPlatform();
    const ProbeWindow probe;
    if (!probe.Handle()) return true;
    HBITMAP read = probe.LoadFile(host);
    HBITMAP described = probe.LoadBytes(copy.data(), copy.size());
    const platform::Surface* a = platform::BitmapSurface(read);
    const platform::Surface* b = platform::BitmapSurface(described);
    const bool same =
        !a || !b || (a->width == b->width && a->height == b->height && a->pixels == b->pixels);
    if (read) DeleteObject(read);
    if (described) DeleteObject(described);
    return same;
}

// The names of the .seq files in the sequence folder of a layer (its
// "tovik" child, whatever its case), sorted.
std::vector<std::string> SequencesIn(const fs::path& layer) {
    std::vector<std::string> found;
    std::error_code ec;
    for (const auto& child : fs::directory_iterator(layer, ec)) {
        if (platform::LowerAscii(platform::Utf8OfPath(child.path().filename())) !=
                SequenceFolderName ||
            !child.is_directory(ec))
            continue;
        for (const auto& entry : fs::directory_iterator(child.path(), ec))
            if (platform::LowerAscii(platform::Utf8OfPath(entry.path().extension())) ==
                SequenceExtension)
                found.push_back(platform::Utf8OfPath(entry.path().stem()));
    }
    std::sort(found.begin(), found.end());
    return found;
}

std::string Checker::SequencesListed() const {
    std::vector<std::pair<std::string, std::vector<std::string>>> layers;
    if (options_.userLayer && !layers_.user.empty())
        layers.emplace_back("the user's folder " + layers_.user,
                            SequencesIn(platform::PathOfUtf8(layers_.user)));
    layers.emplace_back(options_.userLayer ? "the installed folder" : "", SequencesIn(home_));
    std::string listed;
    const bool named = std::count_if(layers.begin(), layers.end(),
                                     [](const auto& layer) { return !layer.second.empty(); }) > 1;
    for (const auto& [where, names] : layers) {
        if (names.empty()) continue;
        listed += named ? "; sequences in " + where + ":" : "; sequences there:";
        for (const auto& name : names) listed += " " + name;
    }
    return listed;
}

bool Checker::CheckSettings() {
    const Text settingsPath = Join(HomeDir, SettingsFilePath);
    const std::string host = platform::HostPath(settingsPath.Chars);
    report_.settingsFile = Shown(host);
    const ProfileView settings(host);
    if (!CheckSettingsFile(settings, host)) return false;
    bool failed = false;
    const Text current =
        ReadProfile(MakeText(SettingsSection), MakeText(CurrentKey), settingsPath, failed);
    report_.current = Str(current);
    // With --sequence NAME the saver takes NAME for Current=, whatever the
    // settings file holds, and problems with the name are the command line's.
    const bool overridden = !options_.sequence.empty();
    NameSource name;
    name.file = overridden ? std::string("the command line") : report_.settingsFile;
    name.line = overridden ? 0 : settings.KeyLine(SettingsSection, CurrentKey);
    name.section = overridden ? "" : SettingsSection;
    name.key = overridden ? "--sequence" : CurrentKey;
    name.named = (overridden ? "--sequence " : "Current=") + Str(current);
    if (failed) {
        const int sectionLine = settings.SectionLine(SettingsSection);
        Problem(Severity::Error, report_.settingsFile, sectionLine, SettingsSection, CurrentKey,
                sectionLine == 0
                    ? "there is no [Tovik] section with Current=, so the saver finds no sequence "
                      "and shows nothing"
                    : "[Tovik] has no Current=, so the saver finds no sequence and shows nothing");
        return false;
    }
    if (!StaysInFolder(current)) {
        Problem(Severity::Error, name.file, name.line, name.section, name.key,
                name.named +
                    " leaves the sequence folder; the saver opens no such name and shows nothing");
        return false;
    }
    if (!CheckSequenceFile(current, name)) return false;
    report_.settingsLayer = Layer(host);
    return true;
}

// The settings file as the saver reads it: there (but for --sequence, which
// needs none), and not too large; its lines checked.
bool Checker::CheckSettingsFile(const ProfileView& settings, const std::string& host) {
    const std::string& shown = report_.settingsFile;
    if (settings.TooLarge()) {
        Problem(Severity::Error, shown, 0, "", "",
                "the saver does not read " + shown +
                    ", as if it were missing, and shows nothing: " +
                    platform::profile::TooLargeReason());
        return false;
    }
    if (options_.sequence.empty() && (!IsFile(host) || !settings.Exists())) {
        Problem(Severity::Error, shown, 0, "", "",
                "there is no settings file " + shown +
                    ": the saver reads the name of its sequence from [Tovik] Current= there, and "
                    "without it shows nothing");
        return false;
    }
    if (settings.Exists()) CheckLines(settings, shown);
    return true;
}

// The sequence file the name leads to: read by the saver (not refused, not
// too large), there, and written as the disk has it.
bool Checker::CheckSequenceFile(const Text& current, const NameSource& name) {
    sequencePath_ = Join(Join(Join(HomeDir, SequenceFolderPath), current), SequenceExtension);
    const std::string seqHost = platform::HostPath(sequencePath_.Chars);
    sequenceShown_ = Shown(seqHost);
    auto problem = [&](Severity severity, const std::string& message) {
        Problem(severity, name.file, name.line, name.section, name.key, message);
    };
    if (const auto refused = platform::RefusedRead(sequencePath_.Chars)) {
        sequenceShown_ = Shown(refused->path);
        problem(Severity::Error, name.named + " names the sequence file " + sequenceShown_ +
                                     ", which the saver refuses: " + refused->refusal +
                                     "; it shows nothing");
        return false;
    }
    if (ProfileView(seqHost).TooLarge()) {
        problem(Severity::Error,
                name.named + " names the sequence file " + sequenceShown_ +
                    ", which the saver does not read, as if it were missing, and shows nothing: " +
                    platform::profile::TooLargeReason());
        return false;
    }
    if (!IsFile(seqHost)) {
        std::string hint;
        const std::string lowered = platform::LowerAscii(Str(current));
        if (lowered.size() > std::string_view(SequenceExtension).size() &&
            lowered.ends_with(SequenceExtension))
            hint = "; name the sequence without .seq, which the saver adds";
        hint += SequencesListed();
        problem(Severity::Error, name.named + " names the sequence file " + sequenceShown_ +
                                     ", which does not exist, so the saver shows nothing" + hint);
        return false;
    }
    report_.sequenceFile = sequenceShown_;
    report_.sequenceLayer = Layer(seqHost);
    if (CaseBlind(sequencePath_, seqHost))
        problem(Severity::Warning, name.named + " finds " + sequenceShown_ +
                                       " only because names are looked up without regard to "
                                       "case; write the name as the disk has it");
    return true;
}

void Checker::Run() {
    report_.screenWidth = options_.screenWidth;
    report_.screenHeight = options_.screenHeight;
    FreshPlatform();
    HomeDir = HomeDirectory(HInstance);
    ReportStaleImportWork({layers_.user, layers_.installed}, home_, report_);
    if (!CheckSettings()) return;
    {
        // The settings in one state for the whole check, as the sequence
        // is: each effect's load reads Current= there again.
        const platform::profile::HeldProfile settings(Join(HomeDir, SettingsFilePath).Chars);
        const platform::FolderIndexesKept folders;
        const platform::HostPathsHeld paths;
        CheckSequence();
    }
    FreshPlatform();
}

void Checker::CheckSequence() {
    const std::string host = platform::HostPath(sequencePath_.Chars);
    // The sequence in one state for the whole check, read and parsed once
    // however many effects it lists, though each effect's load starts the
    // platform afresh.
    const platform::profile::HeldProfile held(sequencePath_.Chars);
    ProfileView seq(host);
    const std::string& file = sequenceShown_;
    // Room for a problem on a third of the lines without a move of the ones
    // found before (keys past Items=, sections no key names).
    report_.diagnostics.reserve(report_.diagnostics.size() + seq.Lines().size() / 3);
    CheckLines(seq, file);
    if (seq.SectionLine("Index") == 0)
        Problem(Severity::Error, file, 0, "Index", "",
                "there is no [Index] section: the saver reads Speed, Items and the effects' "
                "names there, finds none, and shows nothing");

    bool given = false;
    const std::string speedText = Str(ReadProfile("Index", MakeText("Speed"), sequencePath_));
    report_.speed = Number(seq, file, "Index", "Speed", speedText, "Speed", given);
    if (report_.speed <= 0)
        Problem(Severity::Warning, file, seq.KeyLine("Index", "Speed"), "Index", "Speed",
                std::string(given ? "Speed is " + std::to_string(report_.speed)
                                  : "there is no Speed=") +
                    ": the saver waits no time after each frame, and the sprite runs as fast as "
                    "the machine can draw");

    const std::string itemsText = Str(ReadProfile("Index", MakeText("Items"), sequencePath_));
    const int effects = Number(seq, file, "Index", "Items", itemsText, "Items", given);
    report_.effectCount = effects;
    if (effects < 1 && seq.SectionLine("Index") != 0)
        Problem(Severity::Warning, file, seq.KeyLine("Index", "Items"), "Index", "Items",
                std::string(given ? "Items is " + std::to_string(effects) : "there is no Items=") +
                    " under [Index]: the saver always plays effect 01");
    CheckIndexKeys(seq, effects);

    std::vector<int> unlisted;
    const int count = std::max(effects, 1);
    for (int k = 1; k <= count; ++k) {
        bool failed = false;
        const Text key = TwoDigits(static_cast<uint16_t>(k));
        const Text section = ReadProfile(MakeText("Index"), key, sequencePath_, failed);
        if (failed) {
            unlisted.push_back(k);
            continue;
        }
        CheckEffect(seq, k, effects, Str(section));
    }
    if (!unlisted.empty() && seq.SectionLine("Index") != 0) {
        std::string keys;
        for (size_t i = 0; i < unlisted.size() && i < 5; ++i)
            keys += (i ? ", " : "") + Str(TwoDigits(static_cast<uint16_t>(unlisted[i]))) + "=";
        if (unlisted.size() > 5) keys += ", ...";
        Problem(Severity::Error, file, seq.KeyLine("Index", "Items"), "Index",
                effects >= 1 ? "Items" : "01",
                effects >= 1
                    ? "Items=" + std::to_string(effects) + " but [Index] lists no " + keys + ": " +
                          std::to_string(unlisted.size()) + " of " + std::to_string(effects) +
                          " picks load no effect, and the saver shows no new frames"
                    : "[Index] has no 01=, so the saver loads no effect and shows nothing");
    }
}

void Checker::CheckIndexKeys(const ProfileView& seq, int effects) {
    using platform::profile::LineKind;
    using platform::profile::NamesEqual;
    // With Items missing, 0 or below, the loader's pick is always effect 01,
    // which it then reads; only the keys after it go unread.
    const int picked = std::max(effects, 1);
    const std::string past = effects >= 1
                                 ? "Items=" + std::to_string(effects)
                                 : "01, the only effect the saver plays while Items is " +
                                       std::string(effects == 0 ? "missing or 0" : "below 1");
    const std::vector<ProfileView::Entry> entries = seq.Entries("Index");
    const auto& lines = seq.Lines();
    std::unordered_set<std::string> named;
    named.reserve(entries.size() + lines.size() / 2 + 1);
    for (const auto& entry : entries) {
        if (NamesEqual(entry.key, "Speed") || NamesEqual(entry.key, "Items")) continue;
        const std::string unread = UnreadListKey(entry, picked, "effects", past,
                                                 "under [Index] (Speed, Items, 01, 02, ...)");
        if (unread.empty())
            named.insert(platform::LowerAscii(entry.value));
        else
            Problem(Severity::Warning, sequenceShown_, entry.line, "Index", entry.key, unread);
    }
    named.insert("index");
    // Each section name once, at its first line, which is the one the
    // reader's index gives for it.
    std::string lowered;
    for (size_t i = 0; i < lines.size(); ++i) {
        if (lines[i].kind != LineKind::Section) continue;
        const std::string_view name = lines[i].name;
        lowered.assign(name);
        for (char& c : lowered) c = platform::LowerAscii(c);
        if (!named.insert(lowered).second) continue;
        const std::string section(name);
        Problem(Severity::Warning, sequenceShown_, static_cast<int>(i) + 1, section, "",
                "[" + section +
                    "] is not named by any effect key under [Index], so the saver "
                    "never reads it");
    }
}

// Black columns and rows from each edge of a frame's pixels, from one pass
// over its rows. Each row is first tested whole, eight pixels a step, as
// most rows of a frame with its margin are black.
bool RowBlack(const uint32_t* row, size_t width) {
    constexpr uint64_t kColours = 0x00FFFFFF00FFFFFFull;
    uint64_t a = 0, b = 0, c = 0, d = 0;
    size_t x = 0;
    for (; x + 8 <= width; x += 8) {
        uint64_t w0, w1, w2, w3;
        std::memcpy(&w0, row + x, sizeof w0);
        std::memcpy(&w1, row + x + 2, sizeof w1);
        std::memcpy(&w2, row + x + 4, sizeof w2);
        std::memcpy(&w3, row + x + 6, sizeof w3);
        a |= w0;
        b |= w1;
        c |= w2;
        d |= w3;
    }
    uint64_t any = a | b | c | d;
    for (; x < width; ++x) any |= row[x];
    return (any & kColours) == 0;
}

Margins MarginsOf(const platform::Surface& pixels) {
    Margins m;
    constexpr uint32_t kColour = 0xFFFFFF;
    int firstX = pixels.width, lastX = -1, firstY = -1, lastY = -1;
    const auto width = static_cast<size_t>(pixels.width);
    for (int y = 0; y < pixels.height; ++y) {
        const uint32_t* row = pixels.Row(y);
        if (RowBlack(row, width)) continue;
        // The row has a pixel that is not black: each scan stops at it.
        size_t x = 0;
        while (x + 8 <= width && RowBlack(row + x, 8)) x += 8;
        while ((row[x] & kColour) == 0) ++x;
        firstX = std::min(firstX, static_cast<int>(x));
        size_t end = width;
        while (end >= 8 && RowBlack(row + end - 8, 8)) end -= 8;
        int right = static_cast<int>(end) - 1;
        while ((row[right] & kColour) == 0) --right;
        lastX = std::max(lastX, right);
        if (firstY < 0) firstY = y;
        lastY = y;
    }
    m.allBlack = lastX < 0;
    m.left = firstX;
    if (!m.allBlack) {
        m.right = pixels.width - 1 - lastX;
        m.top = firstY;
        m.bottom = pixels.height - 1 - lastY;
    }
    return m;
}

void Checker::CheckEffect(const ProfileView& seq, int index, int effects,
                          const std::string& section) {
    // The saver's load of each frame file reads it once, and the checker's
    // looks at it after take the same bytes; held for one effect at a time.
    const platform::FileReadsHeld reads;
    EffectReport effect;
    effect.index = index;
    effect.section = section;
    effect.line = seq.SectionLine(section);
    Text frameDir{};
    if (!LoadEffect(effect, effects, frameDir)) return;
    if (effect.line == 0) {
        CheckSectionNamed(seq, effect);
        report_.effects.push_back(effect);
        return;
    }
    const bool hasEffectLine = CheckEffectLine(seq, effect);
    const int items = CheckItems(seq, effect, hasEffectLine);
    for (FrameReport& frame : effect.frames) CheckFrameFile(seq, section, frameDir, frame);
    CheckListing(seq, effect, items);
    CheckFrames(effect, section);
    CheckFrameKeys(seq, section, effect.frameCount, items);
    report_.effects.push_back(effect);
}

bool Checker::LoadEffect(EffectReport& effect, int effects, Text& frameDir) {
    const std::string indexKey = Str(TwoDigits(static_cast<uint16_t>(effect.index)));
    // The saver's own start and first load, steered to this effect: the
    // window's creation takes the tick count as the random seed.
    FreshPlatform();
    // Set before the window is created, since creation reads the ticks. SeedForEffect works out
    // the value that makes the loader's one random draw land on this effect.
    headless::SetTicks(static_cast<DWORD>(SeedForEffect(effect.index, effects)));
    RegisterSaverClass(WndProc);
    HWND window = CreateSaverWindow();
    // Confirms that the draw really hit the wanted effect. Without this test the findings of
    // another effect could be filed under this one's name.
    if (window == 0 || Seq.EffectIndex != effect.index) {
        Problem(Severity::Error, sequenceShown_, 0, effect.section, "",
                "tovik-check could not make the saver load effect " + indexKey);
        if (window) DestroyWindow(window);
        return false;
    }
    effect.mode = Str(Seq.Mode);
    effect.meaning = CyclesFrames(Seq.Mode) ? "cycles the frames without end"
                     : PlaysBursts(Seq.Mode)
                         ? "plays the frames in short bursts, now and then (about one pass in a "
                           "hundred starts one)"
                         : "shows frame 1 only, standing still in its frames";
    effect.holdCount = Seq.HoldCount;
    effect.step = Seq.Step;
    effect.frameCount = Seq.FrameCount;
    // Slots count from 1, like the keys 01, 02 and so on. An empty slot is first called
    // Unreadable, whatever the cause; CheckFrameFile later changes that to Missing or Refused
    // where the name or file explains it.
    for (int slot = 1; slot <= Seq.FrameCount; ++slot) {
        FrameReport frame;
        frame.key = Str(TwoDigits(static_cast<uint16_t>(slot)));
        frame.width = Seq.Widths[slot];
        frame.height = Seq.Heights[slot];
        frame.status =
            Seq.Bitmaps[slot] ? FrameReport::Status::Found : FrameReport::Status::Unreadable;
        if (const platform::Surface* pixels = platform::BitmapSurface(Seq.Bitmaps[slot]))
            frame.margins = MarginsOf(*pixels);
        effect.frames.push_back(frame);
    }
    // The last thing taken from the saver's state before its window goes. The bitmaps were
    // measured above for the same reason.
    frameDir = Seq.FrameDir;
    DestroyWindow(window);
    // Asked only after the window is destroyed, so that objects the saver frees on closing are not
    // counted as left behind.
    if (!platform::Leftovers().Clean())
        Problem(Severity::Error, sequenceShown_, effect.line, effect.section, "",
                "loading this effect left objects behind or broke a rule of the platform "
                "(a fault of the saver, not of the data)");
    return true;
}

void Checker::CheckSectionNamed(const ProfileView& seq, const EffectReport& effect) {
    const std::string indexKey = Str(TwoDigits(static_cast<uint16_t>(effect.index)));
    std::string hint;
    // Starting at 3 with a strict comparison, only names at most two edits away are suggested. The
    // closest wins, and among equals the first in the file: for "Coin", a section [Coins] at
    // distance 1 beats one at distance 2.
    size_t best = 3;
    for (const auto& name : seq.SectionNames()) {
        const size_t d = Distance(name, effect.section);
        if (d < best) {
            best = d;
            hint = "; did you mean [" + name + "] (line " + std::to_string(seq.SectionLine(name)) +
                   ")?";
        }
    }
    Problem(Severity::Error, sequenceShown_, seq.KeyLine("Index", indexKey), "Index", indexKey,
            indexKey + "=" + effect.section +
                " names a section the file does not have, so this "
                "effect loads no frames and shows nothing" +
                hint);
}

bool Checker::CheckEffectLine(const ProfileView& seq, const EffectReport& effect) {
    const std::string& file = sequenceShown_;
    const std::string& section = effect.section;
    // The effect line, split as the loader splits it.
    const Text effectLine =
        ReadProfile(MakeText(section.c_str()), MakeText("Effect"), sequencePath_);
    const int effectKeyLine = seq.KeyLine(section, "Effect");
    if (effectLine.Len == 0) {
        Problem(Severity::Error, file, effect.line, section, "Effect",
                "[" + section +
                    "] has no Effect= line: no mode, hold count or step, so the "
                    "sprite stands still on frame 1");
        return false;
    }
    Text rest = effectLine;
    NextField(rest);
    const std::string holdText = Str(NextField(rest));
    const std::string stepText = Str(rest);
    const std::string shownLine = "Effect=" + Str(effectLine);
    bool given = false;
    if (stepText.find('|') != std::string::npos) {
        Problem(Severity::Warning, file, effectKeyLine, section, "Effect",
                shownLine +
                    " has more than three fields: the step is everything after the "
                    "second bar, " +
                    Quoted(stepText) + ", which the saver reads as 0");
    } else {
        Number(seq, file, section, "Effect", stepText, "the step", given);
    }
    Number(seq, file, section, "Effect", holdText, "the hold count", given);
    const Text mode = MakeText(effect.mode.c_str());
    const bool animated = CyclesFrames(mode) || PlaysBursts(mode);
    if (!animated && (platform::LowerAscii(effect.mode) == "random" ||
                      platform::LowerAscii(effect.mode).rfind('s', 0) == 0))
        Problem(Severity::Warning, file, effectKeyLine, section, "Effect",
                "mode " + Quoted(effect.mode) +
                    " shows frame 1 only: cycling modes begin with a capital S, and bursts "
                    "need exactly Random");
    if (animated && effect.holdCount <= 1)
        Problem(Severity::Warning, file, effectKeyLine, section, "Effect",
                "the hold count is " + std::to_string(effect.holdCount) +
                    ": the frame counter never meets it, so the frames never advance (2 "
                    "shows each frame for one pass)");
    if (effect.step == 0)
        Problem(Severity::Warning, file, effectKeyLine, section, "Effect",
                "the step is 0: the sprite never moves, and never wanders off to the next "
                "effect");
    else if (effect.step < 0)
        Problem(Severity::Warning, file, effectKeyLine, section, "Effect",
                "the step is " + std::to_string(effect.step) +
                    ": a negative step makes every edge push the sprite further out");
    CheckReach(effect, section, effectKeyLine);
    return true;
}

// Returns the number as the saver reads it, not limited to the slots: it may be below 1 or above
// 39. CheckListing and CheckFrameKeys quote it in their messages, while the count of frames really
// loaded is kept in effect.frameCount.
int Checker::CheckItems(const ProfileView& seq, const EffectReport& effect, bool hasEffectLine) {
    const std::string& file = sequenceShown_;
    const std::string& section = effect.section;
    const Text itemsValue =
        ReadProfile(MakeText(section.c_str()), MakeText("Items"), sequencePath_);
    bool itemsGiven = false;
    const int items = Number(seq, file, section, "Items", Str(itemsValue), "Items", itemsGiven);
    const int itemsLine = seq.KeyLine(section, "Items");
    // A missing Items= has no line, so the finding points to the section header instead.
    if (items < 1)
        Problem(Severity::Error, file, itemsLine ? itemsLine : effect.line, section, "Items",
                std::string(itemsGiven ? "Items is " + std::to_string(items)
                                       : "[" + section + "] has no Items=") +
                    ", so the saver loads no frames for this effect and shows nothing new");
    if (items > MaxFrames)
        Problem(Severity::Warning, file, itemsLine, section, "Items",
                "Items=" + std::to_string(items) +
                    ": the saver has 39 frame slots and loads only frames 01 to 39");
    const Text mode = MakeText(effect.mode.c_str());
    // Held back when there is no Effect= line, because that error already says that the sprite
    // stands still on frame 1.
    if (items > 1 && !CyclesFrames(mode) && !PlaysBursts(mode) && hasEffectLine)
        Problem(Severity::Warning, file, seq.KeyLine(section, "Effect"), section, "Effect",
                "mode " + Quoted(effect.mode) + " shows only frame 1, but [" + section +
                    "] lists " + std::to_string(items) +
                    " frames: use a mode beginning with S to cycle them, or Random for bursts");
    return items;
}

// One frame: the name as the loader reads it, the file it opens, and what
// the saver makes of it.
void Checker::CheckFrameFile(const ProfileView& seq, const std::string& section,
                             const Text& frameDir, FrameReport& frame) {
    const std::string& file = sequenceShown_;
    bool failed = false;
    const Text name =
        ReadProfile(MakeText(section.c_str()), MakeText(frame.key.c_str()), sequencePath_, failed);
    frame.name = Str(name);
    frame.line = seq.KeyLine(section, frame.key);
    if (failed) {
        frame.status = FrameReport::Status::NotListed;
        frame.reason = "not listed";
        return;
    }
    if (!StaysInFolder(name)) {
        frame.status = FrameReport::Status::Refused;
        frame.reason = "the name leaves the sequence folder, and the saver refuses it";
        Problem(Severity::Error, file, frame.line, section, frame.key,
                frame.key + "=" + frame.name +
                    " leaves the sequence folder (a drive or a "
                    ".. component): the saver refuses it");
        return;
    }
    const Text path = Join(Join(HomeDir, frameDir), name);
    const platform::HostRead read = platform::ReadHostPath(path.Chars);
    const std::string& host = read.path;
    frame.file = Shown(host);
    if (!read.refusal.empty()) {
        frame.status = FrameReport::Status::Refused;
        frame.file = Shown(read.refusedPath);
        frame.reason = read.refusal;
        Problem(Severity::Error, file, frame.line, section, frame.key,
                frame.key + "=" + frame.name + " is refused: " + frame.reason +
                    "; the saver loads nothing for it");
        return;
    }
    // A file the saver's load just read is a file.
    if (!platform::HeldFileBytes(host) && !IsFile(host)) {
        frame.status = FrameReport::Status::Missing;
        frame.reason = platform::PathExists(host) ? "it is not a file" : "no such file";
        Problem(Severity::Error, file, frame.line, section, frame.key,
                "frame file " + frame.file + " " +
                    (platform::PathExists(host) ? "is not a file" : "does not exist") +
                    CutNote(seq, frame, path) +
                    (LooksLikeComment(frame.name) ? " (the name ends in what looks like a "
                                                    "comment)"
                                                  : ""));
        return;
    }
    frame.caseBlind = CaseBlind(path, host);
    const FrameFileFacts facts = DescribeFrameFile(host);
    frame.format = facts.description;
    frame.depth = facts.depth;
    frame.paletteEntries = facts.tableEntries;
    NoteFrameSize(facts, frame);
    if (frame.status == FrameReport::Status::Unreadable) {
        {
            FreshPlatform();
            const ProbeWindow probe;
            frame.reason = FrameRefusal(host, facts, frame.file, probe.Handle());
        }
        // Loaded now, though not when the effect was: the file changed.
        if (frame.reason.empty()) frame.reason = LoaderRefusal(facts, frame.file);
        Problem(Severity::Error, file, frame.line, section, frame.key,
                "frame file " + frame.file + " cannot be read: " + frame.reason);
    }
    if (frame.status == FrameReport::Status::Found && !ReadsAsMeant(host, facts))
        Problem(Severity::Warning, file, frame.line, section, frame.key,
                "frame file " + frame.file +
                    " shows other pixels than its header describes: the saver takes the "
                    "pixels from right after a full colour table of 2^depth entries (or "
                    "after a short table only when bfOffBits points right behind it), "
                    "where this file's bfOffBits says byte " +
                    std::to_string(facts.bitsAt) + "; write it with a full colour table");
    if (frame.caseBlind)
        Problem(Severity::Warning, file, frame.line, section, frame.key,
                frame.key + "=" + frame.name + " finds " + frame.file +
                    " only because names are looked up without regard to case; write the "
                    "name as the disk has it");
}

// Frames not listed, and an effect none of whose frames loads.
void Checker::CheckListing(const ProfileView& seq, const EffectReport& effect, int items) {
    const std::string& section = effect.section;
    const auto unlisted = std::count_if(
        effect.frames.begin(), effect.frames.end(),
        [](const FrameReport& f) { return f.status == FrameReport::Status::NotListed; });
    if (unlisted > 0)
        Problem(Severity::Warning, sequenceShown_, seq.KeyLine(section, "Items"), section, "Items",
                "Items=" + std::to_string(items) + " but only " +
                    std::to_string(effect.frameCount - unlisted) + " of frames 01 to " +
                    Str(TwoDigits(static_cast<uint16_t>(effect.frameCount))) +
                    " are listed: the saver leaves " +
                    (unlisted == 1 ? std::string("1 slot") : std::to_string(unlisted) + " slots") +
                    " empty, and the animation skips them");
    const bool anyShown = std::any_of(effect.frames.begin(), effect.frames.end(), [](auto& f) {
        return f.status == FrameReport::Status::Found;
    });
    if (effect.frameCount >= 1 && !anyShown)
        Problem(Severity::Error, sequenceShown_, effect.line, section, "",
                "no frame of [" + section + "] loads, so this effect shows nothing");
}

// A step that keeps the sprite off the screen for good: it bounces between
// the limits of its 16-bit place and is never drawn inside.
void Checker::CheckReach(const EffectReport& effect, const std::string& section, int line) {
    // A step of 0 leaves the sprite at its centred start, so there is nothing to follow.
    if (effect.step == 0 || effect.frames.empty()) return;
    const int width = effect.frames[0].width;
    const int height = effect.frames[0].height;
    const int screenW = report_.screenWidth;
    const int screenH = report_.screenHeight;
    // Both axes start from the centred place, narrowed to 16 bits: on a screen 640 wide, a frame
    // 100 wide starts at 270. Each axis is followed by itself, and being out of sight on one is
    // enough for the sprite not to be seen.
    const bool across =
        AxisEverOnScreen(Narrow16((screenW - width) / 2), width, screenW, effect.step);
    const bool upDown =
        AxisEverOnScreen(Narrow16((screenH - height) / 2), height, screenH, effect.step);
    if (across && upDown) return;
    Problem(Severity::Error, sequenceShown_, line, section, "Effect",
            "the step is " + std::to_string(effect.step) + ": on a " + std::to_string(screenW) +
                "x" + std::to_string(screenH) + " screen the sprite bounces " +
                (upDown ? "left and right" : "up and down") +
                " at the limits of its place and is never drawn on the screen, so this effect "
                "shows nothing (a step smaller than the screen keeps it in sight)");
}

void Checker::CheckFrames(const EffectReport& effect, const std::string& section) {
    const FrameReport* first = nullptr;
    for (const FrameReport& frame : effect.frames)
        if (frame.key == "01" && frame.status == FrameReport::Status::Found) first = &frame;
    for (const FrameReport& frame : effect.frames) {
        if (frame.status != FrameReport::Status::Found) continue;
        const std::string where = "frame " + frame.file;
        if (first && &frame != first &&
            (frame.width != first->width || frame.height != first->height))
            Problem(Severity::Warning, sequenceShown_, frame.line, section, frame.key,
                    where + " is " + std::to_string(frame.width) + "x" +
                        std::to_string(frame.height) + ", frame 01 is " +
                        std::to_string(first->width) + "x" + std::to_string(first->height) +
                        ": the bounces measure frame 01, and a smaller frame leaves the edges of "
                        "a larger one on the screen");
        if (frame.width > report_.screenWidth || frame.height > report_.screenHeight)
            Problem(Severity::Warning, sequenceShown_, frame.line, section, frame.key,
                    where + " (" + std::to_string(frame.width) + "x" +
                        std::to_string(frame.height) + ") is larger than the screen (" +
                        std::to_string(report_.screenWidth) + "x" +
                        std::to_string(report_.screenHeight) + "): it cannot bounce inside it");
        const Margins& m = frame.margins;
        if (m.allBlack) {
            Problem(Severity::Warning, sequenceShown_, frame.line, section, frame.key,
                    where + " is black all over: on the black screen it shows nothing");
            continue;
        }
        if (effect.step <= 0) continue;
        const int across = SideMarginFor(effect.step);
        const int upDown = TopMarginFor(effect.step);
        std::string thin;
        auto side = [&](const char* name, int have, int need) {
            if (have >= need) return;
            thin += std::string(thin.empty() ? "" : ", ") + name + " " + std::to_string(have) +
                    " (needs " + std::to_string(need) + ")";
        };
        side("left", m.left, across);
        side("right", m.right, across);
        side("top", m.top, upDown);
        side("bottom", m.bottom, upDown);
        if (!thin.empty())
            Problem(Severity::Warning, sequenceShown_, frame.line, section, frame.key,
                    where + " has too thin a black margin for step " + std::to_string(effect.step) +
                        ": " + thin +
                        " pixels: the saver never erases, and a thinner margin leaves a strip of "
                        "the sprite behind (coming back in from a side it moves three steps a "
                        "pass)");
    }
}

// A key is judged by frames, the count the saver really loaded, while itemsValue serves only the
// wording. With Items=50 the limit is the slots, so the text names those and not Items, which
// would seem to allow 40=.
void Checker::CheckFrameKeys(const ProfileView& seq, const std::string& section, int frames,
                             int itemsValue) {
    using platform::profile::NamesEqual;
    const std::string past = itemsValue > MaxFrames ? std::string("the 39 frame slots")
                                                    : "Items=" + std::to_string(itemsValue);
    for (const auto& entry : seq.Entries(section)) {
        if (NamesEqual(entry.key, "Effect") || NamesEqual(entry.key, "Items")) continue;
        const std::string unread = UnreadListKey(entry, frames, "frames", past,
                                                 "in an effect (Effect, Items, 01, 02, ...)");
        if (!unread.empty())
            Problem(Severity::Warning, sequenceShown_, entry.line, section, entry.key, unread);
    }
}

}  // namespace

// Works the saver's random choice backwards: from the wanted effect k of n to the draw that picks
// it, and from there to the seed one step earlier. With a single effect, or k below 2, the draw is
// 0.
unsigned long SeedForEffect(int k, int n) {
    if (n <= 1 || k <= 1) {
        // r = 0 gives effect 1: the seed whose next step is 0.
        k = 1;
    }
    // The draw that the loader makes: the seed after one step. Wanted is
    // the smallest seed value T with round(T / 2^32 * n) = k - 1.
    const uint64_t wanted =
        n <= 1 ? 0
               : (static_cast<uint64_t>(k - 1) * 4294967296ull + static_cast<uint64_t>(n) - 1) /
                     static_cast<uint64_t>(n);
    // The loader steps its seed once before using it, so the seed handed over has to be the one
    // before the wanted draw.
    return PreviousRandomSeed(static_cast<uint32_t>(wanted));
}

Report CheckHome(const CheckOptions& options) {
    Report report;
    report.home = options.home;
    Checker(options, report).Run();
    CheckPackSize(report);
    return report;
}

}  // namespace check
