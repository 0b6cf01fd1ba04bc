/*
 * Tests the conversion between 64-bit integers and their text, and the addition that goes with it.
 * Reading takes any text and never fails, writing must survive a round trip through reading, and
 * results out of range stop at the nearest limit.
 */
#include "board/numeric_text.h"

#include <gtest/gtest.h>

#include <limits>

namespace forest {
namespace {

TEST(NumericText, ReadsTheLeadingNumber) {
    constexpr auto max = std::numeric_limits<std::int64_t>::max();
    constexpr auto min = std::numeric_limits<std::int64_t>::min();
    // Leading spaces are skipped and reading stops at the first non-digit, so " 12abc" gives 12; a
    // lone minus has no digits and gives 0. One past the maximum already clamps.
    const struct {
        const char* text;
        std::int64_t value;
    } cases[] = {
        {"0", 0},
        {"-11", -11},
        {" 12abc", 12},
        {"abc", 0},
        {"", 0},
        {"370", 370},
        {"-", 0},
        {"  -0", 0},
        {"9223372036854775807", max},
        {"9223372036854775808", max},
        {"123456789012345678901234567890", max},
        {"-9223372036854775808", min},
        {"-99999999999999999999", min},
    };
    for (const auto& c : cases) EXPECT_EQ(readNumber(c.text), c.value) << '"' << c.text << '"';
}

TEST(NumericText, WritesTheShortestFormThatReadsBack) {
    for (std::int64_t v :
         {std::int64_t{0}, std::int64_t{-11}, std::int64_t{370},
          std::numeric_limits<std::int64_t>::max(), std::numeric_limits<std::int64_t>::min()}) {
        const std::string text = writeNumber(v);
        // Both limits are among the values, so the minimum, which has no positive counterpart,
        // must survive too.
        EXPECT_EQ(readNumber(text), v);
        EXPECT_NE(text.front(), ' ');
        EXPECT_NE(text.front(), '+');
    }
    EXPECT_EQ(writeNumber(-11), "-11");
}

TEST(NumericText, ArithmeticSaturatesInsteadOfOverflowing) {
    constexpr auto max = std::numeric_limits<std::int64_t>::max();
    constexpr auto min = std::numeric_limits<std::int64_t>::min();
    EXPECT_EQ(addSaturating(max, 1), max);
    EXPECT_EQ(addSaturating(min, -11), min);
    EXPECT_EQ(addSaturating(-11, 370), 359);
}

}  // namespace
}  // namespace forest
