// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/integer_rule.h"

#include <gtest/gtest.h>

namespace {

// Feeds parseInteger a table of texts, each with the number expected or nullopt where the text
// must be refused. Leading spaces are skipped, and a sign may stand before decimal digits but not
// before a hexadecimal prefix.
struct Case {
    const char *text;
    std::optional<int> value;
};

class IntegerRule : public testing::TestWithParam<Case> {};

TEST_P(IntegerRule, ReadsTextAsTheSpinFieldsAndSettingsFileDo)
{
    const Case &c = GetParam();
    EXPECT_EQ(parseInteger(QString::fromUtf8(c.text)), c.value) << "text: \"" << c.text << '"';
}

// Hexadecimal fills all 32 bits, so $FFFFFFFF is -1, while decimal 2147483648 is refused as too
// large. The lowest int is written as -2147483647 - 1 because the literal 2147483648 does not fit
// an int.
INSTANTIATE_TEST_SUITE_P(Table, IntegerRule, testing::Values(
    Case{"0", 0}, Case{"6", 6}, Case{"007", 7}, Case{"  +5", 5}, Case{"-12", -12}, Case{"+0", 0},
    Case{"2147483647", 2147483647}, Case{"2147483648", std::nullopt},
    Case{"-2147483648", -2147483647 - 1}, Case{"-2147483649", std::nullopt},
    Case{"99999999999999999999", std::nullopt},
    Case{"$FFFFFFFF", -1}, Case{"$ff", 255}, Case{"x1A", 26}, Case{"X1a", 26}, Case{"0x10", 16},
    Case{"0X7fffffff", 2147483647}, Case{"0x80000000", -2147483647 - 1}, Case{"  $10", 16},
    Case{"$100000000", std::nullopt}, Case{"0x", std::nullopt}, Case{"$", std::nullopt},
    Case{"-0x10", std::nullopt}, Case{"+$10", std::nullopt}, Case{"0xg", std::nullopt},
    Case{"", std::nullopt}, Case{"   ", std::nullopt}, Case{"+", std::nullopt}, Case{"-", std::nullopt},
    Case{"5 ", std::nullopt}, Case{"5x", std::nullopt}, Case{"\t5", std::nullopt}, Case{"1.5", std::nullopt},
    Case{"abc", std::nullopt}, Case{"\xd9\xa5", std::nullopt} /* Arabic-Indic five is no digit here */));

} // namespace
