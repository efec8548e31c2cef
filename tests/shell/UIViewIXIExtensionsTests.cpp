/*
 * Tests UIViewIXIExtensions, free functions that read and change a view's frame, move a view among
 * its siblings, and load a view from a layout file. Frame setters change one value and keep the
 * others, and reads on a null view give zero. Stacking moves are checked on a parent whose four
 * children are tagged 1 to 4, from back to front. loadFromNIB is checked against JSON layouts
 * written into a scratch folder that is set as the resource folder.
 */
#include "platform/ui/Layout.h"
#include "platform/ui/Resources.h"
#include "shell/ShellClasses.h"
#include "shell/UIHyperlinksButton.h"
#include "shell/UIViewIXIExtensions.h"
#include "tests/support/ScratchFolder.h"
#include "tests/support/UiDriver.h"

#include <filesystem>
#include <fstream>
#include <functional>
#include <gtest/gtest.h>

namespace {

namespace ixi = UIViewIXIExtensions;
using ui::Rect;

std::shared_ptr<ui::View> viewAt(Rect frame) {
    return std::make_shared<ui::View>(frame);
}

TEST(UIViewIXIExtensionsTest, SettersChangeOneValueAndKeepTheRest) {
    struct Case {
        const char* name;
        std::function<void(const std::shared_ptr<ui::View>&)> change;
        Rect expected;
    };
    // Every case starts from (10, 20, 40, 30). For example, setFrameBottom 100 puts y at 100 - 30
    // = 70, and setCenterX 100 puts x at 100 - 20 = 80.
    const Case cases[] = {
        {"setFrameX", [](const auto& v) { ixi::setFrameX(v, 5); }, {5, 20, 40, 30}},
        {"setFrameY", [](const auto& v) { ixi::setFrameY(v, 5); }, {10, 5, 40, 30}},
        {"setFrameWidth", [](const auto& v) { ixi::setFrameWidth(v, 5); }, {10, 20, 5, 30}},
        {"setFrameHeight", [](const auto& v) { ixi::setFrameHeight(v, 5); }, {10, 20, 40, 5}},
        {"setFrameBottom", [](const auto& v) { ixi::setFrameBottom(v, 100); }, {10, 70, 40, 30}},
        {"setFrameRight", [](const auto& v) { ixi::setFrameRight(v, 100); }, {60, 20, 40, 30}},
        {"setFrameOrigin",
         [](const auto& v) {
             ixi::setFrameOrigin(v, {1, 2});
         },
         {1, 2, 40, 30}},
        {"setFrameSize",
         [](const auto& v) {
             ixi::setFrameSize(v, {3, 4});
         },
         {10, 20, 3, 4}},
        {"setCenterX", [](const auto& v) { ixi::setCenterX(v, 100); }, {80, 20, 40, 30}},
        {"setCenterY", [](const auto& v) { ixi::setCenterY(v, 100); }, {10, 85, 40, 30}},
        {"horizontalCenterInView",
         [](const auto& v) {
             // Centring in a parent 101 wide gives (101 - 40) / 2 = 30.5, which lands on 30, so
             // the result is rounded down.
             ixi::horizontalCenterInView(v, viewAt({0, 0, 101, 9}));
         },
         {30, 20, 40, 30}},
        {"verticalCenterInView",
         [](const auto& v) {
             // Likewise, (75 - 30) / 2 = 22.5 becomes 22.
             ixi::verticalCenterInView(v, viewAt({0, 0, 9, 75}));
         },
         {10, 22, 40, 30}},
        {"rightAlignInView",
         [](const auto& v) {
             // Right-aligning with a margin of 5 in a width of 100 gives x = 100 - 40 - 5 = 55.
             // The bottom case below gives y = 100 - 30 - 5 = 65 in the same way.
             ixi::rightAlignInView(v, viewAt({0, 0, 100, 9}), 5);
         },
         {55, 20, 40, 30}},
        {"bottomAlignInView",
         [](const auto& v) {
             ixi::bottomAlignInView(v, viewAt({0, 0, 9, 100}), 5);
         },
         {10, 65, 40, 30}},
    };
    for (const auto& c : cases) {
        auto view = viewAt({10, 20, 40, 30});
        c.change(view);
        EXPECT_EQ(view->frame(), c.expected) << c.name;
    }

    auto view = viewAt({1.7, 2.2, 40.9, 30.5});
    // Each value is rounded down: 1.7 to 1, 2.2 to 2, 40.9 to 40 and 30.5 to 30.
    ixi::pixelAlign(view);
    EXPECT_EQ(view->frame(), Rect(1, 2, 40, 30));
}

TEST(UIViewIXIExtensionsTest, ReadsGiveTheFrameAndZeroForNoView) {
    auto view = viewAt({10, 20, 40, 30});
    // The bottom is 20 + 30 and the right edge is 10 + 40. The centre is 10 + 40 / 2 = 30 across
    // and 20 + 30 / 2 = 35 down.
    EXPECT_EQ(ixi::frameBottom(view), 50);
    EXPECT_EQ(ixi::frameRight(view), 50);
    EXPECT_EQ(ixi::centerX(view), 30);
    EXPECT_EQ(ixi::centerY(view), 35);
    EXPECT_EQ(ixi::frameSize(view), (ui::Size{40, 30}));

    std::shared_ptr<ui::View> none;
    EXPECT_EQ(ixi::frameX(none), 0);
    EXPECT_EQ(ixi::frameBottom(none), 0);
    EXPECT_EQ(ixi::centerY(none), 0);
    // Setters and moves on a null view must simply return; reaching the next line is the check.
    ixi::setFrameBottom(none, 10);
    ixi::bringOneLevelUp(none);
    EXPECT_FALSE(ixi::isInFront(none));
    EXPECT_FALSE(ixi::isAtBack(none));
}

// A parent whose subviews are tagged 1 to 4, back to front.
std::shared_ptr<ui::View> family() {
    auto parent = std::make_shared<ui::View>();
    for (int tag = 1; tag <= 4; ++tag) {
        auto child = std::make_shared<ui::View>();
        child->setTag(tag);
        parent->addSubview(child);
    }
    return parent;
}

std::vector<int> order(const ui::View& parent) {
    std::vector<int> tags;
    for (const auto& subview : parent.subviews())
        tags.push_back(subview->tag());
    return tags;
}

TEST(UIViewIXIExtensionsTest, StackingMovesKeepTheOtherSiblingsInOrder) {
    using Parent = std::shared_ptr<ui::View>;
    struct Case {
        const char* name;
        std::function<void(const Parent&)> move;
        std::vector<int> expected;
    };
    // Each move keeps the other siblings in their order. A move that is already at its end, or a
    // swap with a view outside the parent, leaves the order unchanged.
    const Case cases[] = {
        {"bringToFront", [](const Parent& p) { ixi::bringToFront(p->viewWithTag(2)); }, {1, 3, 4, 2}},
        {"sentToBack", [](const Parent& p) { ixi::sentToBack(p->viewWithTag(3)); }, {3, 1, 2, 4}},
        {"bringOneLevelUp", [](const Parent& p) { ixi::bringOneLevelUp(p->viewWithTag(2)); }, {1, 3, 2, 4}},
        {"bringOneLevelUp at the front",
         [](const Parent& p) { ixi::bringOneLevelUp(p->viewWithTag(4)); },
         {1, 2, 3, 4}},
        {"sendOneLevelDown", [](const Parent& p) { ixi::sendOneLevelDown(p->viewWithTag(3)); }, {1, 3, 2, 4}},
        {"sendOneLevelDown at the back",
         [](const Parent& p) { ixi::sendOneLevelDown(p->viewWithTag(1)); },
         {1, 2, 3, 4}},
        {"swapDepthsWithView",
         [](const Parent& p) { ixi::swapDepthsWithView(p->viewWithTag(1), p->viewWithTag(4)); },
         {4, 2, 3, 1}},
        {"swapDepthsWithView not a sibling",
         [](const Parent& p) { ixi::swapDepthsWithView(p->viewWithTag(1), std::make_shared<ui::View>()); },
         {1, 2, 3, 4}},
    };
    for (const auto& c : cases) {
        auto parent = family();
        c.move(parent);
        EXPECT_EQ(order(*parent), c.expected) << c.name;
    }

    auto parent = family();
    // The index is zero-based, so tag 3, the third child, is at index 2.
    EXPECT_EQ(ixi::getSubviewIndex(parent->viewWithTag(3)), 2u);
    EXPECT_TRUE(ixi::isInFront(parent->viewWithTag(4)));
    EXPECT_TRUE(ixi::isAtBack(parent->viewWithTag(1)));
    EXPECT_FALSE(ixi::isInFront(parent->viewWithTag(1)));
    ixi::removeAllSubviews(parent);
    EXPECT_TRUE(parent->subviews().empty());
}

TEST(UIViewIXIExtensionsTest, LoadFromNIBFindsTheViewOfTheClassOrFails) {
    testing_support::UiDriver::prepareUi();
    // The classes are registered so a layout can build a UIHyperlinksButton from its class name.
    registerShellClasses();
    testing_support::ScratchFolder folder("ixi-layouts");
    std::filesystem::create_directories(folder / "layouts");
    std::ofstream(folder / "layouts" / "UIHyperlinksButton.json")
        << R"({"objects": [{"class": "Label"}, {"class": "UIHyperlinksButton", "frame": [1, 2, 3, 4]}]})";
    // This layout has no object of class Label, which makes the load throw WrongNibFormat.
    std::ofstream(folder / "layouts" / "Label.json") << R"({"objects": [{"class": "View"}]})";
    ui::Resources::setFolder(folder);

    auto button = std::dynamic_pointer_cast<UIHyperlinksButton>(ixi::loadFromNIB("UIHyperlinksButton"));
    ASSERT_TRUE(button);
    EXPECT_EQ(button->frame(), Rect(1, 2, 3, 4));
    try {
        ixi::loadFromNIB("Label");
        ADD_FAILURE() << "no error";
    } catch (const ixi::WrongNibFormat& error) {
        EXPECT_STREQ(error.what(), "Nib for 'Label' must contain one UIView, and its class must be 'Label'");
    }
    // With no layout file for the name, the error is a LayoutError.
    EXPECT_THROW(ixi::loadFromNIB("Nowhere"), ui::LayoutError);
    // Resets the resource folder, so later tests do not read from the scratch folder once it is
    // gone.
    ui::Resources::setFolder({});
}

} // namespace
