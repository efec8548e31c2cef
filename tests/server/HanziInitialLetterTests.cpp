/*
 * Checks the lookup from one UTF-16 code unit to the lower-case initial of its reading, and what
 * comes back outside the table.
 */
#include "server/status/hanziInitialLetter.h"

#include <algorithm>
#include <gtest/gtest.h>
#include <string>

namespace {

TEST(HanziInitialLetterTest, ListedRowsHoldTheirLetters) {
    // Each character has a single fixed letter, so one with several readings gets just one: 重 and
    // 长 give 'z', 厦 gives 's'.
    const std::pair<char16_t, char> rows[] = {
        {u'重', 'z'}, {u'长', 'z'}, {u'厦', 's'}, {u'行', 'x'},     {u'乐', 'l'}, {u'蚌', 'b'}, {u'朝', 'c'},
        {u'都', 'd'}, {u'一', 'y'}, {u'丁', 'd'}, {u'七', 'q'},     {u'万', 'w'}, {u'三', 's'}, {u'北', 'b'},
        {u'京', 'j'}, {u'上', 's'}, {u'海', 'h'}, {u'广', 'g'},     {u'深', 's'}, {u'成', 'c'}, {u'西', 'x'},
        {u'安', 'a'}, {u'哈', 'h'}, {u'尔', 'e'}, {u'\x9FA5', 'y'},
    };
    for (auto [character, letter] : rows) {
        SCOPED_TRACE(static_cast<int>(character));
        EXPECT_EQ(hanziInitialLetter(character), letter);
    }
}

TEST(HanziInitialLetterTest, TableCoversTheRangeWithTheTwentyThreeLetters) {
    auto table = pinyinInitialTable();
    // 20902 entries span 0x4E00 to 0x9FA5 inclusive (0x9FA5 - 0x4E00 + 1 = 20902), matching the
    // edges checked below.
    ASSERT_EQ(table.size(), 20902u);
    std::string used;
    for (char letter : table) {
        if (used.find(letter) == std::string::npos)
            used += letter;
    }
    std::ranges::sort(used);
    // Exactly 23 letters appear; the table never holds i, u or v.
    EXPECT_EQ(used, "abcdefghjklmnopqrstwxyz");
}

TEST(HanziInitialLetterTest, OtherCodeUnitsGiveTheirLowByte) {
    EXPECT_EQ(hanziInitialLetter(u'a'), 'a');
    EXPECT_EQ(hanziInitialLetter(u'Q'), 'Q');
    EXPECT_EQ(hanziInitialLetter(u'7'), '7');
    // Just outside the table on either side, the result is the low byte: 0x4DFF gives 0xFF and
    // 0x9FA6 gives 0xA6.
    EXPECT_EQ(hanziInitialLetter(u'\x4DFF'), '\xFF');
    EXPECT_EQ(hanziInitialLetter(u'\x9FA6'), '\xA6');
}

} // namespace
