// The art an author brings, read into pictures: the frames of an animated
// GIF as a viewer shows them, the cells of a sprite sheet, or frame files.
// Every picture is opaque, its transparency laid over black, the saver's
// background.
#ifndef TOVIK_TOOLS_IMPORT_ART_H
#define TOVIK_TOOLS_IMPORT_ART_H

#include <cstdint>
#include <stdexcept>
#include <string>
#include <vector>

namespace importer {

struct Picture {
    int width = 0;
    int height = 0;
    std::vector<std::uint32_t> pixels;  // 0xRRGGBB, rows top first
    int delay = 0;                      // milliseconds it shows; 0: none given
    bool viewerDelay = false;           // the file's 0 or 10 ms, shown as 100 ms
    std::string source;                 // "anim.gif, frame 3", for messages

    std::uint32_t At(int x, int y) const {
        return pixels[static_cast<size_t>(y) * static_cast<size_t>(width) + static_cast<size_t>(x)];
    }
};

// The most memory the art's pictures may take together, decoded (with what
// reading a GIF needs beside its frames): far above any sprite's art, and
// below what a small file that lies about its size could make the import
// ask for.
constexpr std::uint64_t MostArtBytes = std::uint64_t{1} << 30;

// The longest a picture may show, in milliseconds (about twelve days): the
// slowest Speed (32767 ms) for the most passes a 16-bit hold count gives
// (32766). A picture that stands for many of a GIF's longest delays stops
// there, so that its hold count fits and sums of delays stay within an int.
constexpr int LongestDelay = 32767 * 32766;

// An input that cannot be taken, its message naming the file.
struct ArtError : std::runtime_error {
    using std::runtime_error::runtime_error;
};

// The number of frames of a GIF, read without decoding any: the images
// with a delay and the last one (images without a delay belong to the
// frame the images after them complete; see gif_art.cpp).
int GifFrameCount(const std::string& path);

// The frames of an animated GIF, each composed as a viewer shows it: the
// images' own rectangles drawn over what the image before left (after that
// image's disposal), transparent pixels letting it through, the whole
// laid over black. Each with the delay of the image that ends it.
// keep holds a flag for each frame (empty: every frame kept). A frame not
// kept is composed all the same, as the frames after it may build on it,
// but comes back without pixels: its size, delay and source alone.
// What is decoded (the kept frames, the canvas and each frame's own image)
// is counted before it is decoded: a GIF that would take more than
// mostBytes is refused, naming the frame and its size.
std::vector<Picture> ReadGif(const std::string& path, std::uint64_t mostBytes = MostArtBytes,
                             const std::vector<bool>& keep = {});

// A BMP or PNG file through the saver's own reader: the picture the saver
// shows of it.
Picture ReadFrameFile(const std::string& path);
// The same of a file's bytes; path names it in messages.
Picture ReadFrameBytes(const std::vector<std::uint8_t>& bytes, const std::string& path);

// One animation of the art: the frames of one effect (or of several that
// follow each other, when there are more than an effect holds).
struct Animation {
    std::string label;  // what it came from, for messages and section names
    std::vector<Picture> pictures;
    // A movement of its own (a desktop pet's animation); -1 and empty: the
    // command line's --step and --mode.
    int step = -1;
    std::string mode;
};

// What the files on the command line hold, in order, as animations: each
// animated GIF and each folder one (a folder's files, GIF, PNG, BMP, in the
// order file managers show them, which is said in notes), each sheet one
// (or one for each row taken), and still pictures that follow each other
// (PNG, BMP, GIF files of one frame) one together. With a grid (columns
// above 0) each still picture is cut as a sheet; an animated GIF's frames
// are not. With picks above 0 (and fewer than an animation's frames), only
// the frames of each animation that Thinned(pictures, picks) keeps are
// decoded: the others come back without pixels, as ReadGif gives them. Art
// that would take more than mostBytes decoded is refused.
struct SheetGrid;
std::vector<Animation> ReadArt(const std::vector<std::string>& paths, const SheetGrid& grid,
                               std::uint64_t mostBytes = MostArtBytes, int picks = 0,
                               std::vector<std::string>* notes = nullptr);

}  // namespace importer

#endif
