#include "looks/BRVCosmeticDetailViewController.h"
#include "looks/BRVLikeViewController.h"
#include "looks/BRVNewCosmeticViewController.h"
#include "looks/BRVNewSearchResultViewController.h"
#include "looks/BRVNewSearchViewController.h"
#include "looks/BRVProductInfoViewController.h"
#include "looks/LooksClasses.h"
#include "platform/ui/Layout.h"
#include "platform/ui/Resources.h"
#include "tests/support/UiDriver.h"

#include <array>
#include <filesystem>
#include <fstream>
#include <functional>
#include <gtest/gtest.h>
#include <map>
#include <nlohmann/json.hpp>
#include <set>

namespace {

using nlohmann::json;
using Frame = std::array<double, 4>;
using Frames = std::map<std::string, Frame>;

// A screen with a tall layout: the frames that its "_i5" layout gives the objects named by id or outlet;
// every other view keeps its frame of the plain layout.
struct TallScreen {
    std::string name;
    std::function<std::shared_ptr<core::Object>()> make;
    Frames frames;
};

template <typename Screen>
std::shared_ptr<core::Object> make() {
    return std::make_shared<Screen>();
}

const TallScreen tallScreens[] = {
    {"BRVNewCosmeticViewController",
     make<BRVNewCosmeticViewController>,
     {
         {"view", {0, 0, 320, 568}},
         {"m_label_day", {20, 14, 60, 24}},
         {"m_label_month", {80, 20, 80, 16}},
         {"m_icarousel", {0, 54, 320, 370}},
         {"m_pageControl", {0, 440, 320, 20}},
     }},
    {"BRVCosmeticDetailViewController",
     make<BRVCosmeticDetailViewController>,
     {
         {"view", {0, 0, 320, 504}},
         {"m_textView_description", {42, 344, 268, 156}},
         {"m_scrollView_bottom", {0, 344, 320, 156}},
         {"m_view_product", {220, 0, 278, 156}},
         {"productBackground", {0, 0, 278, 156}},
         {"productToggle", {0, 0, 22, 156}},
         {"m_imgV_product", {30, 10, 126, 126}},
         {"m_btn_productDetail", {30, 10, 126, 126}},
         {"m_label_productName", {166, 8, 104, 36}},
         {"m_label_productCode1", {166, 46, 104, 16}},
         {"m_label_productCode2", {166, 62, 104, 16}},
     }},
    {"BRVNewSearchViewController",
     make<BRVNewSearchViewController>,
     {
         {"view", {0, 0, 320, 504}},
         {"keyboardDismissButton", {0, 0, 320, 504}},
         {"categoryTitle", {15, 102, 290, 20}},
         {"m_iCarousel", {0, 126, 320, 150}},
         {"m_iCarousel_bottom", {0, 306, 320, 150}},
     }},
    {"BRVNewSearchResultViewController",
     make<BRVNewSearchResultViewController>,
     {
         {"view", {0, 0, 320, 504}},
         {"m_label_resultCount", {15, 80, 290, 0}},
         {"m_iCarousel_top", {0, 84, 320, 170}},
         {"m_iCarousel_bottom", {0, 262, 320, 170}},
         {"m_label_noResult", {25, 124, 270, 80}},
         {"m_label_webPage", {15, 462, 170, 24}},
         {"m_btn_webPage", {190, 462, 115, 24}},
     }},
    {"BRVLikeViewController",
     make<BRVLikeViewController>,
     {
         {"view", {0, 0, 320, 504}},
         {"m_iCarousel_top", {0, 48, 320, 170}},
         {"m_iCarousel_bottom", {0, 246, 320, 170}},
         {"m_label_noLikes", {25, 190, 270, 60}},
     }},
    {"BRVProductInfoViewController",
     make<BRVProductInfoViewController>,
     {
         {"view", {0, 0, 320, 504}},
         {"m_view_content", {10, 104, 236, 158}},
         {"m_btn_rate", {254, 104, 56, 48}},
         {"questionButton", {254, 159, 56, 48}},
         {"buyButton", {254, 214, 56, 48}},
     }},
};

json document(const std::string& name) {
    std::ifstream file(ui::Layout::pathFor(name));
    return json::parse(file);
}

Frame frameOf(const ui::View& view) {
    auto frame = view.frame();
    return {frame.x(), frame.y(), frame.width(), frame.height()};
}

// The id and outlets of a layout object.
std::vector<std::string> namesOf(const json& object) {
    std::vector<std::string> names;
    if (object.contains("id"))
        names.push_back(object["id"]);
    if (object.contains("outlet")) {
        auto& outlet = object["outlet"];
        if (outlet.is_array())
            names.insert(names.end(), outlet.begin(), outlet.end());
        else
            names.push_back(outlet);
    }
    return names;
}

struct ViewPair {
    std::vector<std::string> names;
    std::shared_ptr<ui::View> plain;
    std::shared_ptr<ui::View> tall;
};

// Pairs the views that both layouts built for each object of the plain layout. A view adds the subviews of
// the layout after its own (a button's title label), so they are its last ones.
void pairViews(const json& objects, const std::vector<std::shared_ptr<ui::View>>& plain,
               const std::vector<std::shared_ptr<ui::View>>& tall, std::vector<ViewPair>& pairs) {
    ASSERT_EQ(plain.size(), tall.size());
    ASSERT_GE(plain.size(), objects.size());
    size_t first = plain.size() - objects.size();
    for (size_t index = 0; index < objects.size(); ++index) {
        auto& object = objects[index];
        auto& plainView = plain[first + index];
        auto& tallView = tall[first + index];
        ASSERT_EQ(plainView->className(), tallView->className());
        pairs.push_back({namesOf(object), plainView, tallView});
        if (object.contains("subviews"))
            pairViews(object["subviews"], plainView->subviews(), tallView->subviews(), pairs);
    }
}

class TallLayoutTest : public ::testing::Test {
protected:
    void SetUp() override {
        testing_support::UiDriver::prepareUi();
        registerLooksClasses();
    }
};

TEST_F(TallLayoutTest, EveryTallLayoutIsAnOverlayOfItsPlainLayout) {
    std::set<std::string> listed;
    for (auto& screen : tallScreens)
        listed.insert(screen.name + "_i5.json");
    for (auto& entry : std::filesystem::directory_iterator(ui::Resources::layoutsFolder())) {
        auto file = entry.path().filename().string();
        if (!file.ends_with("_i5.json"))
            continue;
        EXPECT_TRUE(listed.contains(file)) << file << " has no table of its frames here";
        EXPECT_EQ(document(entry.path().stem().string()).value("base", ""),
                  file.substr(0, file.size() - std::string_view("_i5.json").size()))
            << file;
    }
}

TEST_F(TallLayoutTest, TallLayoutsMoveTheirNamedViewsAndKeepEveryOtherFrame) {
    for (auto& screen : tallScreens) {
        SCOPED_TRACE(screen.name);
        auto plain = ui::Layout::load(screen.name, screen.make());
        auto tall = ui::Layout::load(screen.name + "_i5", screen.make());
        std::vector<ViewPair> pairs;
        pairViews(document(screen.name)["objects"], plain, tall, pairs);
        std::set<std::string> found;
        for (auto& pair : pairs) {
            Frame expected = frameOf(*pair.plain);
            for (auto& name : pair.names) {
                if (auto listed = screen.frames.find(name); listed != screen.frames.end()) {
                    expected = listed->second;
                    found.insert(name);
                }
            }
            EXPECT_EQ(frameOf(*pair.tall), expected)
                << pair.tall->className() << " " << (pair.names.empty() ? "" : pair.names.front());
        }
        EXPECT_EQ(found.size(), screen.frames.size()) << "a name of the table names no object";
    }
}

} // namespace
