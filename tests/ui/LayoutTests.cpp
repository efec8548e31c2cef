#include "platform/core/Device.h"
#include "platform/ui/Layout.h"
#include "tests/ui/UiFixture.h"

#include <fstream>
#include <gmock/gmock.h>
#include <gtest/gtest.h>

namespace {

using sample::SampleCard;
using sample::SampleScreen;
using testing::AllOf;
using testing::HasSubstr;
using testing::StartsWith;

class LayoutTest : public testing_support::UiTest {
protected:
    // A resources folder of one layout "Broken" with the given text.
    void writeBroken(const std::string& contents) {
        auto folder =
            std::filesystem::path(testing::TempDir()) /
            ("layout-" + std::string(testing::UnitTest::GetInstance()->current_test_info()->name()));
        std::filesystem::create_directories(folder / "layouts");
        std::ofstream(folder / "layouts" / "Broken.json") << contents;
        ui::Resources::setFolder(folder);
    }
};

TEST_F(LayoutTest, FailuresNameTheLayoutAndTheMissingThing) {
    auto inRoot = [](const std::string& subview) {
        return R"({"objects": [{"class": "View", "subviews": [)" + subview + "]}]}";
    };
    struct Case {
        std::string contents;
        std::string message;
        bool withOwner{true};
    };
    std::string deep;
    for (int level = 0; level < 50000; ++level)
        deep += R"({"class": "View", "subviews": [)";
    deep += R"({"class": "View"})";
    for (int level = 0; level < 50000; ++level)
        deep += "]}";
    Case cases[] = {
        {inRoot(deep), "is nested deeper than 256 levels"},
        {inRoot(R"({"class": "Nope"})"), "unknown class 'Nope'"},
        {inRoot(R"({"class": "NavigationItem"})"), "class 'NavigationItem' is not a view"},
        {inRoot(R"({"class": "Label", "outlet": "missing"})"), "unknown outlet 'missing' on SampleScreen"},
        {inRoot(R"({"class": "Button", "actions": {"touchUpInside": "nothing:"}})"),
         "unknown action 'nothing:' on SampleScreen"},
        {inRoot(R"({"class": "Button", "actions": {"touchUpSideways": "onShare:"}})"),
         "unknown event 'touchUpSideways'"},
        {inRoot(R"({"class": "Label", "actions": {"touchUpInside": "onShare:"}})"), "on a control"},
        {inRoot(R"({"class": "Button", "outlet": "titleLabel"})"),
         "outlet 'titleLabel' cannot hold a Button"},
        {inRoot(R"({"class": "Label", "outlet": "titleLabel"}, {"class": "Label", "outlet": "titleLabel"})"),
         "outlet 'titleLabel' is connected to more than one view"},
        {inRoot(R"({"class": "Label", "outlet": "ghost.caption"})"), "no object with the id 'ghost'"},
        {inRoot(R"({"class": "SampleCard", "id": "card"}, {"class": "Label", "outlet": "card.title"})"),
         "unknown outlet 'card.title' on SampleCard"},
        {inRoot(R"({"class": "Label", "colour": "#FFFFFF"})"),
         "Label: property 'colour' is no known property"},
        {inRoot(R"({"class": "Label", "titles": {"normal": "A"}})"), "property 'titles' does not apply"},
        {inRoot(R"({"class": "Label", "frame": [1, 2]})"), "property 'frame' expects four numbers"},
        {inRoot(R"({"class": "Label", "textColor": "red"})"), "property 'textColor' expects a colour"},
        {inRoot(R"({"class": "Button", "titles": {"pressed": "A"}})"), "has no value \"pressed\""},
        {R"({"objects": [{"frame": [0, 0, 1, 1]}]})", "an object without a \"class\""},
        {R"({"views": []})", "expects {\"objects\": [...]}"},
        {"{\"objects\": [", "is not valid JSON"},
        {inRoot(R"({"class": "Label", "outlet": "titleLabel"})"),
         "'titleLabel' is bound on the owner, and there is none", false},
    };
    for (auto& c : cases) {
        writeBroken(c.contents);
        try {
            ui::Layout::load("Broken", c.withOwner ? std::make_shared<SampleScreen>() : nullptr);
            ADD_FAILURE() << "loaded: " << c.contents;
        } catch (const ui::LayoutError& error) {
            EXPECT_THAT(error.what(), AllOf(StartsWith("Layout 'Broken': "), HasSubstr(c.message)))
                << c.contents;
        }
    }
}

TEST_F(LayoutTest, AMissingLayoutFailsWithItsPath) {
    EXPECT_FALSE(ui::Layout::exists("Absent"));
    try {
        ui::Layout::load("Absent", nullptr);
        ADD_FAILURE() << "loaded a missing layout";
    } catch (const ui::LayoutError& error) {
        EXPECT_THAT(error.what(), HasSubstr("Layout 'Absent': cannot read "));
        EXPECT_THAT(error.what(), HasSubstr("layouts/Absent.json"));
    }
}

TEST_F(LayoutTest, TallScreensUseTheVariantWhereOneExists) {
    struct Case {
        std::optional<core::PixelSize> mode;
        const char* title;
    };
    Case cases[] = {
        {core::PixelSize{640, 1136}, "tall"},
        {core::PixelSize{640, 960}, "分享"},
        {std::nullopt, "分享"},
    };
    for (auto& c : cases) {
        core::Device::setScreenMode(c.mode);
        auto screen = std::make_shared<SampleScreen>();
        screen->view();
        ASSERT_TRUE(screen->titleLabel);
        EXPECT_EQ(screen->titleLabel->text(), c.title);
    }
    core::Device::setScreenMode(core::PixelSize{640, 1136});
    EXPECT_EQ(ui::Layout::tallVariant("SampleCard"), "SampleCard");
}

TEST_F(LayoutTest, AControllerWithoutALayoutGetsAPlainView) {
    auto controller = std::make_shared<ui::ViewController>();
    EXPECT_EQ(controller->view()->className(), "View");
    EXPECT_TRUE(controller->view()->subviews().empty());
}

TEST_F(LayoutTest, AViewLoadsFromTheLayoutNamedAfterItsClass) {
    auto card = std::dynamic_pointer_cast<SampleCard>(ui::Layout::loadView("SampleCard"));
    ASSERT_TRUE(card);
    ASSERT_TRUE(card->caption);
    EXPECT_EQ(card->caption->text(), "Loaded");

    writeBroken(R"({"objects": [{"class": "Label"}]})");
    try {
        ui::Layout::loadView("Broken");
        ADD_FAILURE() << "loaded a Label as a Broken";
    } catch (const ui::LayoutError& error) {
        EXPECT_STREQ(error.what(), "Layout 'Broken' must contain one view, and its class must be 'Broken'");
    }
}

} // namespace
