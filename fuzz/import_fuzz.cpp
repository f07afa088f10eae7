// tovik-import on any art an author brings. The input's first bytes choose
// what the art is and the command line it is imported with:
//   0: the art: low two bits 0 a GIF, 1 a sprite sheet, 2 a folder of
//      frames, 3 a desktop pet's animations file; bit 2 the frames are drawn
//      (below) rather than taken as the files' bytes (for a GIF: the GIF is
//      given twice, two animations; for a pet: its sheet is drawn, and its
//      animations are made of it, else the file is an XML declaration and
//      <animations> followed by the art's bytes); bits 4-5 --mode (spin,
//      random, still, spin)
//   1: --step 1 + (b % 4) (a larger step only makes wider margins, each
//      pixel of which every frame is written, read and checked with, so
//      slower runs)
//   2: --grid 1 + (b & 7) x 1 + (b >> 3 & 7), for a sheet, or with bit 7 for
//      any art
//   3: --max-frames b % 40 (0: none)
//   4: --delay 1 + 4b (255: 32767)
//   5: bit 0 --use, bit 1 --replace, bit 2 a sequence of the same name is
//      there already, bit 3 --name Index (whose effects are numbered), bit 4
//      --keep-blank; with --grid bit 5 --spacing 1, bit 6 --row 1, bit 7
//      --cells 1,2,1
// and the rest is the art: the GIF file, the sheet, or the frame files
// art/f01.png, art/f02.png ... each after the marker TOVIKFRM. A drawn frame
// is a PNG of (1 + p0 % 48) x (1 + p1 % 48) pixels, from p2 on: with p2's
// bit 7 three bytes a pixel, else an index into a table of 1 + p2 % 16
// colours of three bytes each, then an index a byte; the bytes are read
// again from the start of the pixels when they run out.
//
// Whatever the art, the import ends with a code of 0, 1, 2, 4 or 5, never
// leaves a file open or a platform object behind, and keeps its promise on
// writing: with 2 the home is byte for byte as it was (nothing written,
// nothing half-written, an older sequence untouched), and with 0, 1, 4
// (the checker found errors in what it wrote) or 5 (--use could not set
// Current=) the sequence and its frames are in place.
#include <dirent.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "fuzz/fuzz_target.h"
#include "platform/backend/surface.h"
#include "platform/headless/headless.h"
#include "tools/import/import_options.h"
#include "tools/import/import_run.h"

namespace {

namespace fs = std::filesystem;

constexpr std::string_view kMarker = "TOVIKFRM";
constexpr size_t kChoices = 6;

std::uint8_t Byte(std::string_view bytes, size_t at) {
    return at < bytes.size() ? static_cast<std::uint8_t>(bytes[at]) : 0;
}

// A PNG file drawn from bytes, as described above.
void DrawPng(const std::string& path, std::string_view bytes) {
    platform::Surface surface;
    surface.Resize(1 + Byte(bytes, 0) % 48, 1 + Byte(bytes, 1) % 48);
    const std::uint8_t kind = Byte(bytes, 2);
    const bool direct = (kind & 0x80) != 0;
    const size_t colours = direct ? 0 : 1 + kind % 16;
    const std::string_view table = bytes.substr(std::min(bytes.size(), size_t{3}));
    const std::string_view pixels = table.substr(std::min(table.size(), 3 * colours));
    auto colour = [](std::string_view from, size_t at) {
        return std::uint32_t{Byte(from, at)} << 16 | std::uint32_t{Byte(from, at + 1)} << 8 |
               Byte(from, at + 2);
    };
    size_t next = 0;
    for (int y = 0; y < surface.height; ++y)
        for (int x = 0; x < surface.width; ++x) {
            if (pixels.empty()) break;
            if (direct) {
                surface.Row(y)[x] = colour(pixels, next % pixels.size());
                next += 3;
            } else {
                surface.Row(y)[x] =
                    colour(table, 3 * (Byte(pixels, next % pixels.size()) % colours));
                next += 1;
            }
        }
    if (!headless::SavePng(surface, path)) tovik_fuzz::Fail("cannot write " + path);
}

std::string Base64(const std::string& bytes) {
    static const char digits[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
    std::string out;
    for (size_t i = 0; i < bytes.size(); i += 3) {
        std::uint32_t n = static_cast<std::uint8_t>(bytes[i]) << 16;
        if (i + 1 < bytes.size()) n |= static_cast<std::uint8_t>(bytes[i + 1]) << 8;
        if (i + 2 < bytes.size()) n |= static_cast<std::uint8_t>(bytes[i + 2]);
        out += digits[n >> 18 & 63];
        out += digits[n >> 12 & 63];
        out += i + 1 < bytes.size() ? digits[n >> 6 & 63] : '=';
        out += i + 2 < bytes.size() ? digits[n & 63] : '=';
    }
    return out;
}

// A pet's animations file: with drawn, a sheet drawn from the art's bytes,
// cut into the grid's tiles, and two animations whose frames, movements and
// intervals come from the art's first bytes; else a file that starts as one
// and goes on as the art's bytes.
std::string WritePet(std::string_view art, bool drawn, std::uint8_t grid);

// The art file name (inside the memory folder), and its full path.
std::string WriteArt(const std::string& name, std::string_view bytes, bool drawn) {
    if (!drawn) return tovik_fuzz::WriteMemoryFile(name, bytes);
    const fs::path path = fs::path(tovik_fuzz::MemoryFolder()) / name;
    fs::create_directories(path.parent_path());
    DrawPng(path.string(), bytes);
    return path.string();
}

std::string WritePet(std::string_view art, bool drawn, std::uint8_t grid) {
    const std::string head = "<?xml version=\"1.0\" encoding=\"utf-8\"?>\n<animations>";
    if (!drawn) return tovik_fuzz::WriteMemoryFile("in/art.xml", head + std::string(art));
    const fs::path sheet = fs::path(tovik_fuzz::MemoryFolder()) / "in/sheet.png";
    fs::create_directories(sheet.parent_path());
    DrawPng(sheet.string(), art);
    std::ifstream in(sheet, std::ios::binary);
    const std::string png((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    const int columns = 1 + (grid & 7), rows = 1 + (grid >> 3 & 7);
    std::string xml = head + "<image><tilesx>" + std::to_string(columns) + "</tilesx><tilesy>" +
                      std::to_string(rows) + "</tilesy><png><![CDATA[" + Base64(png) +
                      "]]></png><transparency>Magenta</transparency></image><animations>";
    for (int a = 0; a < 2; ++a) {
        const std::uint8_t b = Byte(art, static_cast<size_t>(a));
        xml += "<animation id=\"" + std::to_string(a + 1) + "\"><name>a" + std::to_string(a) +
               "</name><start><x>" + std::to_string(b % 5 - 2) + "</x><y>" +
               std::to_string(b / 5 % 3) + "</y><interval>" + std::to_string(10 + b) +
               "</interval></start><end><x>0</x><y>0</y><interval>" + std::to_string(10 + 3 * b) +
               "</interval></end><sequence repeat=\"3\">";
        for (int f = 0; f <= b % 4; ++f)
            xml += "<frame>" + std::to_string((b + f) % (columns * rows)) + "</frame>";
        xml += "</sequence></animation>";
    }
    return tovik_fuzz::WriteMemoryFile("in/art.xml", xml + "</animations></animations>");
}

// Every file and folder under root with its bytes ("/" for a folder).
std::map<std::string, std::string> Tree(const fs::path& root) {
    std::map<std::string, std::string> tree;
    std::error_code error;
    for (auto it = fs::recursive_directory_iterator(root, error);
         it != fs::recursive_directory_iterator(); it.increment(error)) {
        const std::string name = fs::relative(it->path(), root).string();
        if (it->is_directory(error)) {
            tree[name] = "/";
        } else {
            std::ifstream in(it->path(), std::ios::binary);
            tree[name].assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
        }
    }
    return tree;
}

int OpenFiles() {
    int count = 0;
    if (DIR* fds = opendir("/proc/self/fd")) {
        while (readdir(fds) != nullptr) ++count;
        closedir(fds);
    }
    return count;
}

struct Said {
    char* text = nullptr;
    size_t size = 0;
    std::FILE* stream = nullptr;
    Said() : stream(open_memstream(&text, &size)) {}
    ~Said() {
        if (stream) std::fclose(stream);
        std::free(text);
    }
    std::string Text() {
        std::fflush(stream);
        return std::string(text, size);
    }
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string_view input(reinterpret_cast<const char*>(data), size);
    const std::string_view art = input.substr(std::min(size, kChoices));
    const std::uint8_t kind = Byte(input, 0), grid = Byte(input, 2), flags = Byte(input, 5);
    const bool drawn = (kind & 4) != 0;

    tovik_fuzz::StartRun();
    tovik_fuzz::ClearMemoryFolder();
    const std::string& root = tovik_fuzz::MemoryFolder();
    const std::string home = root + "/home";
    fs::create_directories(home);

    std::vector<std::string> words = {"tovik-import", "--home", home, "--no-user"};
    std::string file;
    switch (kind & 3) {
        case 0:
            file = WriteArt("in/art.gif", art, false);
            break;
        case 1:
            file = WriteArt("in/art.png", art, drawn);
            break;
        case 3:
            file = WritePet(art, drawn, grid);
            break;
        default: {
            file = root + "/in/art";
            fs::create_directories(file);
            std::string_view rest = art;
            for (int frame = 1; rest.substr(0, kMarker.size()) == kMarker; ++frame) {
                rest.remove_prefix(kMarker.size());
                const size_t next = rest.find(kMarker);
                char frameName[32];
                std::snprintf(frameName, sizeof frameName, "in/art/f%02d.png", frame);
                WriteArt(frameName, rest.substr(0, next), drawn);
                rest.remove_prefix(next == rest.npos ? rest.size() : next);
            }
            break;
        }
    }
    static const char* const kModes[] = {"spin", "random", "still", "spin"};
    words.insert(words.end(), {"--mode", kModes[kind >> 4 & 3]});
    words.insert(words.end(), {"--step", std::to_string(1 + Byte(input, 1) % 4)});
    if ((kind & 3) == 1 || (grid & 0x80) != 0) {
        words.insert(words.end(), {"--grid", std::to_string(1 + (grid & 7)) + "x" +
                                                 std::to_string(1 + (grid >> 3 & 7))});
        if (flags & 0x20) words.insert(words.end(), {"--spacing", "1"});
        if (flags & 0x40) words.insert(words.end(), {"--row", "1"});
        if (flags & 0x80) words.insert(words.end(), {"--cells", "1,2,1"});
    }
    if (flags & 0x10) words.push_back("--keep-blank");
    if (Byte(input, 3) % 40 != 0)
        words.insert(words.end(), {"--max-frames", std::to_string(Byte(input, 3) % 40)});
    const std::uint8_t delay = Byte(input, 4);
    words.insert(words.end(), {"--delay", std::to_string(delay == 255 ? 32767 : 1 + 4 * delay)});
    if (flags & 1) words.push_back("--use");
    if (flags & 2) words.push_back("--replace");
    const std::string name = (flags & 8) ? "Index" : "art";
    if (flags & 8) words.insert(words.end(), {"--name", name});
    if (flags & 4) {
        tovik_fuzz::WriteMemoryFile("home/Tovik/" + name + ".seq", "[Index]\r\nItems=0\r\n");
        tovik_fuzz::WriteMemoryFile(
            "home/Tovik/" + (flags & 8 ? std::string("index") : name) + "/old.bmp",
            "an older frame");
    }
    words.push_back(file);
    if ((kind & 3) == 0 && drawn) words.push_back(file);

    std::string commandLine;
    for (const std::string& word : words) commandLine += " " + word;
    std::vector<char*> argv;
    for (std::string& word : words) argv.push_back(word.data());
    importer::ImportOptions options;
    std::string error;
    if (!importer::ParseImportOptions(static_cast<int>(argv.size()), argv.data(), options, error))
        tovik_fuzz::Fail("the command line" + commandLine + " is refused: " + error);
    // A smaller screen than tovik-check's default, as the other targets use,
    // yet larger than any step: clearing it costs little, and no step is
    // refused for leaving it.
    options.checkWidth = 320;
    options.checkHeight = 240;
    // Art of a MiB decoded, not a GiB: a small GIF may claim a large canvas
    // of many frames, and each such input would take seconds, not
    // milliseconds. Past a MiB the refusal is the same.
    options.mostArtBytes = std::uint64_t{1} << 20;

    const std::map<std::string, std::string> before = Tree(home);
    const int open = OpenFiles();
    int code = 0;
    std::string out, err;
    {
        Said said, complained;
        code = importer::RunImport(options, said.stream, complained.stream);
        out = said.Text();
        err = complained.Text();
    }
    auto fail = [&](const std::string& what) {
        tovik_fuzz::Fail(what + "\ncommand line:" + commandLine + "\nexit code " +
                         std::to_string(code) + "\nstdout:\n" + out + "stderr:\n" + err);
    };
    if (code < 0 || code > 5 || code == 3) fail("an exit code the tool does not have");
    if (OpenFiles() != open) fail("files left open");
    const std::map<std::string, std::string> after = Tree(home);
    for (const auto& [entry, bytes] : after)
        if (entry.find(".import-") != std::string::npos) fail(entry + ": a temporary left behind");
    if (code == importer::CannotTake) {
        if (after != before) fail("refused, yet the home changed");
        if (err.empty()) fail("refused without a word on stderr");
    } else {
        const std::string folder = name == "Index" ? "index" : name;
        if (!after.count("Tovik/" + name + ".seq") || after.count("Tovik/" + folder) == 0)
            fail("made, yet the sequence is not there");
        if (after.count("Tovik/" + folder + "/old.bmp")) fail("the older sequence's frames stay");
        if (out.find("try it: ") == std::string::npos) fail("made, yet it says nothing of it");
        // --max-frames N promises one effect for each animation.
        const size_t several = out.find(" animations, ");
        const std::string promised =
            several == std::string::npos
                ? ", 1 effect, "
                : ", " +
                      out.substr(out.rfind(' ', several - 1) + 1,
                                 several - out.rfind(' ', several - 1) - 1) +
                      " effects, ";
        if (Byte(input, 3) % 40 != 0 && out.find(promised) == std::string::npos)
            fail("--max-frames made more effects than animations");
    }
    tovik_fuzz::ExpectNothingLeft("import");
    return 0;
}
