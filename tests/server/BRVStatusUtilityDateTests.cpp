/*
 * Checks BRVStatusUtility's conversions between date texts and seconds since 1970 under a chosen
 * locale and time zone. The fixture sets en_US and Asia/Shanghai before each test and clears both
 * afterwards, so a test that switches zone or locale partway through leaves nothing behind for the
 * next.
 */
#include "platform/core/DateFormat.h"
#include "server/status/BRVStatusUtility.h"

#include <gtest/gtest.h>

namespace {

// 2014/06/05 14:30 in Shanghai (UTC+8).
constexpr double afternoonInShanghai = 1401949800;
// 2014/06/05 00:00 in Shanghai.
constexpr double midnightInShanghai = 1401897600;

class DatesTest : public ::testing::Test {
protected:
    void SetUp() override {
        core::DateFormat::setLocale("en_US");
        core::DateFormat::setTimeZone("Asia/Shanghai");
    }
    void TearDown() override {
        core::DateFormat::setLocale("");
        core::DateFormat::setTimeZone("");
    }
};

TEST_F(DatesTest, TextsParseInTheSetTimeZone) {
    EXPECT_EQ(BRVStatusUtility::getTimeIntervalByStr("2014/06/05 14:30"), afternoonInShanghai);
    EXPECT_EQ(BRVStatusUtility::getTimeIntervalyyyyMMddByStr("2014/06/05"), midnightInShanghai);

    // In UTC the same wall-clock text names a moment 8 hours later: 14:30 UTC instead of 14:30 at
    // UTC+8.
    core::DateFormat::setTimeZone("UTC");
    EXPECT_EQ(BRVStatusUtility::getTimeIntervalByStr("2014/06/05 14:30"), afternoonInShanghai + 8 * 3600);
}

TEST_F(DatesTest, TextsThatDoNotParseGiveZero) {
    // Wrong separators, a missing or extra part, and impossible dates such as month 13 or 30
    // February all give 0 rather than a rolled-over date.
    for (auto const* text : {"", "2014-06-05 14:30", "2014/06/05", "2014/06/05 14:30 extra",
                             "2014/13/05 10:00", "2014/02/30 10:00", "soon"}) {
        SCOPED_TRACE(text);
        EXPECT_EQ(BRVStatusUtility::getTimeIntervalByStr(text), 0);
    }
    // The day-only parser rejects a text that carries a time, and a text with trailing characters.
    EXPECT_EQ(BRVStatusUtility::getTimeIntervalyyyyMMddByStr("2014/06/05 14:30"), 0);
    EXPECT_EQ(BRVStatusUtility::getTimeIntervalyyyyMMddByStr("05/06/2014x"), 0);
}

TEST_F(DatesTest, MonthDayAndTimeOfAMoment) {
    EXPECT_EQ(BRVStatusUtility::getMonthByIntervalSince1970(afternoonInShanghai), "JUN");
    EXPECT_EQ(BRVStatusUtility::getDayByIntervalSince1970(afternoonInShanghai), "5");
    EXPECT_EQ(BRVStatusUtility::getTimeByIntervalSince1970(afternoonInShanghai), "14:30");
    EXPECT_EQ(BRVStatusUtility::getTimeByIntervalSince1970(midnightInShanghai + 5 * 60), "00:05");

    core::DateFormat::setTimeZone("UTC");
    // Midnight on 5 June in Shanghai is 16:00 on 4 June in UTC, so both the day and the time
    // follow the set zone.
    EXPECT_EQ(BRVStatusUtility::getDayByIntervalSince1970(midnightInShanghai), "4");
    EXPECT_EQ(BRVStatusUtility::getTimeByIntervalSince1970(midnightInShanghai), "16:00");
}

TEST_F(DatesTest, ShortMonthFollowsTheLocale) {
    // The month text comes from the locale: zh_CN gives 6月 and fr_FR gives JUIN, upper-cased like
    // JUN.
    core::DateFormat::setLocale("zh_CN");
    EXPECT_EQ(BRVStatusUtility::getMonthByIntervalSince1970(afternoonInShanghai), "6月");
    core::DateFormat::setLocale("fr_FR");
    EXPECT_EQ(BRVStatusUtility::getMonthByIntervalSince1970(afternoonInShanghai), "JUIN");
}

} // namespace
