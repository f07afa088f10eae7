// tovik-record: the real saver on the headless backend, deterministic, for
// tests, pictures and sequence authors.
#include <windows.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>

#include "platform/kernel/folder_layers.h"
#include "platform/kernel/kernel.h"
#include "platform/kernel/launch_options.h"
#include "platform/kernel/startup.h"
#include "platform/kernel/utf8_paths.h"
#include "platform/leftovers/leftovers.h"
#include "platform/headless/headless.h"
#include "anim/state/sequence_state.h"
#include "seqdata/data_layout.h"
#include "seqdata/settings.h"
#include "seqdata/text.h"
#include "tools/exit_codes.h"
#include "tools/layers/tool_layers.h"
#include "tools/layers/usage_words.h"
#include "tools/layers/utf8_arguments.h"
#include "tools/record/gif_recording.h"
#include "tools/record/record_options.h"
#include "tools/record/trace_columns.h"

namespace {

// The padding makes names sort in the order of the passes: pass 25 becomes pass-000025.png.
std::string PngName(const std::string& out, long pass) {
    char name[32];
    std::snprintf(name, sizeof name, "pass-%06ld.png", pass);
    return platform::Utf8OfPath(platform::PathOfUtf8(out) / name);
}

// Prints the settings file and the sequence file the saver will read, each
// with the folder it came from; false when there is no settings file to
// name the sequence.
bool SayWhereFilesCameFrom(const platform::FolderLayers& layers) {
    const Text home = HomeDirectory(platform::ThisTask());
    const Text settings = Join(home, SettingsFilePath);
    char current[256];
    // n is 0 when the settings name no current sequence. There is then no sequence line to print,
    // and the result depends only on whether the settings file exists.
    const DWORD n = GetPrivateProfileString(SettingsSection, CurrentKey, "", current,
                                            sizeof current, settings.Chars);
    const auto say = [&layers](const char* what, const std::string& host) {
        const std::string layer = toollayers::LayerName(layers, host);
        // A missing file is marked (none) whichever folder it would lie in; an existing one gets
        // no mark when LayerName has no layer to tell.
        const std::string from = !std::filesystem::exists(host) ? " (none)"
                                 : layer.empty()                ? ""
                                                                : " (" + layer + ")";
        std::printf("%-9s %s%s\n", what, host.c_str(), from.c_str());
    };
    say("settings", platform::HostPath(settings.Chars));
    if (n == 0) return std::filesystem::exists(platform::HostPath(settings.Chars));
    say("sequence", platform::HostPath(Join(Join(Join(home, SequenceFolderPath), MakeText(current)),
                                            SequenceExtension)
                                           .Chars));
    return true;
}

}  // namespace

// Checks the command line and opens the trace before it touches the headless backend, then sets
// the screen, clock and folders, runs the saver with a callback that records after finished
// passes, and at the end closes the outputs and checks for leftovers.
int main(int argc, char** argv) {
    // Has to live until main returns, since argv points into its strings from here on.
    toollayers::Utf8Arguments arguments(argc, argv);
    argc = arguments.Count();
    argv = arguments.Values();
    RecordOptions options;
    std::string error;
    if (!ParseRecordOptions(argc, argv, options, error)) {
        std::fprintf(stderr, "tovik-record: %s\n\n%s", error.c_str(),
                     toollayers::UsageForHost(RecordUsage()).c_str());
        return tool_exit::WrongCommandLine;
    }
    if (options.help) {
        std::fputs(toollayers::UsageForHost(RecordUsage()).c_str(), stdout);
        return 0;
    }
    if (options.home.empty()) options.home = toollayers::InstalledHome();
    std::error_code ec;
    // Made absolute once, because the module path and the folder layers below are both built from
    // it.
    auto home = std::filesystem::absolute(platform::PathOfUtf8(options.home), ec);
    if (ec || !std::filesystem::is_directory(home)) {
        std::fprintf(stderr, "tovik-record: --home %s is not a folder\n", options.home.c_str());
        return tool_exit::WrongCommandLine;
    }

    if (!options.out.empty()) {
        std::filesystem::create_directories(platform::PathOfUtf8(options.out), ec);
        if (ec) {
            std::fprintf(stderr, "tovik-record: cannot make --out %s: %s\n", options.out.c_str(),
                         ec.message().c_str());
            return tool_exit::WrongCommandLine;
        }
    }
    std::ofstream trace;
    if (!options.trace.empty()) {
        // Binary mode keeps each line end a single newline on Windows too, so traces can be
        // compared between hosts.
        trace.open(platform::PathOfUtf8(options.trace), std::ios::binary | std::ios::trunc);
        if (!trace) {
            std::fprintf(stderr, "tovik-record: cannot write --trace %s\n", options.trace.c_str());
            return tool_exit::WrongCommandLine;
        }
        trace << TraceHeader() << '\n';
    }

    headless::Reset();
    // Puts the program in home as far as the run can tell, with the same file name that LayersOver
    // uses.
    headless::SetModulePath(platform::Utf8OfPath(home / "tovik"));
    headless::SetScreenSize(options.width, options.height);
    // The seed is the value the virtual clock starts from, so recording times mean something only
    // as differences.
    headless::SetTicks(static_cast<DWORD>(options.seed));
    // The saver's folders as the saver itself has them: the user's own
    // folder over home, unless --no-user.
    const platform::FolderLayers layers =
        toollayers::LayersOver(platform::Utf8OfPath(home), options.user);
    // Set before the lookup below and before the run, so that the files printed and the files read
    // go through the same folders.
    platform::SetFolderLayers(layers);
    if (!options.sequence.empty()) {
        platform::LaunchOptions launch;
        launch.sequence = options.sequence;
        platform::SetLaunchOptions(launch);
    }
    if (!SayWhereFilesCameFrom(layers))
        std::fprintf(stderr,
                     "tovik-record: warning: %s has no tovik.ini; the saver shows nothing\n",
                     platform::Utf8OfPath(home).c_str());
    GifRecording gif;
    if (!options.gif.empty() && !gif.Open(options.gif, options.width, options.height, error)) {
        std::fprintf(stderr, "tovik-record: %s\n", error.c_str());
        return tool_exit::WrongCommandLine;
    }
    bool gifFailed = false;
    DWORD lastPicture = 0;
    // Stays 0 until a second picture has been taken, which the choice of the last delay relies on.
    DWORD lastInterval = 0;
    bool pngFailed = false;
    // Each pump of the animation loop starts a pass: what it finds is the
    // state that the pass before it left.
    int code = headless::RunProgram("/s", [&](long pump) {
        // At pump 1 finished is 0: no pass has ended yet and nothing is recorded. At pump 11 the
        // screen and Seq hold what pass 10 left.
        long finished = pump - 1;
        if (finished >= 1) {
            if (trace.is_open()) WriteTraceRow(trace, finished);
            // With pngEvery at 10, passes 10, 20, 30 and so on are saved. A failure is only noted,
            // so the run goes on and the message appears once at the end.
            if (options.pngEvery > 0 && finished % options.pngEvery == 0 &&
                !headless::SavePng(PngName(options.out, finished)))
                pngFailed = true;
            if (!options.gif.empty() && finished % options.gifEvery == 0) {
                // Measured before lastPicture moves on: pictures at ticks 1000 and 1100 give 100.
                // The first picture has none before it and is left out.
                if (gif.Pictures() > 0) lastInterval = headless::Ticks() - lastPicture;
                lastPicture = headless::Ticks();
                if (!gif.Add(headless::Screen(), lastPicture)) gifFailed = true;
            }
        }
        // The key press ends the run the way a user would. It comes after the recording above, so
        // the last requested pass is still in the trace and the pictures.
        if (finished == options.passes) headless::PressKey();
    });

    if (!options.out.empty() &&
        !headless::SavePng(platform::Utf8OfPath(platform::PathOfUtf8(options.out) / "final.png")))
        pngFailed = true;
    if (trace.is_open()) {
        // Closing flushes what is still buffered, so the test after it also sees a write that
        // fails only now.
        trace.close();
        if (!trace)
            std::fprintf(stderr, "tovik-record: writing %s failed\n", options.trace.c_str());
    }
    if (!options.gif.empty()) {
        // The last picture stays as long as the one before it, or for the
        // sequence's Speed over the passes between pictures.
        const DWORD last =
            lastInterval > 0 ? lastInterval
                             : static_cast<DWORD>(std::max<long>(Seq.Delay, 0) * options.gifEvery);
        // Close stands first so that the file is ended even when an earlier picture failed. With a
        // single picture, a Delay of 50 and a gifEvery of 2, last is 100 ms; a negative Delay
        // counts as 0.
        if (!gif.Close(last, error) || gifFailed)
            std::fprintf(stderr, "tovik-record: writing --gif %s failed\n", options.gif.c_str());
    }
    if (pngFailed) std::fprintf(stderr, "tovik-record: some PNG files could not be written\n");
    // Leftovers take the place of the saver's own exit code, so a run that otherwise ended well
    // still fails a test.
    return platform::ReportLeftovers("tovik-record") ? code : tool_exit::LeftBehind;
}
