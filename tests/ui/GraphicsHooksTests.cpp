/*
 * Checks that a label's font and sizes agree with what the text measurer reports for the same
 * face, both on one line and when the label wraps at a width of 80.
 */
#include "platform/graphics/TextMeasurer.h"
#include "platform/ui/Label.h"
#include "tests/support/UiDriver.h"

#include <gtest/gtest.h>

namespace {

TEST(GraphicsHooksTest, LabelsMeasureThroughPango) {
    testing_support::UiDriver::prepareUi();
    ui::Font font{"ArialMT", 15};
    gfx::Font face("ArialMT", 15);
    auto metrics = gfx::TextMeasurer::metrics(face);
    EXPECT_DOUBLE_EQ(font.ascender(), metrics.ascender);
    // The measurer gives the descender as a positive distance, while the label's font gives it
    // below the baseline, hence the negation and the sign check.
    EXPECT_DOUBLE_EQ(font.descender(), -metrics.descender);
    EXPECT_LT(font.descender(), 0);

    ui::Label label;
    label.setFont(font);
    label.setText("One line of text that wraps over several lines");
    auto line = gfx::TextMeasurer::sizeOfLine(label.text(), face);
    EXPECT_EQ(label.sizeThatFits({}), (ui::Size{line.width, line.height}));

    label.setNumberOfLines(0);
    auto wrapped = label.sizeThatFits({80, 0});
    EXPECT_LE(wrapped.width, 80);
    EXPECT_GT(wrapped.height, 2 * metrics.lineHeight);
    label.setNumberOfLines(2);
    EXPECT_LE(label.sizeThatFits({80, 0}).height, std::ceil(2 * metrics.lineHeight));
}

} // namespace
