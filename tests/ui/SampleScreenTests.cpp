/*
 * Drives a SampleScreen, built from its layout, through a UiDriver: it taps by visible text or by
 * view, looks up outlets by name, and checks a text dump of the view tree and single properties
 * against the layout's values. Each test gets a fresh 320×568 window whose root is the screen, so
 * taps and lookups go through the real window hierarchy.
 */
#include "tests/ui/UiFixture.h"

#include <gtest/gtest.h>

namespace {

using sample::SampleScreen;

class SampleScreenTest : public testing_support::UiTest {
protected:
    // The base SetUp runs first, and the window is made key and visible before the driver is built
    // on it.
    void SetUp() override {
        UiTest::SetUp();
        window = std::make_shared<ui::Window>(ui::Rect{0, 0, 320, 568});
        screen = std::make_shared<SampleScreen>();
        window->setRootViewController(screen);
        window->makeKeyAndVisible();
        driver = std::make_unique<testing_support::UiDriver>(window);
    }

    std::shared_ptr<ui::Window> window;
    std::shared_ptr<SampleScreen> screen;
    std::unique_ptr<testing_support::UiDriver> driver;
};

TEST_F(SampleScreenTest, TapOnAButtonReachesItsActionWithTheSenderAndTag) {
    // WeChat is the second share button, so the recorded sender must be shareButtons[1], and its
    // tag, 2, is one more than its index.
    ASSERT_TRUE(driver->tapText("WeChat"));
    ASSERT_EQ(screen->shares.size(), 1u);
    EXPECT_EQ(screen->shares[0], screen->shareButtons[1]);
    EXPECT_EQ(screen->shares[0]->tag(), 2);
    EXPECT_TRUE(screen->card->likes.empty());
}

TEST_F(SampleScreenTest, OutletsCollectionsAndInnerObjectsAreBoundInFileOrder) {
    EXPECT_EQ(driver->outlet(*screen, "titleLabel"), screen->titleLabel);
    // The collection keeps layout order, so the tags run 1, 2, 3 by position.
    auto buttons = driver->outletCollection(*screen, "shareButtons");
    ASSERT_EQ(buttons.size(), 3u);
    for (int i = 0; i < 3; ++i)
        EXPECT_EQ(buttons[i]->tag(), i + 1);
    ASSERT_TRUE(screen->card);
    EXPECT_EQ(driver->outlet(*screen->card, "caption"), driver->viewWithText("Card"));
    // An unknown outlet name throws rather than giving back a null view.
    EXPECT_THROW(driver->outlet(*screen, "nothing"), std::invalid_argument);

    // The card's button calls the card, not the screen.
    ASSERT_TRUE(driver->tapText("Like"));
    EXPECT_EQ(screen->card->likes.size(), 1u);
    EXPECT_TRUE(screen->shares.empty());
}

TEST_F(SampleScreenTest, PropertiesComeFromTheLayout) {
    // The share buttons are 90 wide at x 10, 115 and 220, a 105-point pitch, and the card's
    // children are in the card's own coordinates.
    EXPECT_EQ(driver->dump(), "Window (0,0,320,568)\n"
                              "  View (0,0,320,568)\n"
                              "    Label (10,10,300,30) tag=123456 text=\"分享\"\n"
                              "    Button (10,60,90,40) tag=1 text=\"Weibo\"\n"
                              "    Button (115,60,90,40) tag=2 text=\"WeChat\"\n"
                              "    Button (220,60,90,40) tag=3 text=\"Renren\" hidden\n"
                              "    SampleCard (10,120,300,100)\n"
                              "      Label (0,0,300,20) text=\"Card\"\n"
                              "      Button (0,50,100,40) text=\"Like\"\n");
    auto& title = *screen->titleLabel;
    EXPECT_EQ(title.font(), (ui::Font{"Arial-BoldItalicMT", 16}));
    EXPECT_EQ(title.textColor(), ui::Color::rgba(0xB8 / 255.0, 0xB8 / 255.0, 0xB8 / 255.0));
    EXPECT_EQ(title.textAlignment(), ui::TextAlignment::Center);
    EXPECT_EQ(title.numberOfLines(), 2);
    EXPECT_EQ(screen->view()->autoresizingMask(), ui::FlexibleWidth | ui::FlexibleHeight);
    EXPECT_EQ(screen->view()->backgroundColor(), ui::Color::whiteColor());
    auto& weChat = *screen->shareButtons[1];
    EXPECT_EQ(weChat.titleForState(ui::StateHighlighted), "WeChat!");
    EXPECT_EQ(weChat.titleColorForState(ui::StateNormal),
              ui::Color::rgba(0x33 / 255.0, 0x66 / 255.0, 0x99 / 255.0));
    EXPECT_EQ(weChat.titleLabel()->font(), (ui::Font{"Arial-ItalicMT", 15}));
    EXPECT_EQ(weChat.titleEdgeInsets(), (ui::EdgeInsets{4, 20, 0, 0}));
    EXPECT_TRUE(screen->card->clipsToBounds());
    EXPECT_DOUBLE_EQ(screen->card->alpha(), 0.5);
}

TEST_F(SampleScreenTest, AHiddenButtonCannotBeTapped) {
    // Tag 3 is the Renren button, marked hidden in the dump; neither a tap on the view nor one
    // found by its text reaches the action.
    EXPECT_FALSE(driver->tap(driver->viewWithTag(3)));
    EXPECT_FALSE(driver->tapText("Renren"));
    EXPECT_TRUE(screen->shares.empty());
}

} // namespace
