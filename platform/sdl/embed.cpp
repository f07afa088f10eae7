#include "platform/sdl/embed.h"

#include <charconv>
#include <cstdint>
#include <cstdlib>

#include "platform/kernel/startup.h"

namespace sdl {

namespace {

constexpr std::string_view kWindowIdWord = "--window-id";
constexpr std::string_view kRootWord = "--root";

EmbedTarget WindowTarget(std::string_view text, std::string_view where) {
    EmbedTarget target;
    if (std::optional<unsigned long> id = ParseWindowId(text)) {
        target.kind = EmbedTarget::Kind::Window;
        target.window = *id;
    } else {
        target.kind = EmbedTarget::Kind::Window;
        target.problem =
            std::string(where) + " is not an X window id: \"" + std::string(text) + "\"";
    }
    return target;
}

}  // namespace

std::optional<unsigned long> ParseWindowId(std::string_view text) {
    int base = 10;
    if (text.size() > 2 && text[0] == '0' && (text[1] == 'x' || text[1] == 'X')) {
        text.remove_prefix(2);
        base = 16;
    }
    if (text.empty()) return std::nullopt;
    uint64_t value = 0;
    const char* end = text.data() + text.size();
    auto [stop, error] = std::from_chars(text.data(), end, value, base);
    if (error != std::errc() || stop != end) return std::nullopt;
    if (value == 0 || value > UINT32_MAX) return std::nullopt;
    return static_cast<unsigned long>(value);
}

EmbedTarget FindEmbedTarget(const std::vector<std::string>& arguments, const char* daemonWindow) {
    bool root = false;
    for (size_t i = 1; i < arguments.size(); ++i) {
        std::string_view word = arguments[i];
        if (word == kWindowIdWord) {
            if (i + 1 >= arguments.size()) {
                EmbedTarget target;
                target.kind = EmbedTarget::Kind::Window;
                target.problem = "--window-id needs the id of an X window";
                return target;
            }
            return WindowTarget(arguments[i + 1], kWindowIdWord);
        }
        if (word.size() > kWindowIdWord.size() && word.starts_with(kWindowIdWord) &&
            word[kWindowIdWord.size()] == '=') {
            return WindowTarget(word.substr(kWindowIdWord.size() + 1), kWindowIdWord);
        }
        if (word == kRootWord) root = true;
    }
    if (daemonWindow != nullptr && *daemonWindow != '\0')
        return WindowTarget(daemonWindow, "XSCREENSAVER_WINDOW");
    EmbedTarget target;
    if (root) target.kind = EmbedTarget::Kind::Root;
    return target;
}

const EmbedTarget& TheEmbedTarget() {
    static const EmbedTarget target =
        FindEmbedTarget(platform::ProgramArguments(), std::getenv("XSCREENSAVER_WINDOW"));
    return target;
}

}  // namespace sdl
