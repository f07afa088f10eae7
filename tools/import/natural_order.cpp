/*
 * Walks two names in step with an index into each, taking whole digit runs where both have one and
 * single characters elsewhere. The first difference decides, but a difference of case alone waits
 * for the final byte comparison. Sorting uses this order; the listing for a note shortens whatever
 * order it is given.
 */
#include "tools/import/natural_order.h"

#include <algorithm>
#include <cctype>
#include <filesystem>

namespace importer {

namespace {

bool Digit(char c) {
    return std::isdigit(static_cast<unsigned char>(c)) != 0;
}

char Folded(char c) {
    return static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
}

}  // namespace

bool NaturalLess(const std::string& a, const std::string& b) {
    size_t i = 0, j = 0;
    while (i < a.size() && j < b.size()) {
        if (Digit(a[i]) && Digit(b[j])) {
            // The runs of digits without their leading zeros: the longer is
            // the larger number, and of equal lengths the first digit that
            // differs decides.
            const size_t startA = i, startB = j;
            while (i < a.size() && a[i] == '0') ++i;
            while (j < b.size() && b[j] == '0') ++j;
            const size_t digitsA = i, digitsB = j;
            while (i < a.size() && Digit(a[i])) ++i;
            while (j < b.size() && Digit(b[j])) ++j;
            // No number is converted, so a run of any length compares without overflow: 007
            // against 12 has lengths 1 and 2, so 007 comes first.
            const size_t lengthA = i - digitsA, lengthB = j - digitsB;
            if (lengthA != lengthB) return lengthA < lengthB;
            const int order = a.compare(digitsA, lengthA, b, digitsB, lengthB);
            if (order != 0) return order < 0;
            const size_t zerosA = digitsA - startA, zerosB = digitsB - startB;
            if (zerosA != zerosB) return zerosA < zerosB;
            continue;
        }
        if (Folded(a[i]) != Folded(b[j])) return Folded(a[i]) < Folded(b[j]);
        ++i;
        ++j;
    }
    // The name that ran out first is the smaller: frame before frame2.
    if (i < a.size() || j < b.size()) return j < b.size();
    return a < b;
}

void SortNaturally(std::vector<std::string>& names) {
    std::sort(names.begin(), names.end(), NaturalLess);
}

std::string OrderShown(const std::vector<std::string>& names) {
    auto name = [&](size_t k) { return std::filesystem::path(names[k]).filename().string(); };
    const size_t n = names.size();
    std::string shown;
    for (size_t k = 0; k < n; ++k) {
        // Of 7 names, indexes 0 to 2 and 4 to 6 are shown; up to 6 names are listed in full.
        if (n > 6 && k == 3) {
            shown += ", ...";
            k = n - 3;
        }
        shown += (k == 0 ? "" : ", ") + name(k);
    }
    return shown;
}

}  // namespace importer
