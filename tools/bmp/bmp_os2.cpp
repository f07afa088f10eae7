// OS/2 1.x bitmap files: a 12-byte core header of 16-bit sizes and a colour
// table of 3-byte entries, the rows as EncodeFile lays them out.
#include <stdexcept>

#include "tools/bmp/bmp_file.h"
#include "tools/bmp/little_endian.h"

namespace bmpfile {

std::vector<std::uint8_t> EncodeOs2File(const Layout& layout) {
    if (layout.topDown || layout.width > 0xFFFF || layout.height > 0xFFFF ||
        layout.tableEntries >= 0)
        throw std::invalid_argument(
            "an OS/2 1.x bitmap has rows bottom-up, 16-bit sizes and a full colour table");
    const std::vector<std::uint8_t> windows = EncodeFile(layout);
    constexpr std::size_t FileHeader = 14, Core = 12, Info = 40;
    // The Windows file's colour table is what lies between its headers and
    // its pixels.
    const std::size_t windowsBits = Get32At(windows, 10);
    const std::size_t entries = (windowsBits - FileHeader - Info) / 4;
    std::vector<std::uint8_t> bytes(FileHeader + Core, 0);
    bytes[0] = windows[0];
    bytes[1] = windows[1];
    Put32At(bytes, 14, Core);
    Put16At(bytes, 18, static_cast<std::uint32_t>(layout.width));
    Put16At(bytes, 20, static_cast<std::uint32_t>(layout.height));
    Put16At(bytes, 22, 1);
    Put16At(bytes, 24, static_cast<std::uint32_t>(layout.bits));
    for (std::size_t i = 0; i < entries; ++i) {
        // Blue, green, red: the Windows entry without its fourth byte.
        const std::size_t at = FileHeader + Info + 4 * i;
        bytes.insert(bytes.end(), windows.begin() + static_cast<std::ptrdiff_t>(at),
                     windows.begin() + static_cast<std::ptrdiff_t>(at + 3));
    }
    const std::size_t bitsAt = bytes.size();
    bytes.insert(bytes.end(), windows.begin() + static_cast<std::ptrdiff_t>(windowsBits),
                 windows.end());
    Put32At(bytes, 2, static_cast<std::uint32_t>(bytes.size()));
    Put32At(bytes, 10, static_cast<std::uint32_t>(bitsAt));
    return bytes;
}

}  // namespace bmpfile
