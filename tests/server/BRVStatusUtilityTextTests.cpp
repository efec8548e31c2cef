/*
 * Checks the status text helpers: grouping cities under an index key, finding a road show by ID,
 * building the share URL, and turning promotion store types and benefit descriptions into display
 * text. Each test builds plain records and compares the result with literal expected values.
 */
#include "platform/core/Settings.h"
#include "server/status/BRVStatusUtility.h"

#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace {

std::shared_ptr<BRVCityData> city(std::string name) {
    auto data = std::make_shared<BRVCityData>();
    data->mcityName = std::move(name);
    return data;
}

// Returns one group's names in stored order. A missing key gives an empty list, so it compares
// equal to an empty expectation instead of failing on lookup.
std::vector<std::string> namesUnder(const BRVStatusUtility::CityGroups& groups, const std::string& key) {
    std::vector<std::string> names;
    if (auto group = groups.find(key); group != groups.end()) {
        for (auto const& member : group->second)
            names.push_back(member->mcityName);
    }
    return names;
}

TEST(CityGroupsTest, CitiesFallUnderTheInitialOfTheirPlaceNameReadingInInputOrder) {
    std::vector<std::shared_ptr<BRVCityData>> cities;
    for (auto const* name : {"重庆", "长沙", "成都", "厦门", "北京", "泊头", "乐清", "乐山", "abc", "123",
                             "Ａ城", "", "Éclat", " 上海", "zebra", "\xF0\x9F\x98\x80城", "\xFF", "重"})
        cities.push_back(city(name));
    // The null entry at the end must be skipped, since no expected group holds it.
    cities.push_back(nullptr);

    auto groups = BRVStatusUtility::cityListDictByArray(cities);

    std::vector<std::string> keys;
    for (auto const& [key, members] : groups)
        keys.push_back(key);
    // Keys come out in byte order, '#' (0x23) before '1' (0x31) before the capitals. Lower-case
    // Latin names sort under the capital letter, and a digit keeps its own key.
    EXPECT_EQ(keys, (std::vector<std::string>{"#", "1", "A", "B", "C", "L", "X", "Y", "Z"}));
    // Members keep input order. 重 and 长 go under C here, although the per-character table gives
    // them 'z', and 乐 lands under Y or L depending on the whole name. So the grouping uses
    // place-name readings beyond that table.
    EXPECT_EQ(namesUnder(groups, "C"), (std::vector<std::string>{"重庆", "长沙", "成都", "重"}));
    EXPECT_EQ(namesUnder(groups, "X"), std::vector<std::string>{"厦门"});
    EXPECT_EQ(namesUnder(groups, "B"), (std::vector<std::string>{"北京", "泊头"}));
    EXPECT_EQ(namesUnder(groups, "Y"), std::vector<std::string>{"乐清"});
    EXPECT_EQ(namesUnder(groups, "L"), std::vector<std::string>{"乐山"});
    EXPECT_EQ(namesUnder(groups, "Z"), std::vector<std::string>{"zebra"});
    EXPECT_EQ(namesUnder(groups, "A"), std::vector<std::string>{"abc"});
    EXPECT_EQ(namesUnder(groups, "1"), std::vector<std::string>{"123"});
    // The full-width letter, the empty name, the accented letter, the name with a leading space
    // and the escaped byte sequences all fall under '#'.
    EXPECT_EQ(namesUnder(groups, "#"),
              (std::vector<std::string>{"Ａ城", "", "Éclat", " 上海", "\xF0\x9F\x98\x80城", "\xFF"}));
}

TEST(RoadShowIndexTest, FirstRoadShowOfTheIdOrMinusOne) {
    std::vector<std::shared_ptr<BRVRoadShowData>> roadShows;
    for (int id : {4, 9, 9, 2}) {
        roadShows.push_back(std::make_shared<BRVRoadShowData>());
        roadShows.back()->mid = id;
    }
    roadShows.insert(roadShows.begin(), nullptr);
    // Indices count the leading null, so positions 0 to 4 hold null, 4, 9, 9, 2. The first 9 is at
    // 2, and the duplicate at 3 is ignored.
    EXPECT_EQ(BRVStatusUtility::getLocalRoadShowDataIndexFromArray(roadShows, 9), 2);
    EXPECT_EQ(BRVStatusUtility::getLocalRoadShowDataIndexFromArray(roadShows, 2), 4);
    EXPECT_EQ(BRVStatusUtility::getLocalRoadShowDataIndexFromArray(roadShows, 7), -1);
    EXPECT_EQ(BRVStatusUtility::getLocalRoadShowDataIndexFromArray({}, 7), -1);
}

TEST(ShareWebURLTest, IsTheWebHostWithThePagePath) {
    // The host is used as given, with no scheme added, and the page path is appended.
    core::Settings::set("webHost", core::Value("school.example.com"));
    EXPECT_EQ(BRVStatusUtility::getBRVShareWebURL(), "school.example.com/mobile.ashx");
    // Clears the host so later tests start from default settings.
    core::Settings::reset();
}

TEST(PromotionTextsTest, StoreTypeNames) {
    struct Case {
        const char* types;
        const char* expected;
    };
    // Each recognised type adds its name, with a slash after it unless it is the last listed type.
    // Other adds nothing, so a list ending in Other keeps a trailing slash and one starting with
    // Other has none. An empty list yields only the fixed prefix and suffix.
    for (auto const& test : std::vector<Case>{
             {"Commercial,Watsons,Mannings", "各大澜茜雅百货/屈臣氏/万宁专柜"},
             {"Watsons", "各大澜茜雅屈臣氏专柜"},
             {"Commercial,Other", "各大澜茜雅百货/专柜"},
             {"Other,Mannings", "各大澜茜雅万宁专柜"},
             {"", "各大澜茜雅专柜"},
         }) {
        SCOPED_TRACE(test.types);
        EXPECT_EQ(BRVStatusUtility::createPromotionStoreTypeNameByTypes(test.types), test.expected);
    }
}

TEST(PromotionTextsTest, BenefitTitleAndList) {
    struct Case {
        const char* description;
        const char* title;
        const char* list;
    };
    // The description splits on ';'. The last part is the title, and the earlier parts become "- "
    // lines joined by newlines. With fewer than two parts, both results are empty.
    for (auto const& test : std::vector<Case>{
             {"满200送小样;会员双倍积分;活动福利", "活动福利", "- 满200送小样\n- 会员双倍积分"},
             {"赠品;福利", "福利", "- 赠品"},
             {"只有一段", "", ""},
             {"", "", ""},
         }) {
        SCOPED_TRACE(test.description);
        EXPECT_EQ(BRVStatusUtility::createPromotionBenifitTitleByTypes(test.description), test.title);
        EXPECT_EQ(BRVStatusUtility::createPromotionBenifitListByTypes(test.description), test.list);
    }
}

} // namespace
