/*
 * Tests the layout loader through sample::SampleScreen and SampleCard, using JSON files written
 * into a scratch layouts folder. Each failing case must throw ui::LayoutError with a message that
 * starts with "Layout '<name>': " and names the missing or wrong thing. The other tests cover
 * choosing the tall-screen variant from the device's screen mode, overlays that move named views
 * of a base layout while keeping the rest of it, a controller with no layout getting a plain View,
 * and loadView requiring exactly one view whose class matches the layout name.
 */
#include "platform/core/Device.h"
#include "platform/ui/Layout.h"
#include "tests/support/ScratchFolder.h"
#include "tests/ui/UiFixture.h"

#include <fstream>
#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <map>

namespace {

using sample::SampleCard;
using sample::SampleScreen;
using testing::AllOf;
using testing::HasSubstr;
using testing::StartsWith;

class LayoutTest : public testing_support::UiTest {
protected:
    // A resources folder of layouts by name with the given texts.
    void writeLayouts(const std::map<std::string, std::string>& layouts) {
        // Removing the folder first makes each call leave only the given layouts, so files from an
        // earlier case cannot be picked up.
        std::filesystem::remove_all(folder / "layouts");
        std::filesystem::create_directories(folder / "layouts");
        for (auto& [name, contents] : layouts)
            std::ofstream(folder / "layouts" / (name + ".json")) << contents;
        ui::Resources::setFolder(folder);
    }
    // Replaces every layout with a single one named "Broken", which the tests then load.
    void writeBroken(const std::string& contents) { writeLayouts({{"Broken", contents}}); }

    testing_support::ScratchFolder folder{"layout"};
};

TEST_F(LayoutTest, FailuresNameTheLayoutAndTheMissingThing) {
    // Wraps a subview fragment in a root View's subviews array, so each case fails inside a nested
    // object rather than at the top.
    auto inRoot = [](const std::string& subview) {
        return R"({"objects": [{"class": "View", "subviews": [)" + subview + "]}]}";
    };
    struct Case {
        std::string contents;
        std::string message;
        // Only the last case loads with no owner, to show that an outlet then has nothing to bind
        // to.
        bool withOwner{true};
    };
    std::string deep;
    // Builds 50,001 nested Views, far past the 256 levels the expected message names.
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
    // Every case must throw. A load that returns counts as a failure, and the message must carry
    // both the layout prefix and the case's phrase.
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
    // exists() reports false for a name with no file, and load() then throws with the path it
    // tried.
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
        double titleY;
    };
    // A 640 by 1136 pixel mode picks the tall variant, which places the title at y 60. A 640 by
    // 960 mode, or no mode at all, keeps the base layout, with the title at y 10.
    Case cases[] = {{core::PixelSize{640, 1136}, 60}, {core::PixelSize{640, 960}, 10}, {std::nullopt, 10}};
    for (auto& c : cases) {
        core::Device::setScreenMode(c.mode);
        auto screen = std::make_shared<SampleScreen>();
        // Asking for the view loads the layout, which connects titleLabel on the screen.
        screen->view();
        ASSERT_TRUE(screen->titleLabel);
        EXPECT_EQ(screen->titleLabel->frame().y(), c.titleY);
    }
    core::Device::setScreenMode(core::PixelSize{640, 1136});
    // Even on a tall screen, a layout with no tall variant keeps its own name.
    EXPECT_EQ(ui::Layout::tallVariant("SampleCard"), "SampleCard");
}

TEST_F(LayoutTest, AnOverlayMovesTheViewsItNamesAndKeepsTheRestOfItsBase) {
    auto screen = std::make_shared<SampleScreen>();
    // SampleScreen_i5 is loaded directly as an overlay, and the result is its base's single root
    // view.
    auto views = ui::Layout::load("SampleScreen_i5", screen);
    ASSERT_EQ(views.size(), 1u);
    ASSERT_TRUE(screen->titleLabel && screen->card && screen->card->caption);
    // The card's second subview, which the overlay reaches by id below the card.
    auto like = screen->card->subviews().at(1);
    struct Case {
        const char* name;
        ui::Rect frame;
        ui::Rect expected;
    };
    // The first four frames come from the overlay, named by id, by outlet, by an outlet on an
    // object and by a nested id. The card is not named, so it keeps its base frame.
    Case cases[] = {
        {"by id", views[0]->frame(), {0, 0, 320, 636}},
        {"by outlet", screen->titleLabel->frame(), {10, 60, 300, 30}},
        {"by an outlet on an object", screen->card->caption->frame(), {0, 10, 300, 20}},
        {"by id, deep", like->frame(), {0, 60, 100, 40}},
        {"not named", screen->card->frame(), {10, 120, 300, 100}},
    };
    for (auto& c : cases)
        EXPECT_EQ(c.frame, c.expected) << c.name;
    // The title text and all three share buttons come from the base unchanged.
    EXPECT_EQ(screen->titleLabel->text(), "分享");
    EXPECT_EQ(screen->shareButtons.size(), 3u);
}

TEST_F(LayoutTest, AnOverlayFailsLoudlyForWhatItCannotPlace) {
    // Both buttons bind the same outlet, so an overlay naming shareButtons is ambiguous.
    auto base = R"({"objects": [{"class": "View", "id": "view", "subviews": [
        {"class": "Button", "outlet": "shareButtons", "actions": {"touchUpInside": "onShare:"}},
        {"class": "Button", "outlet": "shareButtons", "actions": {"touchUpInside": "onShare:"}}]}]})";
    struct Case {
        std::string overlay;
        std::string message;
    };
    Case cases[] = {
        {R"({"base": "Base", "frames": {"ghost": [0, 0, 1, 1]}})",
         "no object with the id or outlet 'ghost' in 'Base'"},
        {R"({"base": "Base", "frames": {"shareButtons": [0, 0, 1, 1]}})",
         "'shareButtons' names more than one object in 'Base'; give one an id"},
        {R"({"base": "Base", "frames": {"view": [0, 0]}})", "property 'frame' expects four numbers"},
        {R"({"base": "Base", "frames": [[0, 0, 1, 1]]})", "\"frames\" expects"},
        {R"({"base": "Base", "texts": {}})", "an overlay has no key 'texts'"},
        {R"({"base": 5})", "\"base\" expects a layout name"},
        {R"({"base": "Absent"})", "cannot read "},
        {R"({"base": "Broken"})", "the base 'Broken' is no layout of objects"},
    };
    for (auto& c : cases) {
        // Base and Broken are written together, so an overlay's "base" can name either. The last
        // case names Broken itself, which is an overlay and not a layout of objects.
        writeLayouts({{"Base", base}, {"Broken", c.overlay}});
        try {
            ui::Layout::load("Broken", std::make_shared<SampleScreen>());
            ADD_FAILURE() << "loaded: " << c.overlay;
        } catch (const ui::LayoutError& error) {
            EXPECT_THAT(error.what(), AllOf(StartsWith("Layout 'Broken': "), HasSubstr(c.message)))
                << c.overlay;
        }
    }
}

TEST_F(LayoutTest, AControllerWithoutALayoutGetsAPlainView) {
    auto controller = std::make_shared<ui::ViewController>();
    // With no layout for its class, a controller's view is a bare View with no subviews.
    EXPECT_EQ(controller->view()->className(), "View");
    EXPECT_TRUE(controller->view()->subviews().empty());
}

TEST_F(LayoutTest, AViewLoadsFromTheLayoutNamedAfterItsClass) {
    // loadView picks the layout by class name and returns a SampleCard with its caption outlet
    // connected.
    auto card = std::dynamic_pointer_cast<SampleCard>(ui::Layout::loadView("SampleCard"));
    ASSERT_TRUE(card);
    ASSERT_TRUE(card->caption);
    EXPECT_EQ(card->caption->text(), "Loaded");

    // Broken's one object is a Label, not a Broken, so loadView must reject it with this exact
    // message.
    writeBroken(R"({"objects": [{"class": "Label"}]})");
    try {
        ui::Layout::loadView("Broken");
        ADD_FAILURE() << "loaded a Label as a Broken";
    } catch (const ui::LayoutError& error) {
        EXPECT_STREQ(error.what(), "Layout 'Broken' must contain one view, and its class must be 'Broken'");
    }
}

} // namespace
