/*
 * Checks the iCalendar text the calendar store writes beside its events. Long lines are folded at
 * 75 bytes without splitting UTF-8 characters, text values are escaped, and instants are formatted
 * in UTC. The export file is rewritten after every save and removal, rebuilt from stored events
 * when it is missing, and absent when no event is left. A last test puts control characters into
 * every text field and checks that each exported line still ends in CRLF and holds none of them.
 */
#include "platform/core/AtomicFile.h"
#include "platform/services/calendar/CalendarStore.h"
#include "platform/services/calendar/ICalendar.h"
#include "tests/support/ScratchFolder.h"

#include <filesystem>
#include <gtest/gtest.h>
#include <sys/stat.h>

namespace {

using services::ICalendar;

// Counts the occurrences of part in text. Each search restarts one byte after the last hit, so
// overlapping matches count too.
size_t count(const std::string& text, std::string_view part) {
    size_t found = 0;
    for (auto at = text.find(part); at != std::string::npos; at = text.find(part, at + 1))
        ++found;
    return found;
}

TEST(ICalendarTest, LinesAreFoldedAt75BytesBetweenCharactersAndTextsEscaped) {
    std::string ascii(80, 'a');
    // 80 ASCII bytes give one full 75-byte line, then a CRLF, a single space and the remaining 5
    // bytes.
    EXPECT_EQ(ICalendar::folded(ascii), std::string(75, 'a') + "\r\n " + std::string(5, 'a') + "\r\n");
    EXPECT_EQ(ICalendar::folded("SUMMARY:短"), "SUMMARY:短\r\n");
    // "DESCRIPTION:" is 12 bytes and each of the 80 characters appended below takes 3 bytes in
    // UTF-8, so the 252-byte line has to be folded several times, and only on character
    // boundaries.
    std::string chinese = "DESCRIPTION:";
    for (int i = 0; i < 40; ++i)
        chinese += "预约";
    auto folded = ICalendar::folded(chinese);
    std::string unfolded;
    size_t start = 0;
    while (start < folded.size()) {
        size_t end = folded.find("\r\n", start);
        auto line = folded.substr(start, end - start);
        // The 75-byte limit includes the leading space of a continuation line.
        EXPECT_LE(line.size(), 75u);
        // Each line holds whole characters: it never starts with a continuation byte.
        auto first = static_cast<unsigned char>(line[start == 0 ? 0 : 1]);
        EXPECT_NE(first & 0xC0, 0x80);
        // Unfolding drops the single leading space of every continuation line; the rejoined text
        // must equal the input byte for byte.
        unfolded += start == 0 ? line : line.substr(1);
        start = end + 2;
    }
    EXPECT_EQ(unfolded, chinese);

    // Commas, semicolons and backslashes gain a backslash, and both a lone \n and a CRLF become
    // the two characters \n.
    EXPECT_EQ(ICalendar::escapedText("a,b;c\\d\ne\r\nf"), "a\\,b\\;c\\\\d\\ne\\nf");
    EXPECT_EQ(ICalendar::utcTime(1'400'000'000), "20140513T165320Z");
    // With the date-only flag the same instant keeps just its day.
    EXPECT_EQ(ICalendar::utcTime(1'400'000'000, true), "20140513");
}

class CalendarExportTest : public ::testing::Test {
protected:
    std::string exported() const {
        // A missing export file reads as an empty string, so checks on its text fail rather than
        // throw.
        return core::readWholeFile(m_folder / services::CalendarStore::exportFileName).value_or("");
    }

    testing_support::ScratchFolder m_folder{"calendar-export"};
};

TEST_F(CalendarExportTest, TheICalendarFileFollowsEverySaveAndRemoval) {
    services::CalendarStore store(m_folder);
    services::CalendarEvent reservation;
    reservation.title = "解放碑时代广场专柜清透裸妆";
    reservation.location = "重庆市渝中区邹容路100号";
    // This is 400 seconds after the instant formatted as 16:53:20 UTC above, so the event starts
    // at 17:00:00 and, with the hour added, ends at 18:00:00, as the DTSTART and DTEND check
    // expects.
    reservation.start = 1'400'000'400;
    reservation.end = reservation.start + 3600;
    reservation.url = "http://school.example.cn";
    reservation.notes = "我用澜茜雅妆艺学院手机APP预约了#解放碑时代广场专柜清透裸妆#活动！";
    reservation.alarmOffset = -86400;
    ASSERT_TRUE(store.save(reservation));
    auto other = reservation;
    // Clearing the identifier keeps the copy from replacing the first event when it is saved, so
    // two VEVENT blocks are expected.
    other.identifier.clear();
    other.title = "观音桥大融城专柜职场干练妆";
    // Only the first event keeps its alarm, so exactly one TRIGGER line is expected: the offset of
    // -86400 seconds written as -PT86400S.
    other.alarmOffset.reset();
    ASSERT_TRUE(store.save(other));

    auto text = exported();
    EXPECT_TRUE(text.starts_with("BEGIN:VCALENDAR\r\nVERSION:2.0\r\n"));
    EXPECT_TRUE(text.ends_with("END:VCALENDAR\r\n"));
    EXPECT_EQ(count(text, "BEGIN:VEVENT"), 2u);
    EXPECT_NE(text.find("UID:" + reservation.identifier + "\r\n"), std::string::npos);
    EXPECT_NE(text.find("DTSTART:20140513T170000Z\r\nDTEND:20140513T180000Z\r\n"), std::string::npos);
    EXPECT_NE(text.find("SUMMARY:解放碑时代广场专柜清透裸妆\r\n"), std::string::npos);
    EXPECT_EQ(count(text, "TRIGGER:-PT86400S\r\n"), 1u);
    struct stat info {};
    ASSERT_EQ(::stat((m_folder / services::CalendarStore::exportFileName).c_str(), &info), 0);
    // The export must be readable and writable by its owner only.
    EXPECT_EQ(info.st_mode & 0777, 0600u);

    ASSERT_TRUE(store.remove(reservation.identifier));
    text = exported();
    EXPECT_EQ(count(text, "BEGIN:VEVENT"), 1u);
    EXPECT_EQ(text.find(reservation.identifier), std::string::npos);

    // A store that finds no file writes it afresh from what it holds.
    std::filesystem::remove(m_folder / services::CalendarStore::exportFileName);
    services::CalendarStore reopened(m_folder);
    EXPECT_TRUE(reopened.event(other.identifier));
    EXPECT_EQ(count(exported(), "UID:" + other.identifier), 1u);

    // A calendar needs an event: without one there is no file.
    ASSERT_TRUE(reopened.remove(other.identifier));
    EXPECT_FALSE(std::filesystem::exists(m_folder / services::CalendarStore::exportFileName));
    // A store opened over a folder with no events writes no file either.
    services::CalendarStore emptied(m_folder);
    EXPECT_TRUE(emptied.events(0, 2e9).empty());
    EXPECT_FALSE(std::filesystem::exists(m_folder / services::CalendarStore::exportFileName));
}

TEST_F(CalendarExportTest, ControlCharactersInTextsLeaveEveryLineValid) {
    services::CalendarStore store(m_folder);
    services::CalendarEvent event;
    event.title = "解放碑\x01专柜\x1b[31m";
    // The literal is split so that the hex escape \x7f does not absorb the digits after it. The
    // NUL byte is appended on its own because a string built from a C string would end there.
    event.location = std::string("邹容路\x7f"
                                 "100号") +
                     '\0' + "后";
    event.notes = "第一行\r第二行\t制表\x0b";
    // The form feed and newline inside the URL must not let "X-INJECTED:1" begin a line of its
    // own.
    event.url = "http://school.example.cn/\x0c\nX-INJECTED:1";
    event.start = 1'400'000'400;
    event.end = event.start + 3600;
    event.alarmOffset = -86400;
    ASSERT_TRUE(store.save(event));

    auto text = exported();
    size_t start = 0;
    while (start < text.size()) {
        size_t end = text.find("\r\n", start);
        ASSERT_NE(end, std::string::npos) << "every line ends with CRLF";
        auto line = text.substr(start, end - start);
        // Once cast to unsigned char, the bytes of multibyte UTF-8 characters are 0x80 or above,
        // so only real control characters trip this check; tab is allowed.
        for (char c : line)
            EXPECT_FALSE((static_cast<unsigned char>(c) < 0x20 && c != '\t') || c == 0x7F)
                << "a control character in: " << line;
        EXPECT_FALSE(line.starts_with("X-INJECTED")) << "a URL starts no line of its own";
        start = end + 2;
    }
    // \x01 and \x1b are dropped from the title, while the printable "[31m" that followed the
    // escape stays.
    EXPECT_NE(text.find("SUMMARY:解放碑专柜[31m\r\n"), std::string::npos);
    // The lone CR becomes an escaped newline, the tab stays, and the trailing vertical tab is
    // dropped.
    EXPECT_NE(text.find("DESCRIPTION:第一行\\n第二行\t制表\r\n"), std::string::npos);
}

} // namespace
