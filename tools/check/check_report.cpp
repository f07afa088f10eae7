/*
 * Turns a finished Report into text for a reader or into one JSON object for tools, and derives
 * the exit code from its diagnostics. Both printers append to the caller's string and leave the
 * report unchanged. The text form walks the effects and their frames, then ends with the summary
 * of problems. The JSON form builds inner objects and arrays in strings of their own and hands
 * them to the enclosing object as ready values. The error and warning counts are worked out from
 * the diagnostics at each call, so they cannot drift from the list.
 */
#include "tools/check/check_report.h"

#include <cstdio>

namespace check {

namespace {

// Only 1 takes the singular: "1 error", but "0 errors".
std::string Plural(int n, const char* one, const char* many) {
    return std::to_string(n) + " " + (n == 1 ? one : many);
}

// Gives "FILE:LINE", or the file alone when the line is 0, which marks a problem without a line.
std::string Where(const Diagnostic& d) {
    std::string where = d.file;
    if (d.line > 0) where += ":" + std::to_string(d.line);
    return where;
}

// Returns the text as a JSON string with its quotes. The loop variable is unsigned so that bytes
// from 0x80 up do not turn negative and fall under the control character test; they pass through
// unchanged, which keeps UTF-8 text whole.
std::string Escaped(const std::string& text) {
    std::string out = "\"";
    for (unsigned char c : text) {
        switch (c) {
            case '"':
                out += "\\\"";
                break;
            case '\\':
                out += "\\\\";
                break;
            case '\n':
                out += "\\n";
                break;
            case '\r':
                out += "\\r";
                break;
            case '\t':
                out += "\\t";
                break;
            default:
                if (c < 0x20) {
                    char code[8];
                    std::snprintf(code, sizeof code, "\\u%04x", c);
                    out += code;
                } else {
                    out += static_cast<char>(c);
                }
        }
    }
    return out + "\"";
}

// A JSON object written field by field.
class JsonObject {
public:
    // Opens the brace at once and keeps a reference to out, so the string must outlive the object
    // and nothing else may append to it between the fields. The closing brace comes only from End,
    // not from a destructor.
    explicit JsonObject(std::string& out) : out_(out) { out_ += "{"; }
    JsonObject& Field(const char* name, const std::string& value) {
        return Raw(name, Escaped(value));
    }
    JsonObject& Field(const char* name, int value) { return Raw(name, std::to_string(value)); }
    // Has a name of its own because a Field overload for bool would also catch string literals:
    // C++ prefers pointer to bool over building a std::string.
    JsonObject& Flag(const char* name, bool value) { return Raw(name, value ? "true" : "false"); }
    // Puts json in unescaped, so it must already be a valid JSON value. The other field writers
    // end here, which keeps the comma rule in one place: no comma before the first field, one
    // before each later one.
    JsonObject& Raw(const char* name, const std::string& json) {
        out_ += (first_ ? "" : ",") + Escaped(name) + ":" + json;
        first_ = false;
        return *this;
    }
    void End() { out_ += "}"; }

private:
    std::string& out_;
    bool first_ = true;
};

// Builds one indented line, such as "01 a.bmp: missing: reason". Size, format and margins appear
// only for a found frame; for the others the reason follows if there is one.
std::string FrameLine(const FrameReport& frame) {
    std::string text = "    " + frame.key + " " +
                       (frame.name.empty() ? "(not listed)" : frame.name) + ": " +
                       StatusName(frame.status);
    if (frame.status == FrameReport::Status::Found) {
        text += ", " + std::to_string(frame.width) + "x" + std::to_string(frame.height) + ", " +
                frame.format;
        const Margins& m = frame.margins;
        // The four margins are left out for an all black frame, which has no picture for them to
        // surround.
        if (m.allBlack)
            text += "; all black";
        else
            text += "; black margin left " + std::to_string(m.left) + ", right " +
                    std::to_string(m.right) + ", top " + std::to_string(m.top) + ", bottom " +
                    std::to_string(m.bottom);
    } else if (!frame.reason.empty()) {
        text += ": " + frame.reason;
    }
    return text + "\n";
}

}  // namespace

int Report::Errors() const {
    int n = 0;
    // The comparison adds 1 for an error and 0 otherwise.
    for (const auto& d : diagnostics) n += d.severity == Severity::Error;
    return n;
}

int Report::Warnings() const {
    // Whatever is not an error counts as a warning, which holds as long as Severity has just these
    // two values.
    return static_cast<int>(diagnostics.size()) - Errors();
}

int Report::ExitCode() const {
    // One error outweighs any number of warnings: 1 error and 5 warnings give 2.
    return Errors() > 0 ? 2 : Warnings() > 0 ? 1 : 0;
}

std::string StatusName(FrameReport::Status status) {
    switch (status) {
        case FrameReport::Status::Found:
            return "found";
        case FrameReport::Status::Missing:
        // Both share one word, so the output tells them apart by other fields; the text line
        // writes "(not listed)" where the name is empty.
        case FrameReport::Status::NotListed:
            return "missing";
        case FrameReport::Status::Unreadable:
            return "unreadable";
        case FrameReport::Status::Refused:
            return "refused";
    }
    // Reached only by a value outside the enum. The switch has no default, so a compiler can warn
    // when a new status is not handled.
    return "?";
}

void PrintText(const Report& report, std::string& out) {
    out += "home      " + report.home + "\n";
    out += "settings  " + report.settingsFile;
    if (!report.current.empty()) out += ": Current=" + report.current;
    if (!report.settingsLayer.empty()) out += " (" + report.settingsLayer + ")";
    out += "\n";
    // Speed, screen and effect count are printed only when a sequence was resolved, since they
    // describe that sequence.
    if (!report.sequenceFile.empty()) {
        out += "sequence  " + report.sequenceFile;
        if (!report.sequenceLayer.empty()) out += " (" + report.sequenceLayer + ")";
        out += "\n";
        out += "speed     " + std::to_string(report.speed) + " ms after each frame\n";
        out += "screen    " + std::to_string(report.screenWidth) + "x" +
               std::to_string(report.screenHeight) + " (--screen WxH checks another)\n";
        // A count below 1 is treated as a single effect for the wording, while the count itself is
        // printed as it was read. A count of 5 gives "each picked 1 time in 5".
        const int picks = report.effectCount < 1 ? 1 : report.effectCount;
        out += "effects   " + std::to_string(report.effectCount) +
               (picks > 1 ? ", each picked 1 time in " + std::to_string(picks)
                          : ", effect 01 every time") +
               "\n";
    }
    for (const EffectReport& effect : report.effects) {
        out += "\neffect " + std::to_string(effect.index) + " [" + effect.section + "]";
        if (effect.line > 0) out += " (line " + std::to_string(effect.line) + ")";
        out += "\n";
        if (effect.line == 0) continue;
        out += "  mode " + (effect.mode.empty() ? std::string("(none)") : effect.mode) + ": " +
               effect.meaning + "\n";
        out += "  hold count " + std::to_string(effect.holdCount) + ": " +
               (effect.holdCount >= 2
                    ? "a frame stays " + Plural(effect.holdCount - 1, "pass", "passes")
                    : std::string("frames never advance")) +
               "\n";
        out += "  step " + std::to_string(effect.step) + ": " +
               Plural(effect.step, "pixel", "pixels") + " a pass on each axis\n";
        out += "  " + Plural(effect.frameCount, "frame", "frames") + "\n";
        for (const FrameReport& frame : effect.frames) out += FrameLine(frame);
    }
    if (!report.diagnostics.empty()) out += "\n";
    PrintSummary(report, out);
}

// Lists the diagnostics in the order the report holds them. Section and key are left out when
// empty, so a problem with the whole file reads "FILE: error: message".
void PrintSummary(const Report& report, std::string& out) {
    for (const Diagnostic& d : report.diagnostics) {
        out += Where(d);
        out += d.severity == Severity::Error ? ": error: " : ": warning: ";
        if (!d.section.empty()) out.append("[").append(d.section).append("] ");
        if (!d.key.empty()) out.append(d.key).append(": ");
        out.append(d.message).push_back('\n');
    }
    out += "\n" + Plural(report.Errors(), "error", "errors") + ", " +
           Plural(report.Warnings(), "warning", "warnings") + "\n";
}

// Writes the top object straight into out, field by field, and every nested value into a separate
// string first. The order matters: a nested value has to be finished before it is passed to Raw.
void PrintJson(const Report& report, std::string& out) {
    JsonObject root(out);
    root.Field("home", report.home)
        .Field("settings_file", report.settingsFile)
        .Field("settings_layer", report.settingsLayer)
        .Field("current", report.current)
        .Field("sequence_file", report.sequenceFile)
        .Field("sequence_layer", report.sequenceLayer)
        .Field("speed", report.speed);
    std::string screen;
    JsonObject(screen)
        .Field("width", report.screenWidth)
        .Field("height", report.screenHeight)
        .End();
    root.Raw("screen", screen).Field("effect_count", report.effectCount);
    std::string effects = "[";
    for (const EffectReport& effect : report.effects) {
        // The string starts as "[", so a length above 1 means an element is already there and a
        // comma is due.
        if (effects.size() > 1) effects += ",";
        std::string frames = "[";
        for (const FrameReport& frame : effect.frames) {
            if (frames.size() > 1) frames += ",";
            // Built before the frame's object is opened, because the finished text goes in as one
            // of its last fields.
            std::string margins;
            JsonObject(margins)
                .Field("left", frame.margins.left)
                .Field("right", frame.margins.right)
                .Field("top", frame.margins.top)
                .Field("bottom", frame.margins.bottom)
                .Flag("all_black", frame.margins.allBlack)
                .End();
            JsonObject(frames)
                .Field("key", frame.key)
                .Field("line", frame.line)
                .Field("name", frame.name)
                .Field("file", frame.file)
                .Field("status", StatusName(frame.status))
                .Field("reason", frame.reason)
                .Field("format", frame.format)
                .Field("width", frame.width)
                .Field("height", frame.height)
                .Field("depth", frame.depth)
                .Field("palette_entries", frame.paletteEntries)
                .Flag("case_blind", frame.caseBlind)
                .Raw("margins", margins)
                .End();
        }
        frames += "]";
        JsonObject(effects)
            .Field("index", effect.index)
            .Field("section", effect.section)
            .Field("line", effect.line)
            .Field("mode", effect.mode)
            .Field("meaning", effect.meaning)
            .Field("hold_count", effect.holdCount)
            .Field("step", effect.step)
            .Field("frame_count", effect.frameCount)
            .Raw("frames", frames)
            .End();
    }
    // The closing bracket is added only here, so an empty list still comes out as a valid "[]".
    root.Raw("effects", effects + "]");
    std::string diagnostics = "[";
    for (const Diagnostic& d : report.diagnostics) {
        if (diagnostics.size() > 1) diagnostics += ",";
        JsonObject(diagnostics)
            .Field("severity", d.severity == Severity::Error ? "error" : "warning")
            .Field("file", d.file)
            .Field("line", d.line)
            .Field("section", d.section)
            .Field("key", d.key)
            .Field("message", d.message)
            .End();
    }
    // The totals and the exit code are the same ones the text form and main use, so a tool need
    // not count the diagnostics itself.
    root.Raw("diagnostics", diagnostics + "]")
        .Field("errors", report.Errors())
        .Field("warnings", report.Warnings())
        .Field("exit_code", report.ExitCode());
    root.End();
    out += "\n";
}

}  // namespace check
