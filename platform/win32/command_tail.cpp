// Reading the platform's command line: the program's tail, and the preview
// and setup switches that the desktop's screen-saver settings pass.
#include <charconv>

#include "platform/win32/port.h"

namespace win32 {

namespace {

bool Blank(char c) {
    return c == ' ' || c == '\t';
}

}  // namespace

// The result points into commandLine itself, so it lives only as long as that text. A quote that
// is never closed runs to the end and leaves an empty tail.
const char* CommandTail(const char* commandLine) {
    const char* p = commandLine;
    if (p == nullptr) return "";
    // The program's name, quoted when it holds blanks.
    if (*p == '"') {
        ++p;
        while (*p != '\0' && *p != '"') ++p;
        if (*p == '"') ++p;
    } else {
        while (*p != '\0' && !Blank(*p)) ++p;
    }
    while (Blank(*p)) ++p;
    return p;
}

namespace {

// The first switch of the tail, when it is the letter given (either case):
// what follows the letter.
const char* AfterSwitch(const char* tail, char lower, char upper) {
    const char* p = tail;
    while (Blank(*p)) ++p;
    // The order of the tests keeps the read inside the text: p[1] is looked at only once p[0] is
    // known to be a switch sign, not the terminator.
    if ((p[0] != '/' && p[0] != '-') || (p[1] != lower && p[1] != upper)) return nullptr;
    return p + 2;
}

std::string_view Word(const char* p) {
    const char* end = p;
    while (*end != '\0' && !Blank(*end)) ++end;
    return std::string_view(p, static_cast<size_t>(end - p));
}

}  // namespace

// "/p 123", "/p:123" and "/P123" all give the word "123". A bare "/p" is still a preview tail,
// with an empty word, so the number itself is left for WindowNumber to judge.
bool IsPreviewTail(const char* tail, std::string_view& word) {
    const char* p = AfterSwitch(tail, 'p', 'P');
    if (p == nullptr) return false;
    if (*p == ':') ++p;
    while (Blank(*p)) ++p;
    word = Word(p);
    return true;
}

bool IsOwnedSetupTail(const char* tail, std::string_view& word) {
    const char* p = AfterSwitch(tail, 'c', 'C');
    // The colon must follow the letter at once: "/c:123" gives "123", while "/c" and "/c 123" are
    // refused and leave word as it was.
    if (p == nullptr || *p != ':') return false;
    word = Word(p + 1);
    return true;
}

bool IsEmptyTail(const char* tail) {
    while (Blank(*tail)) ++tail;
    return *tail == '\0';
}

int TakeMonitorSwitch(std::string& tail, std::string_view& word) {
    static constexpr std::string_view Switch = "--monitor";
    size_t at = 0;
    for (;; ++at) {
        at = tail.find(Switch, at);
        if (at == std::string::npos) return 0;
        const size_t after = at + Switch.size();
        // Only a whole word counts, so "--monitor2" or "x--monitor" is passed over and the search
        // goes on one character further.
        if ((at == 0 || Blank(tail[at - 1])) && (after == tail.size() || Blank(tail[after]))) break;
    }
    size_t start = at + Switch.size();
    while (start < tail.size() && Blank(tail[start])) ++start;
    size_t end = start;
    while (end < tail.size() && !Blank(tail[end])) ++end;
    word = std::string_view(tail).substr(start, end - start);
    int monitor = 0;
    auto [stop, error] = std::from_chars(word.data(), word.data() + word.size(), monitor, 10);
    // from_chars stops quietly at the first character that is no digit, so "2x" would pass as 2
    // without the test of stop. A refusal returns before the erase and leaves the tail whole.
    if (word.empty() || error != std::errc() || stop != word.data() + word.size() || monitor < 1 ||
        monitor > MostMonitors)
        return -1;
    tail.erase(at, end - at);
    return monitor;
}

std::optional<UINT_PTR> WindowNumber(std::string_view word) {
    UINT_PTR value = 0;
    const char* end = word.data() + word.size();
    auto [stop, error] = std::from_chars(word.data(), end, value, 10);
    // Zero is refused because it is the null window handle; a minus sign fails too, as the value
    // is unsigned.
    if (word.empty() || error != std::errc() || stop != end || value == 0) return std::nullopt;
    return value;
}

}  // namespace win32
