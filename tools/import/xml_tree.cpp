/*
 * Parses XML text into a tree of XmlElement values and answers lookups on it by name. One cursor,
 * i_, moves forward over the text: Document skips what surrounds the root, and Element reads one
 * element and calls itself for each child. A syntax error ends the parse with an ArtError from
 * Fail, so no partial tree is returned. Namespace prefixes are dropped from stored names, and text
 * is stored untrimmed; ChildText and Attribute trim it when asked.
 */
#include "tools/import/xml_tree.h"

#include <algorithm>
#include <cstdlib>
#include <string_view>

#include "tools/import/art.h"

namespace importer {

namespace {

// Deeper nesting than any animation file has: a bound, so that a hostile
// file cannot exhaust the stack.
constexpr int DeepestNesting = 64;

std::string Trimmed(const std::string& text) {
    const size_t first = text.find_first_not_of(" \t\r\n");
    if (first == std::string::npos) return "";
    return text.substr(first, text.find_last_not_of(" \t\r\n") - first + 1);
}

// The lead byte tells the length and each later byte carries six bits: 0xE9 becomes C3 A9, and
// 0x20AC becomes E2 82 AC. Codes above 0x10FFFF must be turned away before the call, as Decoded
// does.
void AppendUtf8(std::string& out, unsigned long code) {
    if (code < 0x80) {
        out += static_cast<char>(code);
    } else if (code < 0x800) {
        out += static_cast<char>(0xC0 | code >> 6);
        out += static_cast<char>(0x80 | (code & 0x3F));
    } else if (code < 0x10000) {
        out += static_cast<char>(0xE0 | code >> 12);
        out += static_cast<char>(0x80 | (code >> 6 & 0x3F));
        out += static_cast<char>(0x80 | (code & 0x3F));
    } else {
        out += static_cast<char>(0xF0 | code >> 18);
        out += static_cast<char>(0x80 | (code >> 12 & 0x3F));
        out += static_cast<char>(0x80 | (code >> 6 & 0x3F));
        out += static_cast<char>(0x80 | (code & 0x3F));
    }
}

class Parser {
public:
    Parser(const std::string& text, const std::string& source) : s_(text), source_(source) {}

    XmlElement Document() {
        SkipMisc();
        if (!At("<")) Fail("no root element");
        XmlElement root = Element(0);
        SkipMisc();
        if (i_ < s_.size()) Fail("text after the root element");
        return root;
    }

private:
    [[noreturn]] void Fail(const std::string& what) const {
        // Lines count from 1 by the newlines before the cursor. Decoded does not move the cursor,
        // so its errors name the line where the text or value begins.
        const auto line =
            1 + std::count(s_.begin(),
                           s_.begin() + static_cast<std::ptrdiff_t>(std::min(i_, s_.size())), '\n');
        throw ArtError(source_ + ":" + std::to_string(line) + ": not XML as expected: " + what);
    }
    bool At(const char* word) const {
        // A tail shorter than word simply does not match. The cursor may equal the text's size but
        // must not pass it, or compare throws.
        return s_.compare(i_, std::char_traits<char>::length(word), word) == 0;
    }
    void SkipPast(const char* end) {
        const size_t at = s_.find(end, i_);
        if (at == std::string::npos) Fail(std::string("no ") + end);
        i_ = at + std::char_traits<char>::length(end);
    }
    void SkipBlanks() {
        while (i_ < s_.size() && std::string_view(" \t\r\n").find(s_[i_]) != std::string_view::npos)
            ++i_;
    }
    // Blanks, comments, processing instructions and a document type.
    void SkipMisc() {
        for (;;) {
            SkipBlanks();
            if (At("\xEF\xBB\xBF")) {
                i_ += 3;
            } else if (At("<?")) {
                SkipPast("?>");
            } else if (At("<!--")) {
                SkipPast("-->");
            } else if (At("<!DOCTYPE")) {
                // Its internal subset, if any, in brackets.
                const size_t bracket = s_.find('[', i_), close = s_.find('>', i_);
                // Declarations inside the brackets have a > of their own, so the ] is passed
                // first. A [ after the first > belongs to later text, such as a CDATA section, and
                // is left alone.
                if (bracket != std::string::npos && bracket < close) {
                    i_ = bracket;
                    SkipPast("]");
                }
                SkipPast(">");
            } else {
                return;
            }
        }
    }
    std::string Name() {
        const size_t start = i_;
        while (i_ < s_.size() &&
               std::string_view(" \t\r\n/>=").find(s_[i_]) == std::string_view::npos)
            ++i_;
        if (i_ == start) Fail("a name is missing");
        return s_.substr(start, i_ - start);
    }
    static std::string Local(const std::string& name) {
        // Name keeps the prefix; here ns:frame becomes frame, and a name without a colon stays
        // whole.
        const size_t colon = name.find(':');
        return colon == std::string::npos ? name : name.substr(colon + 1);
    }
    // Text with its character references replaced.
    std::string Decoded(const std::string& raw) const {
        std::string out;
        // What is put out is not read again, so &amp;lt; ends as the four characters &lt; and is
        // not decoded twice.
        for (size_t k = 0; k < raw.size(); ++k) {
            if (raw[k] != '&') {
                out += raw[k];
                continue;
            }
            const size_t end = raw.find(';', k);
            if (end == std::string::npos) Fail("an & without its ;");
            const std::string ref = raw.substr(k + 1, end - k - 1);
            if (ref == "lt")
                out += '<';
            else if (ref == "gt")
                out += '>';
            else if (ref == "amp")
                out += '&';
            else if (ref == "quot")
                out += '"';
            else if (ref == "apos")
                out += '\'';
            else if (ref.size() > 1 && ref[0] == '#') {
                // &#x41; gives the ref #x41, read from its third character in base 16 as 65, the
                // letter A. A reference without digits reads as 0 and is refused; one too large
                // for unsigned long reads as its greatest value, which is out of range.
                const bool hex = ref[1] == 'x';
                char* rest = nullptr;
                const unsigned long code =
                    std::strtoul(ref.c_str() + (hex ? 2 : 1), &rest, hex ? 16 : 10);
                if (*rest != '\0' || code == 0 || code > 0x10FFFF)
                    Fail("a bad character reference &" + ref + ";");
                AppendUtf8(out, code);
            } else {
                // A declared entity: not expanded, kept as written.
                out += raw.substr(k, end - k + 1);
            }
            k = end;
        }
        return out;
    }
    XmlElement Element(int depth) {
        // The root has depth 0. The test comes before anything is read, so the recursion stops at
        // the bound.
        if (depth > DeepestNesting)
            Fail("elements nested deeper than " + std::to_string(DeepestNesting));
        ++i_;  // <
        XmlElement element;
        // The full name is kept for the end tag, which must repeat the prefix too; the tree gets
        // the local one.
        const std::string tag = Name();
        element.name = Local(tag);
        for (;;) {
            SkipBlanks();
            if (At("/>")) {
                i_ += 2;
                return element;
            }
            if (At(">")) {
                ++i_;
                break;
            }
            const std::string attribute = Local(Name());
            SkipBlanks();
            if (!At("=")) Fail("attribute " + attribute + " has no value");
            ++i_;
            SkipBlanks();
            if (i_ >= s_.size() || (s_[i_] != '"' && s_[i_] != '\''))
                Fail("attribute " + attribute + " is not quoted");
            const char quote = s_[i_++];
            // Only the same quote ends the value, so the other kind may stand inside it.
            const size_t end = s_.find(quote, i_);
            if (end == std::string::npos) Fail("attribute " + attribute + " does not end");
            // Of two attributes with the same local name, the later one wins.
            element.attributes[attribute] = Decoded(s_.substr(i_, end - i_));
            i_ = end + 1;
        }
        for (;;) {
            if (i_ >= s_.size()) Fail("<" + tag + "> does not end");
            if (At("</")) {
                i_ += 2;
                if (Name() != tag) Fail("<" + tag + "> ends with another element's end");
                SkipBlanks();
                if (!At(">")) Fail("</" + tag + " does not end with >");
                ++i_;
                return element;
            }
            // The longer openings are tested before the plain <, which would match them too and
            // take them for child elements. CDATA is added undecoded, so an & in it stays as it
            // is.
            if (At("<![CDATA[")) {
                i_ += 9;
                const size_t end = s_.find("]]>", i_);
                if (end == std::string::npos) Fail("a CDATA section does not end");
                element.text += s_.substr(i_, end - i_);
                i_ = end + 3;
            } else if (At("<!--") || At("<?")) {
                SkipPast(At("<!--") ? "-->" : "?>");
            } else if (At("<")) {
                element.children.push_back(Element(depth + 1));
            } else {
                const size_t end = std::min(s_.find('<', i_), s_.size());
                // Text on both sides of a child is joined: x, a child, then y gives xy. Without
                // another < the cursor reaches the end, and the next round reports the element as
                // not ended.
                element.text += Decoded(s_.substr(i_, end - i_));
                i_ = end;
            }
        }
    }

    // Both strings are held by reference and must outlive the parser; ParseXml uses it within a
    // single expression.
    const std::string& s_;
    const std::string& source_;
    size_t i_ = 0;
};

}  // namespace

const XmlElement* XmlElement::Child(const std::string& childName) const {
    // The first match wins. The pointer leads into children, so it holds only while this element
    // lives and that list is not changed.
    for (const XmlElement& child : children)
        if (child.name == childName) return &child;
    return nullptr;
}

std::vector<const XmlElement*> XmlElement::Children(const std::string& childName) const {
    std::vector<const XmlElement*> found;
    for (const XmlElement& child : children)
        if (child.name == childName) found.push_back(&child);
    return found;
}

std::string XmlElement::ChildText(const std::string& childName) const {
    const XmlElement* child = Child(childName);
    // A missing child and a blank one both give an empty string; Child tells them apart.
    return child ? Trimmed(child->text) : "";
}

std::string XmlElement::Attribute(const std::string& attribute) const {
    const auto it = attributes.find(attribute);
    return it == attributes.end() ? "" : Trimmed(it->second);
}

XmlElement ParseXml(const std::string& text, const std::string& source) {
    return Parser(text, source).Document();
}

}  // namespace importer
