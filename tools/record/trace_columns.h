// The columns of the recorder's trace: one row per finished pass, each
// column a name for the header and the value it reads from the saver's
// state. Header and rows are made from the same table, so they cannot drift.
#ifndef TOVIK_TOOLS_RECORD_TRACE_COLUMNS_H
#define TOVIK_TOOLS_RECORD_TRACE_COLUMNS_H

#include <cstdint>
#include <ostream>
#include <span>
#include <string>

struct TraceColumn {
    const char* name;
    std::int64_t (*value)(long pass);
};

std::span<const TraceColumn> TraceColumns();
// The names joined by commas, without a line end.
std::string TraceHeader();
// One row: the values joined by commas, and a line end.
void WriteTraceRow(std::ostream& out, long pass);

#endif
