#include "platform/ui/TextInput.h"

#include "platform/core/MainLoop.h"
#include "platform/ui/PainterSupport.h"
#include "platform/ui/Pasteboard.h"
#include "platform/ui/Window.h"

#include <algorithm>
#include <cmath>
#include <cstring>

namespace ui {

namespace {

constexpr double caretWidth = 2;

bool isContinuation(char byte) {
    return (static_cast<unsigned char>(byte) & 0xC0) == 0x80;
}

// The start of the character holding the byte.
size_t characterBoundary(const std::string& text, size_t index) {
    index = std::min(index, text.size());
    while (index > 0 && index < text.size() && isContinuation(text[index]))
        --index;
    return index;
}

size_t previousCharacterStart(const std::string& text, size_t index) {
    while (index > 0 && isContinuation(text[--index])) {
    }
    return index;
}

size_t nextCharacterEnd(const std::string& text, size_t index) {
    if (index >= text.size())
        return text.size();
    while (++index < text.size() && isContinuation(text[index])) {
    }
    return index;
}

size_t characterCount(std::string_view text) {
    return static_cast<size_t>(std::ranges::count_if(text, [](char byte) { return !isContinuation(byte); }));
}

std::string bullets(std::string_view text) {
    std::string shown;
    for (size_t count = characterCount(text); count > 0; --count)
        shown += TextInput::bullet;
    return shown;
}

// A field has one line: pasted line breaks become spaces.
std::string oneLine(std::string text) {
    std::ranges::replace(text, '\n', ' ');
    std::ranges::replace(text, '\r', ' ');
    return text;
}

double now() {
    return core::MainLoop::main().uptime();
}

} // namespace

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

void TextInput::setPlaceholder(std::string placeholder) {
    m_placeholder = std::move(placeholder);
    setNeedsDisplay();
}

void TextInput::setAttributedPlaceholder(std::string placeholder, Color color) {
    m_placeholderColor = color;
    setPlaceholder(std::move(placeholder));
}

bool TextInput::showsPlaceholder() const {
    return currentText().empty() && m_marked.empty();
}

void TextInput::setSecureTextEntry(bool secure) {
    m_secure = secure;
    editingDidMove();
}

void TextInput::setEditable(bool editable) {
    m_editable = editable;
    if (!editable && isEditing())
        resignFirstResponder();
}

const std::string& TextInput::currentText() const {
    static const std::string empty;
    return m_text ? *m_text : empty;
}

void TextInput::storeText(std::optional<std::string> text) {
    m_text = std::move(text);
    m_marked.clear();
    m_selection = {currentText().size(), 0};
    editingDidMove();
}

void TextInput::setSelectedRange(TextRange range) {
    size_t start = characterBoundary(currentText(), range.location);
    size_t end = characterBoundary(currentText(), std::max(range.end(), start));
    m_selection = {start, end - start};
    editingDidMove();
}

void TextInput::insertText(const std::string& text) {
    if (!m_editing || text.empty())
        return;
    m_marked.clear();
    replace(m_selection, text);
}

void TextInput::setMarkedText(const std::string& text, size_t cursor) {
    if (!m_editing)
        return;
    if (m_selection.length > 0 && !text.empty()) {
        replace(m_selection, "");
        m_selection.length = 0;
    }
    m_marked = text;
    m_markedCursor = characterBoundary(m_marked, cursor);
    editingDidMove();
}

void TextInput::commitComposition() {
    if (m_marked.empty())
        return;
    auto composed = std::move(m_marked);
    m_marked.clear();
    replace(m_selection, composed);
}

void TextInput::deleteBackward() {
    if (!m_editing || !m_marked.empty())
        return;
    if (m_selection.length > 0)
        return replace(m_selection, "");
    size_t start = previousCharacterStart(currentText(), m_selection.location);
    if (start < m_selection.location)
        replace({start, m_selection.location - start}, "");
}

void TextInput::pressKey(EditingKey key) {
    // While composing, the input method has the keys.
    if (!m_editing || !m_marked.empty())
        return;
    switch (key) {
    case EditingKey::DeleteForward: {
        size_t end =
            m_selection.length > 0 ? m_selection.end() : nextCharacterEnd(currentText(), m_selection.end());
        if (end > m_selection.location)
            replace({m_selection.location, end - m_selection.location}, "");
        return;
    }
    case EditingKey::SelectAll:
        m_selection = {0, currentText().size()};
        return editingDidMove();
    case EditingKey::Copy:
        return copySelection();
    case EditingKey::Cut:
        if (m_secure || m_selection.length == 0)
            return;
        copySelection();
        return replace(m_selection, "");
    case EditingKey::Paste:
        return paste();
    default:
        return moveCaret(key);
    }
}

void TextInput::moveCaret(EditingKey key) {
    const auto& current = currentText();
    bool backward = key == EditingKey::Left || key == EditingKey::Up || key == EditingKey::Home;
    if (m_selection.length > 0 && (key == EditingKey::Left || key == EditingKey::Right))
        return moveCaretTo(backward ? m_selection.location : m_selection.end());
    size_t from = backward ? m_selection.location : m_selection.end();
    if (key == EditingKey::Left)
        return moveCaretTo(previousCharacterStart(current, from));
    if (key == EditingKey::Right)
        return moveCaretTo(nextCharacterEnd(current, from));
    // One line: up and down go to its ends, as home and end do.
    if (!isMultiline())
        return moveCaretTo(backward ? 0 : current.size());
    auto layout = textLayout();
    size_t shown = shownIndexOf(from);
    switch (key) {
    case EditingKey::Home:
        return moveCaretTo(textIndexOf(layout.lineStart(shown)));
    case EditingKey::End:
        return moveCaretTo(textIndexOf(layout.lineEnd(shown)));
    case EditingKey::Up:
        return moveCaretTo(textIndexOf(layout.indexAbove(shown)));
    default:
        return moveCaretTo(textIndexOf(layout.indexBelow(shown)));
    }
}

void TextInput::moveCaretTo(size_t index) {
    m_selection = {characterBoundary(currentText(), index), 0};
    editingDidMove();
}

void TextInput::copySelection() const {
    if (m_secure || m_selection.length == 0)
        return;
    Pasteboard::setString(currentText().substr(m_selection.location, m_selection.length));
}

void TextInput::paste() {
    auto pasted = Pasteboard::string();
    if (!pasted.empty())
        replace(m_selection, isMultiline() ? pasted : oneLine(std::move(pasted)));
}

void TextInput::replace(TextRange range, const std::string& replacement) {
    auto keep = self();
    if (!shouldChangeText(range, replacement))
        return;
    std::string changed = currentText();
    changed.replace(range.location, range.length, replacement);
    m_text = std::move(changed);
    m_selection = {range.location + replacement.size(), 0};
    editingDidMove();
    textDidChange();
}

size_t TextInput::shownIndexOf(size_t index) const {
    auto shownSize = [this](std::string_view part) {
        return m_secure ? characterCount(part) * std::strlen(bullet) : part.size();
    };
    size_t shown = shownSize(std::string_view(currentText()).substr(0, index));
    return index > m_selection.location ? shown + shownSize(m_marked) : shown;
}

size_t TextInput::textIndexOf(size_t shownIndex) const {
    const auto& current = currentText();
    if (!m_secure)
        return characterBoundary(current, shownIndex);
    size_t index = 0;
    for (size_t characters = shownIndex / std::strlen(bullet); characters > 0; --characters)
        index = nextCharacterEnd(current, index);
    return index;
}

ShownText TextInput::shownText() const {
    auto show = [this](std::string_view part) { return m_secure ? bullets(part) : std::string(part); };
    std::string_view current = currentText();
    ShownText shown;
    size_t at = shownIndexOf(m_selection.location);
    std::string marked = show(m_marked);
    shown.text =
        show(current.substr(0, m_selection.location)) + marked + show(current.substr(m_selection.location));
    shown.marked = {at, marked.size()};
    if (m_marked.empty()) {
        shown.selection = {at, shownIndexOf(m_selection.end()) - at};
        shown.caret = shown.selection.end();
    } else {
        shown.selection = {at, 0};
        shown.caret = at + show(std::string_view(m_marked).substr(0, m_markedCursor)).size();
    }
    return shown;
}

Rect TextInput::textArea() const {
    Rect area{0, 0, bounds().width(), bounds().height()};
    return isMultiline() ? area.inset({8, 5, 8, 5}) : area;
}

gfx::TextLayout TextInput::layoutOf(const std::string& shown, Color color, double scroll) const {
    Rect area = textArea();
    auto style = textStyle(m_font, color, m_alignment);
    if (isMultiline()) {
        style.lineBreak = gfx::LineBreak::WordWrap;
        style.maxLines = 0;
        style.centredVertically = false;
        return gfx::TextLayout(
            shown, toCanvas(Rect{area.x(), area.y() - scroll, area.width(), area.height() + scroll}), style);
    }
    style.lineBreak = gfx::LineBreak::Clip;
    // A line wider than the field starts at its left and scrolls.
    if (gfx::TextLayout(shown, toCanvas(area), style).extent().width <= area.width())
        return gfx::TextLayout(shown, toCanvas(area), style);
    style.alignment = gfx::TextAlignment::Left;
    return gfx::TextLayout(
        shown, toCanvas(Rect{area.x() - scroll, area.y(), area.width() + scroll, area.height()}), style);
}

gfx::TextLayout TextInput::textLayout() const {
    return layoutOf(shownText().text, m_textColor, m_scroll);
}

gfx::TextLayout TextInput::placeholderLayout() const {
    return layoutOf(m_placeholder, m_placeholderColor, 0);
}

bool TextInput::isCaretLit(double time) const {
    return std::fmod(std::max(0.0, time - m_caretEpoch), caretBlinkPeriod) < caretBlinkPeriod / 2;
}

void TextInput::editingDidMove() {
    m_caretEpoch = now();
    scrollToCaret();
    setNeedsDisplay();
}

// Scrolls no further than needed to show the caret, and never past the end of the text.
void TextInput::scrollToCaret() {
    auto shown = shownText();
    auto layout = layoutOf(shown.text, m_textColor, 0);
    auto caret = layout.caretAt(shown.caret);
    auto extent = layout.extent();
    Rect area = textArea();
    double least = 0;
    double most = 0;
    double overflow = 0;
    if (isMultiline()) {
        least = caret.maxY() - area.maxY();
        most = caret.y - area.y();
        overflow = extent.maxY() - area.maxY();
    } else {
        least = caret.x + caretWidth - area.maxX();
        most = caret.x - area.x();
        overflow = extent.maxX() + caretWidth - area.maxX();
    }
    double scroll = std::clamp(m_scroll, least, std::max(least, most));
    m_scroll = std::clamp(scroll, 0.0, std::max(0.0, overflow));
}

size_t TextInput::lastCharacterStart(const std::string& text) {
    return previousCharacterStart(text, text.size());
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
    moveCaretTo(currentText().size());
    didBeginEditing();
    if (isFirstResponder())
        hostWindow->keyboard().show(hostWindow->bounds().size);
    return true;
}

bool TextInput::resignFirstResponder() {
    auto hostWindow = window();
    commitComposition();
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
    if (wasTracking && isTouchInside() && becomeFirstResponder() && isEditing())
        placeCaretAt(touch.locationIn(this));
}

void TextInput::placeCaretAt(Point point) {
    commitComposition();
    moveCaretTo(textIndexOf(textLayout().indexAt(toCanvas(point))));
}

void TextInput::willMoveToWindow(const std::shared_ptr<Window>& newWindow) {
    if (!newWindow && m_editing)
        resignFirstResponder();
}

} // namespace ui
