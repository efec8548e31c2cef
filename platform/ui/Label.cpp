/*
 * Holds a label's text and look, turning each change into a request to redraw and lay out again.
 * Its size comes from the current TextMeasurer.
 */
#include "platform/ui/Label.h"

namespace ui {

Label::Label() {
    setUserInteractionEnabled(false);
    setOpaque(false);
}

Label::Label(Rect frame) : Label() {
    setFrame(frame);
}

// Both requests are needed, since any of these properties can change how the text looks and how
// much room it takes.
void Label::changed() {
    setNeedsDisplay();
    setNeedsLayout();
}

void Label::setText(std::string text) {
    // The same text again draws nothing anew.
    if (text == m_text)
        return;
    m_text = std::move(text);
    changed();
}

void Label::setFont(Font font) {
    m_font = std::move(font);
    changed();
}

void Label::setTextColor(Color color) {
    m_textColor = color;
    changed();
}

void Label::setHighlightedTextColor(Color color) {
    m_highlightedTextColor = color;
    changed();
}

void Label::setHighlighted(bool highlighted) {
    m_highlighted = highlighted;
    changed();
}

void Label::setTextAlignment(TextAlignment alignment) {
    m_alignment = alignment;
    changed();
}

void Label::setNumberOfLines(int lines) {
    m_numberOfLines = lines;
    changed();
}

void Label::setLineBreakMode(LineBreakMode mode) {
    m_lineBreakMode = mode;
    changed();
}

Size Label::sizeThatFits(Size size) const {
    // A one-line label is measured with no width bound (maxWidth 0), whatever width is offered, so
    // it reports its text's full width.
    double maxWidth = m_numberOfLines == 1 ? 0 : size.width;
    return TextMeasurer::current().measure(m_text, m_font, maxWidth, m_numberOfLines);
}

} // namespace ui
