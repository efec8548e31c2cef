/*
 * Unit tests that use the server's parts directly, without HTTP: the device hash, command-line and
 * settings options, token expiry under an injected clock, read tracking for member answers, salted
 * password hashes and the demo content files. Tests that need resources find them through
 * BRV_SOURCE_DIR, or the current directory when it is unset.
 */
#include "platform/core/Settings.h"
#include "tools/stand-in/ChinaTime.h"
#include "tools/stand-in/DemoContent.h"
#include "tools/stand-in/DeviceHash.h"
#include "tools/stand-in/MemberStore.h"
#include "tools/stand-in/PasswordHasher.h"
#include "tools/stand-in/StandInOptions.h"
#include "tools/stand-in/TokenStore.h"

#include <chrono>
#include <cstdlib>
#include <ctime>
#include <gtest/gtest.h>
#include <set>

namespace standin_tests {

// The hyphenated and the plain form of the identifier hash alike, so hyphens do not change the
// result.
TEST(DeviceHashTest, MatchesTheOneAtATimeHashByteReversed) {
    EXPECT_EQ(standin::DeviceHash::hashCode("9F3B2C1A-0D4E-4F6A-8B7C-112233445566", "Tst0123456"),
              "9BD2F9DB");
    EXPECT_EQ(standin::DeviceHash::hashCode("9F3B2C1A0D4E4F6A8B7C112233445566", "Tst0123456"), "9BD2F9DB");
    // Non-ASCII characters count as UTF-16 code units.
    EXPECT_EQ(standin::DeviceHash::hashCode("设备-Ω", "Tst0123456"), "77DB25E2");
}

TEST(StandInOptionsTest, TheSocialNetworksFollowTheStandInsPortAndTheWebHostGiven) {
    const char* source = std::getenv("BRV_SOURCE_DIR");
    std::string settings = std::string("--settings=") + (source ? source : ".") + "/resources/settings.json";
    struct Case {
        std::vector<std::string> flags;
        std::vector<int> socialPorts;
        std::string webHost;
    } cases[] = {
        {{}, {8443}, "127.0.0.1:8080"},
        {{"--port=9000"}, {8443}, ""},
        {{"--port=9000", "--web-host=127.0.0.1:8080"}, {8443}, "127.0.0.1:8080"},
        {{"--port=0"}, {0}, ""},
        {{"--port=0", "--web-host=10.0.0.2:8000"}, {0}, "10.0.0.2:8000"},
        {{"--port=0", "--renren-api-host=127.0.0.1:9443"}, {0, 9443}, ""},
    };
    for (const auto& test : cases) {
        std::vector<const char*> argv = {"brv-stand-in", settings.c_str()};
        for (const auto& flag : test.flags)
            argv.push_back(flag.c_str());
        SCOPED_TRACE(argv.back());
        // The option flags and the settings flags are merged before parsing, so the parser accepts
        // both kinds of argument.
        auto flags = standin::StandInOptions::flags();
        for (auto& flag : core::Settings::flags(static_cast<int>(argv.size()), argv.data()))
            flags.push_back(flag);
        std::string error;
        auto commandLine = core::CommandLine::parse(static_cast<int>(argv.size()), argv.data(), flags, error);
        ASSERT_TRUE(commandLine) << error;
        auto options = standin::StandInOptions::fromCommandLine(*commandLine, error);
        ASSERT_TRUE(options) << error;
        ASSERT_TRUE(core::Settings::load(*commandLine));
        options->takeSettings(*commandLine);
        // Settings are global, so they are reset after each case; otherwise one row's loaded
        // settings would carry into the next.
        core::Settings::reset();
        EXPECT_EQ(options->socialPorts, test.socialPorts);
        EXPECT_EQ(options->webHost, test.webHost);
    }
}

TEST(TokenStoreTest, ExpiresTokensAfterTheirLifetimeOnly) {
    auto now = std::chrono::steady_clock::time_point{};
    // The clock is a lambda reading the local now, so the test moves time by hand from the zero
    // time point.
    standin::TokenStore tokens(std::chrono::seconds(60), [&now] { return now; });
    auto token = tokens.issue();
    tokens.signIn(token, 7);
    now += std::chrono::seconds(59);
    EXPECT_TRUE(tokens.isValid(token));
    EXPECT_EQ(tokens.memberOf(token), 7);
    // At exactly 60 seconds the token is gone, so the lifetime bound is exclusive: 59 s is still
    // valid.
    now += std::chrono::seconds(1);
    EXPECT_FALSE(tokens.isValid(token));
    EXPECT_EQ(tokens.memberOf(token), std::nullopt);

    // A zero lifetime means a token never expires: it is still valid a year later.
    standin::TokenStore forever(std::chrono::seconds(0), [&now] { return now; });
    auto lasting = forever.issue();
    now += std::chrono::hours(24 * 365);
    EXPECT_TRUE(forever.isValid(lasting));
}

TEST(MemberStoreTest, AnAnswerCountsAsNewUntilTheListShowedItAnswered) {
    standin::MemberStore members;
    auto member = members.registerMember("amy@example.cn", "secret1", "Amy", "13800000001").member;
    ASSERT_TRUE(member);
    members.addQuestion(member->id, {"粉底怎么选？", "2024/05/01 10:00", "", "先试色", 100, false});
    // Trace: at time 99 no answer is visible yet, so the count is 0. Listing at 99 records that
    // view, and at 100 the answer counts as 1 unread. Listing at 100 marks it read, so the count
    // drops to 0.
    EXPECT_EQ(members.unreadAnswers(member->id, 99), 0);
    // Listed before the answer came: the answer still counts as new once it is there.
    EXPECT_FALSE(members.takeQuestions(member->id, 99)[0].isAnswered(99));
    EXPECT_EQ(members.unreadAnswers(member->id, 100), 1);
    EXPECT_TRUE(members.takeQuestions(member->id, 100)[0].isAnswered(100));
    EXPECT_EQ(members.unreadAnswers(member->id, 100), 0);
}

TEST(PasswordHasherTest, KeepsOnlySaltedHashes) {
    auto first = standin::PasswordHasher::hash("secret1");
    auto second = standin::PasswordHasher::hash("secret1");
    // Two hashes of one password differ, which points to a fresh salt on each call.
    EXPECT_NE(first, second);
    EXPECT_EQ(first.find("secret1"), std::string::npos);
    EXPECT_TRUE(standin::PasswordHasher::verify("secret1", first));
    EXPECT_FALSE(standin::PasswordHasher::verify("secret2", first));
    // A stored hash with a non-numeric parameter field fails verification instead of matching.
    EXPECT_FALSE(standin::PasswordHasher::verify("secret1", "pbkdf2-sha256$x$00$00"));
}

TEST(DemoContentTest, HoldsTheDemoRecordsTheAppShows) {
    const char* source = std::getenv("BRV_SOURCE_DIR");
    auto demo = standin::DemoContent::load(std::filesystem::path(source ? source : ".") / "resources/demo");
    int fullLooks = 0;
    for (auto& look : demo.looks()) {
        auto steps = look.at("Steps").size();
        // The comparison adds 1 for each look with 4 to 6 steps and 0 otherwise.
        fullLooks += steps >= 4 && steps <= 6;
    }
    EXPECT_GE(fullLooks, 8);
    EXPECT_EQ(demo.categories().size(), 8u);
    std::set<std::string> cities;
    for (auto& city : demo.cities())
        cities.insert(city.at("Name").get<std::string>());
    for (auto* name : {"重庆", "长沙", "厦门", "北京"})
        EXPECT_TRUE(cities.contains(name)) << name;
    std::set<std::string> statuses;
    for (auto& roadshow : demo.roadshows())
        statuses.insert(roadshow.at("Status").get<std::string>());
    // The roadshows must cover exactly these four statuses, no more and no fewer.
    EXPECT_EQ(statuses, (std::set<std::string>{"Active", "Closed", "Full", "Pending"}));
    for (auto* answer : {"none", "skip", "force", "forbidden"})
        EXPECT_NE(demo.updateAnswer(answer), nullptr) << answer;
}

TEST(DemoContentTest, DatesNameTheSameDayInUtcAsInChina) {
    const char* source = std::getenv("BRV_SOURCE_DIR");
    // Half past midnight in China, still the day before in UTC.
    auto now = std::chrono::system_clock::from_time_t(1797352200); // 2026-12-15 16:30 UTC
    auto demo =
        standin::DemoContent::load(std::filesystem::path(source ? source : ".") / "resources/demo", now);
    for (auto& roadshow : demo.roadshows()) {
        auto date = roadshow.at("Date").get<long long>();
        std::time_t seconds = date;
        std::tm utc{};
        gmtime_r(&seconds, &utc);
        // Sixteen bytes hold the ten characters of a YYYY/MM/DD day plus the terminator.
        char day[16];
        std::strftime(day, sizeof day, "%Y/%m/%d", &utc);
        // Each roadshow date, read as Unix seconds, must fall on the same calendar day in UTC as
        // in China.
        EXPECT_EQ(day, standin::ChinaTime::day(date)) << roadshow.at("Id");
    }
}

TEST(DemoContentTest, ChecksEan13Digits) {
    // Check digit trace: the first twelve digits, weighted 1,3,1,3..., sum to 72, and (10 - 72 %
    // 10) % 10 = 8 matches the last digit. A wrong last digit, twelve digits or a letter fail.
    EXPECT_TRUE(standin::DemoContent::isValidEan13("6901234501018"));
    EXPECT_FALSE(standin::DemoContent::isValidEan13("6901234501017"));
    EXPECT_FALSE(standin::DemoContent::isValidEan13("690123450101"));
    EXPECT_FALSE(standin::DemoContent::isValidEan13("69012345010a8"));
}

} // namespace standin_tests
