// Names in the order file managers show them: runs of digits compare as
// numbers, so frame2 comes before frame10 whether or not the numbers are
// padded with zeros.
#ifndef TOVIK_TOOLS_IMPORT_NATURAL_ORDER_H
#define TOVIK_TOOLS_IMPORT_NATURAL_ORDER_H

#include <string>
#include <vector>

namespace importer {

// Whether a comes before b: letters without regard to case, digits by the
// number they make (of equal numbers the one with fewer leading zeros
// first), and names equal so far by their bytes, so that the order is total.
bool NaturalLess(const std::string& a, const std::string& b);

// The names in that order.
void SortNaturally(std::vector<std::string>& names);

// "f1.png, f2.png ... f12.png": the first and last few of names, for a note.
std::string OrderShown(const std::vector<std::string>& names);

}  // namespace importer

#endif
