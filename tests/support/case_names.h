// Names each case of a parameterised test by the `name` of its record, so
// that a test reads "Suite/Test.Method/CaseName" rather than an index or a
// dump of the record's bytes:
//   INSTANTIATE_TEST_SUITE_P(Edits, ProfileWriteTest, ValuesIn(kCases), CaseNames());
#ifndef TOVIK_TESTS_SUPPORT_CASE_NAMES_H
#define TOVIK_TESTS_SUPPORT_CASE_NAMES_H

#include <gtest/gtest.h>

#include <string>

namespace tovik_test {

struct CaseNames {
    template <typename Case>
    std::string operator()(const testing::TestParamInfo<Case>& info) const {
        return info.param.name;
    }
};

}  // namespace tovik_test

#endif
