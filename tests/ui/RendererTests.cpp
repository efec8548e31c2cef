/*
 * Renders a window with many kinds of views to a bitmap at twice the point size and checks its
 * pixels. Points are turned into pixels through at(), and colours are RGBA packed into 32 bits
 * with red in the top byte. The tests count dark or coloured pixels over areas to check text ink,
 * and compare exact pixels for backgrounds, corners, clips, stretched images, shadows, transforms
 * and timed animations. Tests that run more than once add their view, check, then remove it so the
 * next case starts from the plain white window.
 */
#include "platform/graphics/TextMeasurer.h"
#include "platform/ui/AlertView.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"
#include "platform/ui/Renderer.h"
#include "platform/ui/ScrollView.h"
#include "platform/ui/StarRatingView.h"
#include "platform/ui/TextField.h"
#include "platform/ui/Window.h"
#include "tests/ui/UiFixture.h"

#include <algorithm>
#include <cmath>
#include <gtest/gtest.h>
#include <numbers>

namespace {

using ui::Color;
using ui::Rect;

constexpr std::uint32_t white = 0xFFFFFFFF;
constexpr std::uint32_t red = 0xFF0000FF;
constexpr std::uint32_t blue = 0x0000FFFF;
constexpr std::uint32_t green = 0x00FF00FF;

// Index 0 is the top byte, so for 0xRRGGBBAA it gives red, green, blue, alpha in order.
int channel(std::uint32_t pixel, int index) {
    return static_cast<int>(pixel >> (24 - 8 * index) & 0xFF);
}

bool isDark(std::uint32_t pixel) {
    // Dark when the sum of red, green and blue is below 384, that is an average below half.
    return channel(pixel, 0) + channel(pixel, 1) + channel(pixel, 2) < 3 * 128;
}

// An image of two halves, left and right, in the given colours (RGBA).
std::shared_ptr<const gfx::Image> halves(int width, int height, std::uint32_t left, std::uint32_t right) {
    std::vector<std::uint8_t> pixels;
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            std::uint32_t pixel = x < width / 2 ? left : right;
            for (int index = 0; index < 4; ++index)
                pixels.push_back(static_cast<std::uint8_t>(channel(pixel, index)));
        }
    }
    return std::make_shared<const gfx::Image>(width, height, std::move(pixels));
}

// A square of one colour with a frame of another, `border` pixels wide.
std::shared_ptr<const gfx::Image> framed(int size, int border, std::uint32_t frame, std::uint32_t inside) {
    std::vector<std::uint8_t> pixels;
    for (int y = 0; y < size; ++y) {
        for (int x = 0; x < size; ++x) {
            bool edge = x < border || y < border || x >= size - border || y >= size - border;
            for (int index = 0; index < 4; ++index)
                pixels.push_back(static_cast<std::uint8_t>(channel(edge ? frame : inside, index)));
        }
    }
    return std::make_shared<const gfx::Image>(size, size, std::move(pixels));
}

class RendererTest : public testing_support::UiTest {
protected:
    void SetUp() override {
        UiTest::SetUp();
        window = std::make_shared<ui::Window>(Rect{0, 0, 320, 480});
        window->setBackgroundColor(Color::whiteColor());
    }
    void TearDown() override {
        ui::AlertView::removeAllVisible();
        UiTest::TearDown();
    }

    std::shared_ptr<ui::View> addView(Rect frame, Color color) {
        auto view = std::make_shared<ui::View>(frame);
        view->setBackgroundColor(color);
        window->addSubview(view);
        return view;
    }

    // The pixel at a point, at scale 2.
    std::uint32_t at(double x, double y) const { return image.pixelAt(int(x * 2), int(y * 2)); }

    // Two pixels a point: the 320 x 480 window gives a 640 x 960 image.
    void render() { image = ui::Renderer().render(*window); }

    std::shared_ptr<ui::Window> window;
    gfx::Image image;
};

TEST_F(RendererTest, SampleScreenShowsBackgroundsRoundedCornersLabelInkAndImageCorners) {
    auto card = addView({10, 10, 100, 60}, Color::redColor());
    card->layer().cornerRadius = 20;
    auto label = std::make_shared<ui::Label>(Rect{20, 100, 200, 30});
    label->setText("Hello school");
    label->setFont(ui::Font::boldSystemFont(20));
    window->addSubview(label);
    auto stars = std::make_shared<ui::StarRatingView>(Rect{20, 150, 100, 20});
    stars->setRating(2);
    window->addSubview(stars);
    auto picture = std::make_shared<ui::ImageView>(ui::Image{halves(20, 20, blue, green), "", {}});
    picture->setFrame({200, 200, 40, 40});
    window->addSubview(picture);
    render();

    ASSERT_EQ(image.width(), 640);
    ASSERT_EQ(image.height(), 960);
    EXPECT_EQ(at(300, 400), white);
    EXPECT_EQ(at(60, 40), red);
    // The point 0.5 in from the corner lies outside the 20-point rounding, so the white window
    // shows there.
    EXPECT_EQ(at(10.5, 10.5), white) << "the rounded corner lets the window show";
    EXPECT_EQ(at(109.5, 69.5), white);
    EXPECT_EQ(at(30, 40), red);

    int inkInside = 0, inkOutside = 0;
    for (double y = 90; y < 140; y += 0.5) {
        for (double x = 10; x < 230; x += 0.5) {
            bool inside = x >= 20 && x < 220 && y >= 100 && y < 130;
            (inside ? inkInside : inkOutside) += isDark(at(x, y)) ? 1 : 0;
        }
    }
    // Dark pixels must fall inside the label's frame, and none in the 10-point border around it.
    EXPECT_GT(inkInside, 50);
    EXPECT_EQ(inkOutside, 0);
    int strayBetween = 0;
    // The band checked lies between the label's bottom (130) and the stars' top (150).
    for (double y = 131; y < 149; y += 0.5) {
        for (double x = 20; x < 120; x += 0.5)
            strayBetween += at(x, y) != white ? 1 : 0;
    }
    EXPECT_EQ(strayBetween, 0) << "no path runs on from the text into the stars";
    EXPECT_EQ(channel(at(30, 160), 2), 0x47) << "a full star, drawn without a star picture";

    EXPECT_EQ(at(200.5, 200.5), blue);
    // The 20-pixel image fills the 40-point frame, so its blue left half and green right half
    // reach the frame's corners; x=240.5 lies just outside.
    EXPECT_EQ(at(239.5, 200.5), green);
    EXPECT_EQ(at(200.5, 239.5), blue);
    EXPECT_EQ(at(240.5, 200.5), white);
}

TEST_F(RendererTest, ChineseLabelHasNoMissingGlyphAndDrawsInk) {
    const std::string text = "美妆学校课程预约";
    ui::Font font{"STHeitiSC-Light", 18};
    // Every character must have a glyph in this font before the ink is counted.
    EXPECT_EQ(gfx::TextMeasurer::unknownGlyphCount(text, gfx::Font(font.name, font.pointSize)), 0);
    auto label = std::make_shared<ui::Label>(Rect{10, 10, 300, 30});
    label->setText(text);
    label->setFont(font);
    window->addSubview(label);
    render();
    int ink = 0;
    for (double x = 10; x < 310; x += 0.5)
        ink += isDark(at(x, 25)) ? 1 : 0;
    EXPECT_GT(ink, 20);
}

// A question or a share text with emoji: drawn from the colour emoji font, not as boxes in the text colour.
TEST_F(RendererTest, EmojiAreDrawnInColour) {
    const std::string text = "好看👍💄😊";
    ui::Font font{"STHeitiSC-Light", 24};
    EXPECT_EQ(gfx::TextMeasurer::unknownGlyphCount(text, gfx::Font(font.name, font.pointSize)), 0);
    auto label = std::make_shared<ui::Label>(Rect{10, 10, 300, 40});
    label->setText(text);
    label->setFont(font);
    label->setTextColor(Color::black());
    window->addSubview(label);
    render();
    int coloured = 0;
    for (double y = 10; y < 50; y += 0.5) {
        for (double x = 10; x < 310; x += 0.5) {
            auto pixel = at(x, y);
            int most = std::max({channel(pixel, 0), channel(pixel, 1), channel(pixel, 2)});
            int least = std::min({channel(pixel, 0), channel(pixel, 1), channel(pixel, 2)});
            // A pixel counts as coloured when its largest and smallest channels differ by more
            // than 100; black text and white background never do.
            coloured += most - least > 100 ? 1 : 0;
        }
    }
    EXPECT_GT(coloured, 300) << "black text draws no colour of its own";
}

TEST_F(RendererTest, HiddenAndTransparentViewsDrawNothingAndAlphaBlends) {
    struct Case {
        bool hidden;
        double alpha;
        int green;
    };
    for (auto [hidden, alpha, expectedGreen] :
         {Case{true, 1, 255}, Case{false, 0, 255}, Case{false, 0.5, 128}}) {
        auto view = addView({0, 0, 100, 100}, Color::redColor());
        auto child = std::make_shared<ui::View>(Rect{50, 50, 100, 100});
        child->setBackgroundColor(Color::redColor());
        view->addSubview(child);
        view->setHidden(hidden);
        view->setAlpha(alpha);
        render();
        EXPECT_NEAR(channel(at(20, 20), 1), expectedGreen, 1) << hidden << " " << alpha;
        // (120, 120) lies only in the child, which reaches past its parent, so the parent's hidden
        // or alpha must apply to it too.
        EXPECT_NEAR(channel(at(120, 120), 1), expectedGreen, 1) << "the subview too";
        view->removeFromSuperview();
    }
}

TEST_F(RendererTest, ClipsToBoundsCutsSubviewsOff) {
    for (bool clips : {true, false}) {
        auto parent = addView({0, 0, 100, 100}, Color::whiteColor());
        parent->setClipsToBounds(clips);
        auto child = std::make_shared<ui::View>(Rect{50, 50, 100, 100});
        child->setBackgroundColor(Color::blueColor());
        parent->addSubview(child);
        render();
        EXPECT_EQ(at(75, 75), blue);
        // (125, 125) is outside the 100-point parent but inside the child, so it is blue only when
        // clipping is off.
        EXPECT_EQ(at(125, 125), clips ? white : blue) << clips;
        parent->removeFromSuperview();
    }
}

TEST_F(RendererTest, AScrolledScrollViewShowsItsContentOnlyWithinItsBounds) {
    auto scroller = std::make_shared<ui::ScrollView>(Rect{0, 100, 320, 200});
    scroller->setContentSize({320, 600});
    window->addSubview(scroller);
    auto row = std::make_shared<ui::View>(Rect{0, 0, 320, 60});
    row->setBackgroundColor(Color::blueColor());
    scroller->addSubview(row);
    scroller->setContentOffset({0, 30});
    render();
    // With an offset of 30, the row's content from 30 to 60 shows at window y 100 to 130.
    EXPECT_EQ(at(160, 110), blue);
    EXPECT_EQ(at(160, 90), white) << "the scrolled-off part of the row shows above the scroll view";
}

TEST_F(RendererTest, StretchableImageKeepsItsCaps) {
    ui::Image stretchable{framed(12, 3, red, blue), "", {}};
    auto view = std::make_shared<ui::ImageView>(stretchable.stretchable(4, 4));
    view->setFrame({10, 10, 200, 60});
    window->addSubview(view);
    render();
    // A 3-pixel red frame around blue, with 4-point caps, drawn into a 200 x 60 frame.
    EXPECT_EQ(at(10.5, 40), red) << "left cap";
    EXPECT_EQ(at(209.5, 40), red) << "right cap";
    EXPECT_EQ(at(110, 10.5), red) << "top cap";
    EXPECT_EQ(at(110, 40), blue) << "stretched middle";
    // If the caps were scaled like the middle, the red frame would run far past x=13.5; here the
    // caps keep their size and the point is blue.
    EXPECT_EQ(at(13.5, 40), blue) << "the cap keeps its width";
}

TEST_F(RendererTest, ShadowDarkensBesideTheViewAndPerspectiveNarrowsIt) {
    auto shadowed = addView({20, 20, 100, 100}, Color::blueColor());
    shadowed->layer().shadowOpacity = 0.8;
    shadowed->layer().shadowOffset = {0, 4};
    shadowed->layer().shadowRadius = 3;
    auto turned = addView({150, 20, 100, 100}, Color::blueColor());
    ui::Transform3D depth;
    depth.setM34(-1.0 / 500);
    // Turning 60 degrees about the vertical axis halves the width of the 100-point view, without
    // the perspective term, so its edges at 155 and 245 show white.
    turned->setTransform(ui::Transform3D::rotation(std::numbers::pi / 3, 0, 1, 0).concat(depth));
    render();
    // The view ends at y=120; with the shadow 4 down and blurred by 3, y=123 is darker, while
    // y=150 is beyond it.
    EXPECT_LT(channel(at(70, 123), 0), 200) << "shadow under the view";
    EXPECT_EQ(at(70, 150), white);
    EXPECT_EQ(at(200, 70), blue);
    EXPECT_EQ(at(155, 70), white) << "turned away, the view is narrower";
    EXPECT_EQ(at(245, 70), white);
}

TEST_F(RendererTest, AlertPanelIsCentredOverADimmedWindowAndKeyboardCoversTheBottom) {
    window->keyboard().show(window->bounds().size);
    render();
    auto keyboardBackground = at(1, 475);
    // The keyboard shows over the bottom of the window; the middle stays white.
    EXPECT_NE(keyboardBackground, white);
    EXPECT_LT(channel(keyboardBackground, 0), 230);
    EXPECT_EQ(at(160, 200), white);

    auto alert = std::make_shared<ui::AlertView>("提示", "网络连接失败，请稍后再试",
                                                 std::weak_ptr<ui::AlertViewDelegate>{}, "确定");
    alert->show();
    render();
    EXPECT_EQ(channel(at(10, 10), 0), 153) << "dimmed window";
    EXPECT_GT(channel(at(160 - 120, 240), 0), 240) << "panel";
    EXPECT_GT(channel(at(160 + 120, 240), 0), 240) << "panel";
    // The panel's left and right edges lie between 120 and 140 points from the centre, on a window
    // dimmed everywhere else.
    EXPECT_EQ(channel(at(160 - 140, 240), 0), 153) << "beside the panel";
}

TEST_F(RendererTest, AViewRendersToABitmapOfItsOwnBounds) {
    auto view = std::make_shared<ui::View>(Rect{40, 60, 50, 30});
    view->setBackgroundColor(Color{1, 0, 0, 1});
    window->addSubview(view);
    auto bitmap = view->renderToImage();
    ASSERT_TRUE(bitmap);
    // 50 x 30 points give a 100 x 60 bitmap; both corner pixels are the full red.
    EXPECT_EQ(bitmap->width(), 100);
    EXPECT_EQ(bitmap->height(), 60);
    EXPECT_EQ(bitmap->pixelAt(0, 0), 0xFF0000FFu);
    EXPECT_EQ(bitmap->pixelAt(99, 59), 0xFF0000FFu);
}

TEST_F(RendererTest, TheStatusBarTakesTheColourOfTheBarBelowIt) {
    window->setBackgroundColor(Color::black());
    addView({0, 20, 320, 44}, Color::rgba(0.9, 0.6, 0.7));
    ui::Renderer renderer;
    renderer.setShowsStatusBar(true);
    image = renderer.render(*window);
    // The strip in the top 20 points takes the colour of the bar drawn just below it.
    EXPECT_EQ(at(100, 3), at(30, 40)) << "the strip in the bar's colour";
    int ink = 0;
    for (double x = 2; x < 318; x += 0.5)
        ink += isDark(at(x, 10)) ? 1 : 0;
    EXPECT_GT(ink, 20) << "network, time and battery in dark ink on the light bar";

    image = ui::Renderer().render(*window);
    // A renderer left at its default draws no status bar, so the black window shows at the top.
    EXPECT_EQ(at(100, 3), 0x000000FFu) << "off unless asked for";
}

TEST_F(RendererTest, AFieldShowsItsPlaceholderThenItsTextWithTheBlinkingCaret) {
    auto field = std::make_shared<ui::TextField>(Rect{20, 100, 200, 30});
    field->setAttributedPlaceholder("请输入关键字", Color::redColor());
    window->addSubview(field);
    window->makeKeyAndVisible();
    render();
    auto reddish = [&](double x, double y) {
        return channel(at(x, y), 0) > 200 && channel(at(x, y), 1) < 150;
    };
    int placeholderInk = 0;
    for (double x = 20; x < 220; x += 0.5)
        placeholderInk += reddish(x, 115) ? 1 : 0;
    EXPECT_GT(placeholderInk, 10);

    auto caretShown = [&] {
        int caret = 0;
        for (double x = 20; x < 220; x += 0.5)
            caret += channel(at(x, 115), 2) > 200 && channel(at(x, 115), 0) < 120 ? 1 : 0;
        return caret > 0;
    };
    // The caret shows only while the field is first responder; it is found as pixels high in blue
    // and low in red.
    ASSERT_TRUE(field->becomeFirstResponder());
    window->insertText("abc");
    render();
    EXPECT_TRUE(caretShown());
    loop().advance(ui::TextInput::caretBlinkPeriod / 2 + 0.1);
    render();
    // Half a blink period plus 0.1 later, the caret is in its off phase.
    EXPECT_FALSE(caretShown()) << "the caret blinks";
}

// The rows a colour covers in a column of the screen, in points.
double heightOf(const gfx::Image& image, double x, std::uint32_t colour) {
    // Counts pixel rows of the colour in one column and halves them to give points.
    int rows = 0;
    for (int y = 0; y < image.height(); ++y)
        rows += image.pixelAt(int(x * 2), y) == colour ? 1 : 0;
    return rows / 2.0;
}

TEST_F(RendererTest, AFlipTurnsTheFormerFaceThenTheNewOneInPerspective) {
    struct Case {
        ui::TransitionKind kind;
        bool leftNearerFirst;
    };
    for (auto [kind, leftNearerFirst] :
         {Case{ui::TransitionKind::FlipFromLeft, true}, Case{ui::TransitionKind::FlipFromRight, false}}) {
        auto container = addView({60, 100, 200, 100}, Color::redColor());
        auto panel = std::make_shared<ui::View>(Rect{0, 0, 200, 100});
        panel->setBackgroundColor(Color::blueColor());
        panel->setHidden(true);
        container->addSubview(panel);
        // The block shows the blue panel, so the red container is the face before the turn and
        // blue the face after it.
        ui::View::transition(container, 1.0, kind, [&] { panel->setHidden(false); });

        struct Moment {
            double at;
            std::uint32_t face;
            bool leftNearer;
        };
        for (auto [time, face, leftNearer] :
             {Moment{0.4, red, leftNearerFirst}, Moment{0.6, blue, !leftNearerFirst}}) {
            // The time goal is absolute; it holds only because each case starts from a clock reset
            // to zero below.
            loop().advance(time - loop().uptime());
            render();
            double left = 0, right = 0;
            for (double x = 0; x < 320; x += 0.5) {
                if (at(x, 150) == face) {
                    // left keeps the first matching x, right the last.
                    left = left == 0 ? x : left;
                    right = x;
                }
            }
            EXPECT_LT(right - left, 150) << time << ": turned, the face is narrower";
            double leftHeight = heightOf(image, left + 2, face),
                   rightHeight = heightOf(image, right - 2, face);
            // The nearer edge looks taller; by more than 4 points, so that one side clearly wins.
            EXPECT_EQ(leftHeight > rightHeight + 4, leftNearer)
                << time << ": " << leftHeight << " " << rightHeight;
            EXPECT_EQ(rightHeight > leftHeight + 4, !leftNearer) << time;
        }
        loop().advance(1.0);
        render();
        // The points are one point inside the container's corners, 60 to 260 by 100 to 200.
        EXPECT_EQ(at(61, 101), blue) << "at rest again, the new face fills the frame";
        EXPECT_EQ(at(259, 199), blue);
        container->removeFromSuperview();
        // Resets the virtual clock so the next case's absolute times start from zero again.
        loop().reset(core::MainLoop::ClockMode::Virtual);
    }
}

} // namespace
