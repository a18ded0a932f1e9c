#include "game/flow/GameManager.h"

#include <gtest/gtest.h>

#include <limits>
#include <ostream>
#include <string>

namespace {

using game::GameManager;

constexpr float kInf = std::numeric_limits<float>::infinity();
constexpr float kNaN = std::numeric_limits<float>::quiet_NaN();

struct ScoreCase {
    float value;
    std::string plain; // haveIcon false; with the icon it is "$" + plain
    friend std::ostream& operator<<(std::ostream& os, const ScoreCase& c) {
        return os << c.value << " -> " << c.plain;
    }
};

class ShowScoreTest : public ::testing::TestWithParam<ScoreCase> {};

TEST_P(ShowScoreTest, ReadsAsThousandsWithAndWithoutTheIcon) {
    const ScoreCase& c = GetParam();
    EXPECT_EQ(GameManager::ShowScore(c.value, false), c.plain);
    EXPECT_EQ(GameManager::ShowScore(c.value, true), "$" + c.plain);
}

INSTANTIATE_TEST_SUITE_P(
    Table, ShowScoreTest,
    ::testing::Values(
        // The game's own table; nothing reads "0", not a bare ",000".
        ScoreCase{0, "0"}, ScoreCase{7, "7,000"}, ScoreCase{1234, "1,234,000"},
        ScoreCase{1234567, "1,234,567,000"},
        // Nothing rounds to a bare sign; negatives keep theirs.
        ScoreCase{-0.0f, "0"}, ScoreCase{0.4f, "0"}, ScoreCase{-0.4f, "0"}, ScoreCase{-7, "-7,000"},
        ScoreCase{-1234, "-1,234,000"}, ScoreCase{-1234567, "-1,234,567,000"},
        // Halves go away from zero whether the whole part is even or odd.
        ScoreCase{0.5f, "1,000"}, ScoreCase{1.5f, "2,000"}, ScoreCase{2.5f, "3,000"},
        ScoreCase{-0.5f, "-1,000"}, ScoreCase{-2.5f, "-3,000"}, ScoreCase{2.49f, "2,000"},
        ScoreCase{999.5f, "1,000,000"}, ScoreCase{999999.5f, "1,000,000,000"},
        // Seven significant digits, as a float prints, before the rounding.
        ScoreCase{999, "999,000"}, ScoreCase{1000, "1,000,000"}, ScoreCase{999999, "999,999,000"},
        ScoreCase{1e9f, "1,000,000,000,000"}, ScoreCase{16777217.0f, "16,777,220,000"},
        ScoreCase{123456789.0f, "123,456,800,000"}, ScoreCase{1234567.5f, "1,234,568,000"},
        ScoreCase{std::numeric_limits<float>::max(),
                  "340,282,300,000,000,000,000,000,000,000,000,000,000,000"},
        // No digits to show; the text still ends as every score does.
        ScoreCase{kNaN, "NaN,000"}, ScoreCase{kInf, "Infinity,000"},
        ScoreCase{-kInf, "-Infinity,000"}));

struct MoneyCase {
    float value;
    std::string text;
    friend std::ostream& operator<<(std::ostream& os, const MoneyCase& c) {
        return os << c.value << " -> " << c.text;
    }
};

class ShowMoneyTextTest : public ::testing::TestWithParam<MoneyCase> {};

TEST_P(ShowMoneyTextTest, ReadsInUnitsOfThousandsMillionsAndBillions) {
    EXPECT_EQ(GameManager::ShowMoneyText(GetParam().value), GetParam().text);
}

INSTANTIATE_TEST_SUITE_P(
    Table, ShowMoneyTextTest,
    ::testing::Values(
        // The game's own table; nothing reads "0", not a bare ",000".
        MoneyCase{0, "0K"}, MoneyCase{850, "850K"}, MoneyCase{12.5f, "12.5K"},
        MoneyCase{1000, "1M"}, MoneyCase{1234, "1.23M"}, MoneyCase{1500, "1.5M"},
        MoneyCase{999999, "1000M"}, MoneyCase{2500000, "2.5B"},
        // Below 1000: the general form, decimals only where the value has them.
        MoneyCase{999.5f, "999.5K"}, MoneyCase{0.1f, "0.1K"}, MoneyCase{-0.0f, "0K"},
        MoneyCase{-5, "-5K"}, MoneyCase{-1234, "-1234K"}, MoneyCase{-12345678, "-1.234568E+07K"},
        MoneyCase{0.00001f, "1E-05K"},
        // Thousands and millions: two decimals, halves to even, no trailing zeros.
        MoneyCase{1005, "1M"}, MoneyCase{1999.9f, "2M"}, MoneyCase{12345, "12.35M"},
        MoneyCase{1000000, "1B"}, MoneyCase{1e9f, "1000B"}, MoneyCase{16777217.0f, "16.78B"},
        MoneyCase{1e15f, "1000000000B"},
        MoneyCase{std::numeric_limits<float>::max(), "3.40282327376182E+32B"},
        // Not a number compares as no amount below a limit.
        MoneyCase{kNaN, "NaNB"}, MoneyCase{kInf, "InfinityB"}, MoneyCase{-kInf, "-InfinityK"}));

} // namespace
