#pragma once

#include "platform/ui/Font.h"
#include "platform/ui/View.h"

#include <string>

namespace ui {

enum class TextAlignment { Left, Center, Right };

enum class LineBreakMode { WordWrap, CharWrap, Clip, TruncateHead, TruncateTail, TruncateMiddle };

// Text in one font and colour; measured through the installed TextMeasurer.
class Label : public View {
public:
    Label();
    explicit Label(Rect frame);

    std::string className() const override { return "Label"; }

    const std::string& text() const { return m_text; }
    void setText(std::string text);
    const Font& font() const { return m_font; }
    void setFont(Font font);
    Color textColor() const { return m_textColor; }
    void setTextColor(Color color);
    Color highlightedTextColor() const { return m_highlightedTextColor; }
    void setHighlightedTextColor(Color color);
    bool isHighlighted() const { return m_highlighted; }
    void setHighlighted(bool highlighted);
    TextAlignment textAlignment() const { return m_alignment; }
    void setTextAlignment(TextAlignment alignment);
    // 0: as many lines as the text needs.
    int numberOfLines() const { return m_numberOfLines; }
    void setNumberOfLines(int lines);
    LineBreakMode lineBreakMode() const { return m_lineBreakMode; }
    void setLineBreakMode(LineBreakMode mode);

    // The text's size within the given width (unbounded for 0) and the label's line limit.
    Size sizeThatFits(Size size) const override;

private:
    void changed();

    std::string m_text;
    Font m_font{Font::systemFont(17)};
    Color m_textColor{Color::black()};
    Color m_highlightedTextColor{Color::whiteColor()};
    bool m_highlighted{false};
    TextAlignment m_alignment{TextAlignment::Left};
    int m_numberOfLines{1};
    LineBreakMode m_lineBreakMode{LineBreakMode::TruncateTail};
};

} // namespace ui
