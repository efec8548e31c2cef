/*
 * Drives the city picker through a fake transport and a UI driver. openCities answers the cities
 * request, opens the picker from a caller and advances the loop so the reply arrives. Helpers read
 * the table back as header letters and city names, and run a search by tapping the keyword field,
 * emptying it and typing. The tests cover grouping by initial, the index popup, search results, a
 * tap that only ends editing, and the two ways a chosen city leaves the screen: on to a city's
 * road-show list, or back to a caller that takes a city.
 */
#include "events/BRVCityListViewController.h"
#include "events/BRVCityRoadShowListViewController.h"
#include "events/BRVShopSearchViewControllerDelegate.h"
#include "tests/events/EventsFixture.h"

#include <gtest/gtest.h>

namespace {

using testing_support::reply;
using Texts = std::vector<std::string>;

// Three of the names fall under the initial C and one under X. The grouping test expects the
// reply's order to be kept inside each group.
constexpr const char* citiesReply =
    R"([{"Id":4,"Name":"重庆"},{"Id":5,"Name":"长沙"},{"Id":7,"Name":"成都"},{"Id":6,"Name":"厦门"}])";

// A store locator stand-in: a screen that takes the chosen city.
class CityReceiver final : public testing_support::PlainScreen, public BRVShopSearchViewControllerDelegate {
public:
    // Records each received city as "id name", so the store-mode test can compare plain text.
    void receiveSelectedCityId(int32_t cityId, const std::string& cityName) override {
        received.push_back(std::to_string(cityId) + " " + cityName);
    }
    Texts received;
};

class CityListTest : public events_testing::EventsScreenTest {
protected:
    std::shared_ptr<BRVCityListViewController> openCities(const std::shared_ptr<ui::ViewController>& caller,
                                                          bool storeMode) {
        // The reply is registered before the picker opens, so its request finds an answer. The
        // advance then lets it arrive.
        transport->respond("/GetCities", reply(200, citiesReply));
        Go2PageUtility::go2CityListViewController(caller, storeMode);
        driver->advance(1);
        return topScreen<BRVCityListViewController>();
    }

    std::shared_ptr<ui::TableView> tableOf(const BRVCityListViewController& screen) const {
        return outlet<ui::TableView>(screen, "m_tableView");
    }
    std::shared_ptr<ui::TextField> keywordOf(const BRVCityListViewController& screen) const {
        return outlet<ui::TextField>(screen, "m_textField_keyword");
    }

    // What the table shows: a header's letter, or a city's name, top to bottom.
    Texts shown(BRVCityListViewController& screen) const {
        Texts rows;
        auto& table = *tableOf(screen);
        for (int section = 0; section < table.numberOfSections(); ++section) {
            if (auto header = table.headerView(section)) {
                auto letter = std::dynamic_pointer_cast<ui::Label>(
                    header->viewWithTag(BRVCityListViewController::headerLetterTag));
                rows.push_back("[" + letter->text() + "]");
            }
            for (int row = 0; row < table.numberOfRows(section); ++row) {
                auto cell = table.cellForRow({section, row});
                auto name = cell ? std::dynamic_pointer_cast<ui::Label>(
                                       cell->viewWithTag(BRVCityListViewController::cityNameTag))
                                 : nullptr;
                rows.push_back(name ? name->text() : "?");
            }
        }
        return rows;
    }

    void search(BRVCityListViewController& screen, const std::string& keyword) {
        ASSERT_TRUE(driver->tap(keywordOf(screen)));
        // Deletes one character at a time until the field is empty, so the new keyword is not
        // added to the previous one.
        while (!keywordOf(screen)->text().value_or("").empty())
            driver->window().deleteBackward();
        driver->type(keyword);
        // Pressing Return starts the search.
        driver->pressReturn();
    }
};

TEST_F(CityListTest, CitiesAreGroupedUnderTheInitialsOfTheirReading) {
    auto screen = openCities(home, false);
    ASSERT_TRUE(screen);
    EXPECT_EQ(shown(*screen), (Texts{"[C]", "重庆", "长沙", "成都", "[X]", "厦门"}));
    EXPECT_EQ(tableOf(*screen)->sectionIndexView()->titles(), (Texts{"C", "X"}));
    EXPECT_EQ(tableOf(*screen)->sectionIndexView()->indexColor(),
              BRVStatusUtility::getTextRGBColor_sameRed());
    auto strip = std::dynamic_pointer_cast<ui::Button>(
        screen->view()->viewWithTag(BRVBaseViewController::backButtonTag));
    EXPECT_EQ(strip->currentTitle(), "城市列表");
}

TEST_F(CityListTest, TouchingALetterOfTheIndexFlashesItLarge) {
    auto screen = openCities(home, false);
    auto index = tableOf(*screen)->sectionIndexView();
    auto popup = std::dynamic_pointer_cast<ui::Label>(
        screen->view()->viewWithTag(BRVCityListViewController::letterPopupTag));
    ASSERT_TRUE(popup);
    EXPECT_EQ(popup->alpha(), 0);
    // A point two units above the bottom of the index, converted to window coordinates, falls on
    // its last letter, X.
    auto bottom = index->convertPointTo({index->bounds().width() / 2, index->bounds().height() - 2}, nullptr);
    // A drag that starts and ends at the same point acts as a held touch on that letter.
    driver->drag(bottom, bottom, 0.1, 1);
    EXPECT_EQ(popup->text(), "X");
    // The popup sits at x 230, and at half the table's height plus 90 down.
    EXPECT_EQ(popup->frame().y(), int(tableOf(*screen)->frame().height() / 2) + 90);
    EXPECT_EQ(popup->frame().x(), 230);
    driver->advance(1);
    EXPECT_GT(popup->presentationState().alpha, 0);
    // The popup is visible one second after the touch and has faded out completely after a further
    // 1.1 seconds.
    driver->advance(1.1);
    EXPECT_EQ(popup->presentationState().alpha, 0);
}

TEST_F(CityListTest, ASearchListsALetterGroupOrTheNamesHoldingTheKeyword) {
    auto screen = openCities(home, false);
    struct Case {
        const char* keyword;
        Texts rows;
        bool found;
    };
    // A single Latin letter lists that letter's group, and other text matches the names that
    // contain it. When nothing matches, the table is hidden and keeps the previous search's rows,
    // which is why z and 上海 still list the C group.
    for (const auto& c :
         {Case{"x", {"厦门"}, true}, Case{"庆", {"重庆"}, true}, Case{"c", {"重庆", "长沙", "成都"}, true},
          Case{"z", {"重庆", "长沙", "成都"}, false}, Case{"上海", {"重庆", "长沙", "成都"}, false}}) {
        SCOPED_TRACE(c.keyword);
        search(*screen, c.keyword);
        EXPECT_EQ(outlet<ui::Label>(*screen, "m_label_noResultTip")->isHidden(), c.found);
        EXPECT_EQ(tableOf(*screen)->isHidden(), !c.found);
        EXPECT_EQ(shown(*screen), c.rows);
        EXPECT_TRUE(tableOf(*screen)->sectionIndexView()->isHidden());
    }
    auto field = keywordOf(*screen);
    ASSERT_TRUE(driver->tap(field));
    // Touching the clear button empties the field and brings back the full list: two headers and
    // four cities.
    auto clear = field->convertPointTo(field->clearButtonRect().center(), nullptr);
    driver->drag(clear, clear, 0.05, 1);
    EXPECT_EQ(field->text().value_or(""), "");
    EXPECT_FALSE(tableOf(*screen)->isHidden());
    EXPECT_TRUE(outlet<ui::Label>(*screen, "m_label_noResultTip")->isHidden());
    EXPECT_EQ(shown(*screen).size(), 6u);

    // An empty keyword raises an alert with its title and message joined by a slash.
    search(*screen, "");
    EXPECT_EQ(takeAlerts(), Texts{"温馨提示/请输入关键字"});
}

TEST_F(CityListTest, ATapWhileTheKeywordIsEditedOnlyEndsTheEditing) {
    auto screen = openCities(home, false);
    ASSERT_TRUE(driver->tap(keywordOf(*screen)));
    auto row = tableOf(*screen)->cellForRow({0, 0});
    // The first tap on a row only ends the keyword editing. The second tap opens that city's
    // road-show list, with id 4 passed as text.
    ASSERT_TRUE(driver->tap(row));
    EXPECT_FALSE(keywordOf(*screen)->isFirstResponder());
    EXPECT_EQ(topScreen<BRVCityListViewController>(), screen);
    ASSERT_TRUE(driver->tap(row));
    driver->advance(1);
    auto roadShows = topScreen<BRVCityRoadShowListViewController>();
    ASSERT_TRUE(roadShows);
    EXPECT_EQ(roadShows->m_str_cityId, "4");
    EXPECT_EQ(roadShows->m_str_cityName, "重庆");
}

TEST_F(CityListTest, InStoreModeACityGoesBackToTheLocator) {
    auto locator = std::make_shared<CityReceiver>();
    push(locator);
    auto screen = openCities(locator, true);
    // In store mode the second row of the C group, city 5, goes back to the locator, which ends up
    // on top again.
    ASSERT_TRUE(driver->tap(tableOf(*screen)->cellForRow({0, 1})));
    driver->advance(1);
    EXPECT_EQ(locator->received, Texts{"5 长沙"});
    EXPECT_EQ(navigation->topViewController(), locator);

    auto plain = std::make_shared<testing_support::PlainScreen>();
    push(plain);
    // A plain screen does not take a city, so choosing a row leaves the picker on top.
    screen = openCities(plain, true);
    ASSERT_TRUE(driver->tap(tableOf(*screen)->cellForRow({0, 0})));
    driver->advance(1);
    EXPECT_EQ(topScreen<BRVCityListViewController>(), screen)
        << "a caller that takes no city keeps the list up";
}

} // namespace
