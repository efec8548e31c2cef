#include "platform/ui/TextInput.h"

#include "platform/ui/Window.h"

namespace ui {

void TextInput::setFont(Font font) {
    m_font = std::move(font);
    setNeedsDisplay();
}

void TextInput::setTextColor(Color color) {
    m_textColor = color;
    setNeedsDisplay();
}

void TextInput::setTextAlignment(TextAlignment alignment) {
    m_alignment = alignment;
    setNeedsDisplay();
}

void TextInput::storeText(std::optional<std::string> text) {
    m_text = std::move(text);
    setNeedsDisplay();
}

void TextInput::insertText(const std::string& text) {
    if (!m_editing || text.empty())
        return;
    size_t end = m_text ? m_text->size() : 0;
    replace({end, 0}, text);
}

void TextInput::deleteBackward() {
    if (!m_editing || !m_text || m_text->empty())
        return;
    size_t start = lastCharacterStart(*m_text);
    replace({start, m_text->size() - start}, "");
}

void TextInput::replace(TextRange range, const std::string& replacement) {
    auto keep = self();
    if (!shouldChangeText(range, replacement))
        return;
    std::string text = m_text.value_or("");
    text.replace(range.location, range.length, replacement);
    storeText(std::move(text));
    textDidChange();
}

size_t TextInput::lastCharacterStart(const std::string& text) {
    size_t start = text.size();
    while (start > 0) {
        --start;
        auto byte = static_cast<unsigned char>(text[start]);
        if ((byte & 0xC0) != 0x80)
            break;
    }
    return start;
}

bool TextInput::becomeFirstResponder() {
    if (isFirstResponder())
        return true;
    auto hostWindow = window();
    if (!hostWindow || !canBecomeFirstResponder() || !shouldBeginEditing())
        return false;
    auto keep = self();
    // The input giving up the focus would hide the keyboard that this one brings straight back.
    Keyboard::HandOver handOver(hostWindow->keyboard());
    if (!Control::becomeFirstResponder())
        return false;
    m_editing = true;
    didBeginEditing();
    if (isFirstResponder())
        hostWindow->keyboard().show(hostWindow->bounds().size);
    return true;
}

bool TextInput::resignFirstResponder() {
    auto hostWindow = window();
    if (!Control::resignFirstResponder())
        return false;
    if (!m_editing)
        return true;
    auto keep = self();
    m_editing = false;
    didEndEditing();
    if (hostWindow)
        hostWindow->keyboard().hide();
    return true;
}

void TextInput::touchesEnded(const Touch& touch, const Event& event) {
    bool wasTracking = isTracking();
    Control::touchesEnded(touch, event);
    if (wasTracking && isTouchInside())
        becomeFirstResponder();
}

void TextInput::willMoveToWindow(const std::shared_ptr<Window>& newWindow) {
    if (!newWindow && m_editing)
        resignFirstResponder();
}

} // namespace ui
