/*
 * Tests UIHyperlinksButton, a button whose title is underlined in a line colour. A touch fills the
 * title area with a highlight until the touch ends or is cancelled. The fixture sets the title and
 * the normal and highlighted text colours, then lays the button out. Touches are sent to the
 * button directly, and results are checked by rendering the button at scale 1 and reading single
 * pixels.
 */
#include "platform/ui/Renderer.h"
#include "platform/ui/Window.h"
#include "shell/UIHyperlinksButton.h"
#include "tests/support/LoopFixture.h"
#include "tests/support/UiDriver.h"

#include <cmath>
#include <gtest/gtest.h>

namespace {

// Whether an RGBA pixel is the colour, allowing for rounding and a line's antialiased edge.
bool looksLike(std::uint32_t pixel, ui::Color color) {
    // Components are listed in RGBA order, to match the bytes of the pixel from high to low.
    const double components[] = {color.red, color.green, color.blue, color.alpha};
    for (int index = 0; index < 4; ++index) {
        // Shifts of 24, 16, 8 and 0 take R, G, B and A. For 0x0000ffff, the blue and alpha
        // channels come out as 255 / 255 = 1 and the others as 0.
        double channel = static_cast<double>(pixel >> (24 - 8 * index) & 0xFF) / 255;
        // A tolerance of 0.1 is about 25 of 255 steps per channel.
        if (std::abs(channel - components[index]) > 0.1)
            return false;
    }
    return true;
}

const ui::Color highlightFill = ui::Color::rgba(0.1, 0.1, 0.3);

class UIHyperlinksButtonTest : public testing_support::LoopTest {
protected:
    void SetUp() override {
        LoopTest::SetUp();
        testing_support::UiDriver::prepareUi();
        m_button->setTitle("退出登录", ui::StateNormal);
        m_button->titleLabel()->setTextColor(ui::Color::whiteColor());
        m_button->titleLabel()->setHighlightedTextColor(ui::Color::redColor());
        m_button->layoutIfNeeded();
    }

    // The touch is at (60, 20), the middle of the 120 by 40 button.
    ui::Touch touch(ui::TouchPhase phase) const { return {phase, {60, 20}, {60, 20}, 1, 1, m_button}; }

    // The pixel at a point of the button, rendered at scale 1.
    std::uint32_t pixelAt(ui::Point point) const {
        // Renders afresh on every call, so each read reflects the button's current state.
        return ui::Renderer(1).renderView(*m_button).pixelAt(static_cast<int>(point.x),
                                                             static_cast<int>(point.y));
    }

    std::shared_ptr<UIHyperlinksButton> m_button =
        std::make_shared<UIHyperlinksButton>(ui::Rect{0, 0, 120, 40});
};

TEST_F(UIHyperlinksButtonTest, TouchDownFillsTheTitleAndCancelOrUpEndsIt) {
    ui::Rect title = m_button->titleLabel()->frame();
    ASSERT_FALSE(title.isEmpty());
    // A point one unit inside the title's top-left corner, where the highlight fill, not a glyph,
    // is expected.
    ui::Point insideTitle{title.minX() + 1, title.minY() + 1};

    for (auto end : {ui::TouchPhase::Cancelled, ui::TouchPhase::Ended}) {
        m_button->touchesBegan(touch(ui::TouchPhase::Began), {});
        EXPECT_TRUE(m_button->isHighlight());
        EXPECT_EQ(m_button->lineColor(), ui::Color::whiteColor());
        EXPECT_TRUE(looksLike(pixelAt(insideTitle), highlightFill));

        if (end == ui::TouchPhase::Cancelled)
            m_button->touchesCancelled(touch(end), {});
        else
            m_button->touchesEnded(touch(end), {});
        EXPECT_FALSE(m_button->isHighlight());
        EXPECT_EQ(m_button->lineColor(), ui::Color::redColor());
        EXPECT_FALSE(looksLike(pixelAt(insideTitle), highlightFill));
    }
}

TEST_F(UIHyperlinksButtonTest, UnderlineRunsUnderTheTitleInTheLineColour) {
    ui::Rect title = m_button->titleLabel()->frame();
    // The descender is added to the title's bottom edge, and one more point puts the check on the
    // underline.
    double lineY = title.maxY() + m_button->titleLabel()->font().descender() + 1;
    ui::Point onLine{title.midX(), lineY};
    // Two points past the end of the title on the same row, to show the line does not run beyond
    // the title.
    ui::Point besideLine{title.maxX() + 2, lineY};

    // With no colour set, the underline draws black.
    EXPECT_TRUE(looksLike(pixelAt(onLine), ui::Color::black()));
    m_button->setColor(ui::Color::blueColor());
    EXPECT_TRUE(looksLike(pixelAt(onLine), ui::Color::blueColor()));
    EXPECT_TRUE(looksLike(pixelAt(besideLine), ui::Color::clear()));
}

} // namespace
