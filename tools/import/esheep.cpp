/*
 * Turns a desktop pet's XML file into animations the importer can use. The text is read whole and
 * parsed, the base64 sheet is decoded, its named transparent colour is made black, and the sheet
 * is cut into one flat list of cells. Each animation then copies the cells its frames number and
 * takes delays and a step from its start and end. Whatever has no counterpart in the saver is
 * gathered as text and reported through notes, while input that cannot be used at all throws
 * ArtError.
 */
#include "tools/import/esheep.h"

#include <algorithm>
#include <cstdlib>
#include <fstream>
#include <iterator>

#include "platform/kernel/ascii_case.h"
#include "platform/kernel/utf8_paths.h"
#include "tools/import/sheet_grid.h"
#include "tools/import/xml_tree.h"

namespace importer {

namespace {

// Far more than any pet's file (their sheets are a few hundred kilobytes).
constexpr std::uintmax_t LargestFile = std::uintmax_t{64} << 20;

std::string ReadText(const std::string& path) {
    std::ifstream in(platform::PathOfUtf8(path), std::ios::binary);
    if (!in) throw ArtError(path + ": cannot be opened");
    in.seekg(0, std::ios::end);
    // tellg gives -1 when it fails; max makes that 0, as the unsigned conversion would otherwise
    // turn it into an enormous size. The size is checked before the text is read into memory.
    const auto size = static_cast<std::uintmax_t>(std::max<std::streamoff>(in.tellg(), 0));
    if (size > LargestFile)
        throw ArtError(path + ": " + std::to_string(size >> 20) +
                       " MiB, more than the 64 MiB an animation file is read to");
    in.seekg(0);
    return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

std::string Trimmed(const std::string& text) {
    const size_t first = text.find_first_not_of(" \t\r\n");
    if (first == std::string::npos) return "";
    return text.substr(first, text.find_last_not_of(" \t\r\n") - first + 1);
}

// Gathers six bits a character and takes a byte off the top as soon as eight are waiting. "TW" is
// 19 and 22, so bits is 1238 with count 12; count drops to 4 and 1238 >> 4 gives 77, the first
// byte. Padding and line breaks are skipped wherever they stand, and bits left over at the end are
// dropped. False for a foreign character, when bytes may already be partly filled, or when nothing
// was decoded.
bool Base64(const std::string& text, std::vector<std::uint8_t>& bytes) {
    auto value = [](char c) -> int {
        if (c >= 'A' && c <= 'Z') return c - 'A';
        if (c >= 'a' && c <= 'z') return c - 'a' + 26;
        if (c >= '0' && c <= '9') return c - '0' + 52;
        if (c == '+') return 62;
        if (c == '/') return 63;
        return -1;
    };
    std::uint32_t bits = 0;
    int count = 0;
    for (char c : text) {
        if (c == '=' || c == ' ' || c == '\t' || c == '\r' || c == '\n') continue;
        const int v = value(c);
        if (v < 0) return false;
        bits = bits << 6 | static_cast<std::uint32_t>(v);
        count += 6;
        if (count >= 8) {
            count -= 8;
            bytes.push_back(static_cast<std::uint8_t>(bits >> count));
        }
    }
    return !bytes.empty();
}

// A whole number as written (an optional sign, digits); false for the
// expressions the format also allows ("random*10+100", "screenW").
bool Whole(const std::string& text, long& value) {
    // Nine characters at most keep the number below 1,000,000,000, which fits even a 32-bit long,
    // so strtol cannot overflow. On false, value is left as the caller set it.
    if (text.empty() || text.size() > 9) return false;
    const size_t digits = text[0] == '-' || text[0] == '+' ? 1 : 0;
    if (digits == text.size() || text.find_first_not_of("0123456789", digits) != std::string::npos)
        return false;
    value = std::strtol(text.c_str(), nullptr, 10);
    return true;
}

// The colour the sheet's <transparency> names, as 0xRRGGBB; false for one
// not known.
bool NamedColour(std::string name, std::uint32_t& colour) {
    // Lower case first, as both the table and the hex digits below are compared in lower case
    // only: "#FF8000" passes as "#ff8000" and gives 0xFF8000.
    name = platform::LowerAscii(name);
    static const std::pair<const char*, std::uint32_t> Known[] = {
        {"magenta", 0xFF00FF}, {"fuchsia", 0xFF00FF}, {"black", 0x000000}, {"white", 0xFFFFFF},
        {"red", 0xFF0000},     {"lime", 0x00FF00},    {"green", 0x008000}, {"blue", 0x0000FF},
        {"cyan", 0x00FFFF},    {"aqua", 0x00FFFF},    {"yellow", 0xFFFF00}};
    for (const auto& [known, value] : Known)
        if (name == known) {
            colour = value;
            return true;
        }
    if (name.size() == 7 && name[0] == '#' &&
        name.find_first_not_of("0123456789abcdef", 1) == std::string::npos) {
        colour = static_cast<std::uint32_t>(std::strtoul(name.c_str() + 1, nullptr, 16));
        return true;
    }
    return false;
}

// What a start or end element says of movement and time. A value written as an expression stays 0
// with its known flag false, so the flag tells it from a real 0.
struct Movement {
    long x = 0, y = 0, interval = 0;
    bool xKnown = true, yKnown = true, intervalKnown = false;
};

Movement MovementOf(const XmlElement* at) {
    Movement m;
    if (!at) return m;
    // A missing x or y is a known 0, that is, no movement; only text that is not a whole number
    // makes it unknown.
    m.xKnown = at->ChildText("x").empty() || Whole(at->ChildText("x"), m.x);
    m.yKnown = at->ChildText("y").empty() || Whole(at->ChildText("y"), m.y);
    // Unlike x and y, a missing interval is unknown, and so is one of 0 or less. The rejected
    // number may remain in the field, so the flag has to be looked at first.
    m.intervalKnown = Whole(at->ChildText("interval"), m.interval) && m.interval > 0;
    return m;
}

}  // namespace

bool IsPetAnimations(const std::string& path) {
    std::ifstream in(platform::PathOfUtf8(path), std::ios::binary);
    std::string head(1024, '\0');
    in.read(head.data(), static_cast<std::streamsize>(head.size()));
    // A file shorter than 1024 bytes fails the read but still counts what it got, so the buffer is
    // cut to that. A file that cannot be opened counts 0 and gives false.
    head.resize(static_cast<size_t>(in.gcount()));
    return head.find("<animations") != std::string::npos;
}

std::vector<Animation> ReadPetAnimations(const std::string& path, std::uint64_t mostBytes,
                                         std::vector<std::string>* notes) {
    const XmlElement root = ParseXml(ReadText(path), path);
    if (root.name != "animations")
        throw ArtError(path + ": the root element is <" + root.name +
                       ">, not the <animations> of a pet's animation file");
    const XmlElement* image = root.Child("image");
    if (!image) throw ArtError(path + ": no <image> holds the pet's sprite sheet");
    long columns = 0, rows = 0;
    // Both counts are bounded here, before they are narrowed to int for the grid.
    if (!Whole(image->ChildText("tilesx"), columns) || !Whole(image->ChildText("tilesy"), rows) ||
        columns < 1 || rows < 1 || columns > 1000 || rows > 1000)
        throw ArtError(path + ": <tilesx> and <tilesy> give the sheet's columns and rows, 1 to " +
                       "1000, not \"" + image->ChildText("tilesx") + "\" and \"" +
                       image->ChildText("tilesy") + "\"");
    std::vector<std::uint8_t> png;
    if (!Base64(image->ChildText("png"), png))
        throw ArtError(path + ": <png> holds no sprite sheet in base64");
    Picture sheet = ReadFrameBytes(png, path + ", its <png> sheet");
    // Counted twice, as the sheet and the cells cut from it are held at the same time.
    if (std::uint64_t{sheet.pixels.size()} * sizeof(std::uint32_t) * 2 > mostBytes)
        throw ArtError(path + ": the sheet of " + std::to_string(sheet.width) + "x" +
                       std::to_string(sheet.height) + " takes more than the " +
                       std::to_string(mostBytes >> 20) + " MiB tovik-import allows");
    std::vector<std::string> sheetNotes;
    const std::string transparency = image->ChildText("transparency");
    std::uint32_t clear = 0;
    // Pictures are opaque with black for transparency, so pixels of exactly the named colour
    // become 0. Without a name the sheet stays as decoded; with an unknown one it does too, and a
    // note says so.
    if (transparency.empty() || NamedColour(transparency, clear)) {
        if (!transparency.empty())
            for (auto& pixel : sheet.pixels)
                if (pixel == clear) pixel = 0;
    } else {
        sheetNotes.push_back("its <transparency> " + transparency +
                             " is no colour known here, and is shown as drawn");
    }
    SheetGrid grid;
    grid.columns = static_cast<int>(columns);
    grid.rows = static_cast<int>(rows);
    grid.spacing = grid.margin = 0;
    const std::vector<Picture> cells = CutSheet(sheet, grid).front();

    // The root and the list inside it share the name "animations". Without the inner one the loop
    // runs over an empty list and the check after it throws.
    const XmlElement* list = root.Child("animations");
    std::vector<Animation> animations;
    for (const XmlElement* animation :
         list ? list->Children("animation") : std::vector<const XmlElement*>()) {
        std::string name = animation->ChildText("name");
        if (name.empty()) name = "animation " + animation->Attribute("id");
        const XmlElement* sequence = animation->Child("sequence");
        std::vector<int> frames;
        for (const XmlElement* frame :
             sequence ? sequence->Children("frame") : std::vector<const XmlElement*>()) {
            long cell = -1;
            // Text that is no whole number is made -1, so one range check refuses it together with
            // negative and too large cells.
            if (!Whole(Trimmed(frame->text), cell)) cell = -1;
            if (cell < 0 || cell >= static_cast<long>(cells.size()))
                throw ArtError(path + ": animation " + name + " shows frame \"" + frame->text +
                               "\", not one of the sheet's cells 0 to " +
                               std::to_string(cells.size() - 1));
            frames.push_back(static_cast<int>(cell));
        }
        if (frames.empty()) {
            if (notes) notes->push_back("pet animation " + name + ": no frames, left out");
            continue;
        }
        const Movement start = MovementOf(animation->Child("start"));
        Movement end = MovementOf(animation->Child("end"));
        // Without an end the start holds throughout: the delay is constant and no change of
        // movement is reported.
        if (!animation->Child("end")) end = start;
        std::vector<std::string> lost;

        // Each frame's delay: the intervals from the start's to the end's,
        // one step of the way a frame.
        Animation a;
        a.label = name;
        // An unknown start interval becomes 0, which in a Picture means that no delay is given. An
        // end without an interval keeps the start's.
        const long first = start.intervalKnown ? start.interval : 0;
        const long last = end.intervalKnown ? end.interval : first;
        if (!start.intervalKnown)
            lost.push_back("no interval of whole milliseconds (the frames show for --delay)");
        const size_t n = frames.size();
        for (size_t i = 0; i < n; ++i) {
            // Copied, not moved, since the same cell may be shown again by this animation or a
            // later one.
            Picture p = cells[static_cast<size_t>(frames[i])];
            // Intervals 100 and 400 over four frames give 100, 200, 300 and 400. A single frame
            // takes the first interval, which also avoids dividing by n - 1 = 0.
            const long delay =
                n > 1 ? first + (last - first) * static_cast<long>(i) / static_cast<long>(n - 1)
                      : first;
            p.delay = static_cast<int>(std::clamp(delay, 0L, 32767L));
            p.source = path + ", animation " + name + ", frame " + std::to_string(i + 1) +
                       " (cell " + std::to_string(frames[i]) + ")";
            a.pictures.push_back(std::move(p));
        }

        // The movement: the saver's sprite moves step pixels a pass on both
        // axes at once, bouncing off the edges; a pet's moves as it likes.
        const long x = std::labs(start.x), y = std::labs(start.y);
        // The larger of the two axes, without its sign and capped at 64: a start of -3, 1 gives
        // step 3, and 100, 0 gives 64. The result is never -1, so the command line's --step does
        // not apply to a pet, while mode is left empty and --mode still does.
        a.step = static_cast<int>(std::min(std::max(x, y), 64L));
        std::string moved;
        if (!start.xKnown || !start.yKnown)
            lost.push_back("a movement written as an expression (taken as none)");
        if (a.step == 0)
            moved = "stands still (step 0)";
        else
            moved = "step " + std::to_string(a.step) + " (it moves " + std::to_string(start.x) +
                    ", " + std::to_string(start.y) + " a frame" +
                    (x != y ? "; the saver's sprite moves diagonally, bouncing" : "") + ")";
        if (end.x != start.x || end.y != start.y)
            lost.push_back("its movement changing to " + std::to_string(end.x) + ", " +
                           std::to_string(end.y) + " by the end");
        if (sequence) {
            const std::string repeat = sequence->Attribute("repeat");
            const std::string from = sequence->Attribute("repeatfrom");
            // A count of 0 or none is not worth a note; anything else, an expression included, is
            // quoted as written.
            if (!repeat.empty() && repeat != "0")
                lost.push_back("repeat " + repeat + " (an effect cycles its frames without end)");
            if (!from.empty() && from != "0")
                lost.push_back("repeatfrom " + from + " (every frame plays each cycle)");
        }
        // Followers can stand in three places: next inside the sequence, border and gravity beside
        // it. One remark covers them all.
        bool next = sequence && sequence->Child("next");
        for (const char* part : {"border", "gravity"})
            next = next || animation->Child(part) != nullptr;
        if (next) lost.push_back("what comes after it (the saver picks its effects at random)");
        for (const char* field : {"offsety", "opacity"}) {
            const XmlElement* at = animation->Child("start");
            const std::string value = at ? at->ChildText(field) : "";
            if (!value.empty() && value != "0" &&
                !(std::string(field) == "opacity" && value == "1"))
                lost.push_back(std::string(field) + " " + value);
        }
        // One note for each animation, joining the losses with semicolons. They are collected even
        // when the caller passes no notes, but joined only here.
        if (notes)
            notes->push_back("pet animation " + name + ": " + std::to_string(n) + " frames, " +
                             moved + (lost.empty() ? "" : "; not kept: ") + [&] {
                                 std::string all;
                                 for (const std::string& l : lost)
                                     all += (all.empty() ? "" : "; ") + l;
                                 return all;
                             }());
        animations.push_back(std::move(a));
    }
    // Animations without frames were skipped above, so a file may list some and still end here.
    if (animations.empty()) throw ArtError(path + ": no <animation> with frames");
    // These belong to the file and not to one animation, so they join the transparency remark in a
    // single closing note.
    for (const char* part : {"spawns", "childs", "sounds"})
        if (root.Child(part)) sheetNotes.push_back("its <" + std::string(part) + ">");
    if (notes && !sheetNotes.empty()) {
        std::string all;
        for (const std::string& l : sheetNotes) all += (all.empty() ? "" : "; ") + l;
        notes->push_back(path + ": not kept: " + all +
                         " (the saver's sprite enters and moves by its own rules)");
    }
    return animations;
}

}  // namespace importer
