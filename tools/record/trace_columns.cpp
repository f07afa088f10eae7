/*
 * Writes the trace as comma-separated text, header and rows both walking one table in the same
 * order. The values are read from the saver's global state at the moment of the call, so a row
 * must be written before the next pass changes it.
 */
#include "tools/record/trace_columns.h"

#include "anim/state/sequence_state.h"

namespace {

// The order here is the order in the file, so a new entry in the middle shifts the columns after
// it. Only "pass" uses its argument.
const TraceColumn Columns[] = {
    {"pass", [](long pass) -> std::int64_t { return pass; }},
    {"x", [](long) -> std::int64_t { return Seq.X; }},
    {"y", [](long) -> std::int64_t { return Seq.Y; }},
    {"dx", [](long) -> std::int64_t { return Seq.DX; }},
    {"dy", [](long) -> std::int64_t { return Seq.DY; }},
    {"moving_left", [](long) -> std::int64_t { return Seq.MovingLeft; }},
    {"moving_down", [](long) -> std::int64_t { return Seq.MovingDown; }},
    {"cur_frame", [](long) -> std::int64_t { return Seq.CurFrame; }},
    {"hold_counter", [](long) -> std::int64_t { return Seq.HoldCounter; }},
    {"frame_count", [](long) -> std::int64_t { return Seq.FrameCount; }},
    {"effect_index", [](long) -> std::int64_t { return Seq.EffectIndex; }},
    {"wander", [](long) -> std::int64_t { return Wander; }},
    {"burst", [](long) -> std::int64_t { return Seq.Burst; }},
    {"rand_seed", [](long) -> std::int64_t { return RandSeed; }},
};

}  // namespace

std::span<const TraceColumn> TraceColumns() {
    return Columns;
}

std::string TraceHeader() {
    std::string header;
    for (const TraceColumn& column : Columns) {
        if (!header.empty()) header += ',';
        header += column.name;
    }
    return header;
}

void WriteTraceRow(std::ostream& out, long pass) {
    // Empty for the first value and a comma from then on, so the row has no comma at either end.
    const char* separator = "";
    for (const TraceColumn& column : Columns) {
        out << separator << column.value(pass);
        separator = ",";
    }
    out << '\n';
}
