// tovik-demo-art OUTDIR: draws the demo sprites and writes OUTDIR/tovik.ini,
// OUTDIR/tovik/demo.seq and the frame bitmaps under OUTDIR/tovik/.
// tovik-demo-art --icon FILE: writes the program's icon, the coin's first
// frame, to FILE (platform/win32/tovik.ico). The output depends on nothing
// but this code, so every run writes the same bytes.
#include <cstdio>
#include <exception>
#include <filesystem>
#include <stdexcept>
#include <string>
#include <system_error>
#include <vector>

#include "bmp_writer.h"
#include "seqdata/data_layout.h"
#include "icon.h"
#include "settings_files.h"
#include "sprite.h"

namespace fs = std::filesystem;
using namespace demo_art;

namespace {

constexpr int kSpeed = 30;
constexpr int kMaxFrames = 39;

std::vector<std::uint8_t> bytes_of(const std::string& text) {
    return {text.begin(), text.end()};
}

// The saver draws each frame a step away from the last without erasing, and
// a sprite coming back in from a side moves three steps a pass: a frame must
// be black for at least three steps all round, or it leaves a strip behind.
void check_margin(const Effect& effect) {
    if (effect.frames.empty() || effect.frames.size() > kMaxFrames) {
        throw std::logic_error(effect.name + " has " + std::to_string(effect.frames.size()) +
                               " frames, not 1 to " + std::to_string(kMaxFrames));
    }
    for (std::size_t i = 0; i < effect.frames.size(); ++i) {
        const Bitmap& frame = effect.frames[i];
        if (frame.width != effect.frames[0].width || frame.height != effect.frames[0].height) {
            throw std::logic_error(frame_name(effect, static_cast<int>(i)) +
                                   " differs in size from the first frame");
        }
        for (int y = 0; y < frame.height; ++y) {
            for (int x = 0; x < frame.width; ++x) {
                const int margin = SideMarginFor(effect.step);
                const bool edge = x < margin || y < margin || x >= frame.width - margin ||
                                  y >= frame.height - margin;
                if (edge && !(frame.colour_at(x, y) == Rgb8{})) {
                    throw std::logic_error(
                        frame_name(effect, static_cast<int>(i)) + " is not black at (" +
                        std::to_string(x) + ", " + std::to_string(y) + "), inside its " +
                        std::to_string(SideMarginFor(effect.step)) + "-pixel margin");
                }
            }
        }
    }
}

void write_all(const fs::path& out) {
    const std::vector<Effect> effects = {make_coin(),  make_ball(), make_star(), make_planet(),
                                         make_ghost(), make_orb(),  make_prism()};
    std::size_t files = 0;
    std::uintmax_t total = 0;
    for (const Effect& effect : effects) {
        check_margin(effect);
        const fs::path folder = out / SequenceFolderName / effect.folder;
        std::error_code error;
        fs::create_directories(folder, error);
        if (error)
            throw std::runtime_error("cannot create " + folder.string() + ": " + error.message());
        for (std::size_t i = 0; i < effect.frames.size(); ++i) {
            const fs::path file = folder / frame_file(effect, static_cast<int>(i));
            write_frame(file, effect.frames[i]);
            total += fs::file_size(file);
            ++files;
        }
        std::printf("%-7s %-7s hold %d step %d: %zu frame(s) of %dx%d, %d-bit\n",
                    effect.name.c_str(), effect.mode.c_str(), effect.hold, effect.step,
                    effect.frames.size(), effect.frames[0].width, effect.frames[0].height,
                    effect.frames[0].bits);
    }
    write_file(out / SequenceFolderName / (std::string("demo") + SequenceExtension),
               bytes_of(sequence_text(effects, kSpeed)));
    write_file(out / SettingsFileName, bytes_of(settings_text("demo")));
    std::printf("wrote %zu bitmaps (%ju bytes), tovik/demo.seq and tovik.ini under %s\n", files,
                total, out.string().c_str());
}

}  // namespace

int main(int argc, char** argv) {
    const bool icon = argc == 3 && std::string(argv[1]) == "--icon";
    if (argc != 2 && !icon) {
        std::fprintf(stderr,
                     "usage: tovik-demo-art OUTDIR\n"
                     "       tovik-demo-art --icon FILE\n"
                     "writes OUTDIR/tovik.ini, OUTDIR/tovik/demo.seq and the demo's frame "
                     "bitmaps under OUTDIR/tovik/, or the program's icon to FILE\n");
        return 2;
    }
    try {
        if (icon) {
            write_file(argv[2], encode_icon(make_coin().frames.at(0)));
            std::printf("wrote the icon %s\n", argv[2]);
        } else {
            write_all(argv[1]);
        }
    } catch (const std::exception& e) {
        std::fprintf(stderr, "tovik-demo-art: %s\n", e.what());
        return 1;
    }
    return 0;
}
