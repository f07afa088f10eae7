// Writes a sequence whole or not at all: the .seq file and its folder of
// frames are made in a temporary folder beside the sequence folder's
// entries, then renamed into place, the .seq file last (sequence_replace.h).
#ifndef TOVIK_TOOLS_IMPORT_SEQUENCE_WRITER_H
#define TOVIK_TOOLS_IMPORT_SEQUENCE_WRITER_H

#include <cstdint>
#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "tools/import/art.h"
#include "tools/import/plan.h"

namespace importer {

struct SequenceText {
    std::string name;  // NAME: Tovik/NAME.seq and the frames in Tovik/NAME/
    int speed = 0;
    std::string mode;  // "Spin", "Random", "Still"
    int step = 0;
    std::string from;  // what it was made from, for the file's first comment
    // The folder the frames are in; empty: NAME in lower case.
    std::string frameFolder;
};

// The .seq file's text for effects of the frames NAME\NAME01.bmp...
std::string SequenceFile(const SequenceText& text, const std::vector<EffectPlan>& effects);

// The file name of frame k (0-based) of n: NAME01.bmp, or NAME001.bmp past 99.
std::string FrameFileName(const std::string& name, size_t k, size_t n);

// The sequence folder of a home or user's folder: its child named tovik in
// any case, else Tovik (which is made).
std::filesystem::path SequenceFolderIn(const std::filesystem::path& base);

// Whether the frames fit an 8-bit colour table (256 colours or fewer).
bool FitsColourTable(const std::vector<Picture>& frames);

// What was written: the frame files' bytes, and how many of each kind
// ("8-bit RLE", "24-bit"...).
struct PackWritten {
    std::uint64_t bytes = 0;
    std::map<std::string, int> kinds;
    // "8-bit RLE", or "8-bit (3 RLE, 2 uncompressed)" for a mix.
    std::string Kinds() const;
};

// Writes NAME.seq and NAME/ with the frames into folder, each frame in
// whichever of its encodings is smallest, after removing what killed
// imports left there. An existing sequence of that name (in any case) is
// refused unless replace, and then replaced by the one rename that puts the
// new .seq file in place. Throws ArtError naming the file on any failure,
// leaving the folder as it was.
PackWritten WriteSequence(const std::filesystem::path& folder, const SequenceText& text,
                          const std::vector<Picture>& frames,
                          const std::vector<EffectPlan>& effects, bool replace);

}  // namespace importer

#endif
