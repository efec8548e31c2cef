/*
 * Editable text with an optional stored string, a selection, and an in-progress composition
 * (marked text) kept apart from the stored text. Indices are UTF-8 byte offsets, snapped to
 * character starts. Edits go through replace, which asks shouldChangeText, moves the caret, then
 * calls editingDidMove and textDidChange. Drawing uses shown text: bullets when secure, with
 * marked text spliced in at the selection. shownIndexOf and textIndexOf convert between shown and
 * stored indices. scrollToCaret keeps the caret in view. The responder overrides start and stop
 * editing and show or hide the window's keyboard.
 */
#include "platform/ui/TextInput.h"

#include "platform/core/MainLoop.h"
#include "platform/ui/PainterSupport.h"
#include "platform/ui/Pasteboard.h"
#include "platform/ui/Window.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <utility>

namespace ui {

namespace {

constexpr double caretWidth = 2;

bool isContinuation(char byte) {
    // UTF-8 continuation bytes have the form 10xxxxxx.
    return (static_cast<unsigned char>(byte) & 0xC0) == 0x80;
}

// The start of the character holding the byte.
size_t characterBoundary(const std::string& text, size_t index) {
    index = std::min(index, text.size());
    // Index 0 and the text's end are boundaries already. In "é", which is two bytes, index 1 snaps
    // back to 0.
    while (index > 0 && index < text.size() && isContinuation(text[index]))
        --index;
    return index;
}

size_t previousCharacterStart(const std::string& text, size_t index) {
    // From 0 this returns 0, so callers can test the result against the index to see whether a
    // character was found.
    while (index > 0 && isContinuation(text[--index])) {
    }
    return index;
}

size_t nextCharacterEnd(const std::string& text, size_t index) {
    if (index >= text.size())
        return text.size();
    // From the end this stays at the end.
    while (++index < text.size() && isContinuation(text[index])) {
    }
    return index;
}

size_t characterCount(std::string_view text) {
    return static_cast<size_t>(std::ranges::count_if(text, [](char byte) { return !isContinuation(byte); }));
}

std::string bullets(std::string_view text) {
    std::string shown;
    // One bullet per character, however many bytes the character takes.
    for (size_t count = characterCount(text); count > 0; --count)
        shown += TextInput::bullet;
    return shown;
}

// A field has one line: pasted line breaks become spaces.
std::string oneLine(std::string text) {
    std::ranges::replace(text, '\n', ' ');
    // Each byte is replaced on its own, so a CR LF pair becomes two spaces.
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
    textDidMove();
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
    // Secure mode changes the shown widths, so the caret is re-scrolled and redrawn.
    editingDidMove();
}

void TextInput::setEditable(bool editable) {
    m_editable = editable;
    if (!editable && isEditing())
        resignFirstResponder();
}

const std::string& TextInput::currentText() const {
    static const std::string empty;
    // Absent text reads as empty; the static gives callers a reference that stays valid.
    return m_text ? *m_text : empty;
}

void TextInput::storeText(std::optional<std::string> text) {
    m_text = std::move(text);
    m_marked.clear();
    // Any composition is dropped and the caret goes to the end of the new text.
    m_selection = {currentText().size(), 0};
    if (!m_editing && isMultiline())
        m_scroll = 0;
    editingDidMove();
}

void TextInput::setSelectedRange(TextRange range) {
    size_t start = characterBoundary(currentText(), range.location);
    // Both ends snap to character starts, and the end never comes before the start.
    size_t end = characterBoundary(currentText(), std::max(range.end(), start));
    m_selection = {start, end - start};
    m_focusAtStart = false;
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
        // A new composition replaces the selected text. The selection then collapses even if the
        // delegate refused the deletion.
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
    // The marked text is cleared before replace so that replace's redraw and scroll see plain
    // text.
    auto composed = std::move(m_marked);
    m_marked.clear();
    replace(m_selection, composed);
}

void TextInput::deleteBackward() {
    // Backspace belongs to the input method while composing.
    if (!m_editing || !m_marked.empty())
        return;
    if (m_selection.length > 0)
        return replace(m_selection, "");
    size_t start = previousCharacterStart(currentText(), m_selection.location);
    // At index 0 there is no previous character, so nothing is removed.
    if (start < m_selection.location)
        replace({start, m_selection.location - start}, "");
}

void TextInput::pressKey(EditingKey key, bool extendingSelection) {
    // While composing, the input method has the keys.
    if (!m_editing || !m_marked.empty())
        return;
    switch (key) {
    case EditingKey::DeleteForward: {
        // With no selection this removes the next character; at the end, end equals location and
        // nothing happens.
        size_t end =
            m_selection.length > 0 ? m_selection.end() : nextCharacterEnd(currentText(), m_selection.end());
        if (end > m_selection.location)
            replace({m_selection.location, end - m_selection.location}, "");
        return;
    }
    case EditingKey::SelectAll:
        m_selection = {0, currentText().size()};
        m_focusAtStart = false;
        return editingDidMove();
    case EditingKey::Copy:
        return copySelection();
    case EditingKey::Cut:
        // Copying is refused for secure text, so cut stops here rather than delete text it could
        // not copy.
        if (m_secure || m_selection.length == 0)
            return;
        copySelection();
        return replace(m_selection, "");
    case EditingKey::Paste:
        return paste();
    default:
        return moveCaret(key, extendingSelection);
    }
}

void TextInput::moveCaret(EditingKey key, bool extendingSelection) {
    bool backward = key == EditingKey::Left || key == EditingKey::Up || key == EditingKey::Home ||
                    key == EditingKey::DocumentStart;
    if (extendingSelection)
        return extendSelectionTo(destinationOf(key, selectionFocus()));
    // With a selection, Left or Right collapses it to that edge instead of moving one character
    // further.
    if (m_selection.length > 0 && (key == EditingKey::Left || key == EditingKey::Right))
        return moveCaretTo(backward ? m_selection.location : m_selection.end());
    // Other keys measure from the selection edge in their direction.
    moveCaretTo(destinationOf(key, backward ? m_selection.location : m_selection.end()));
}

size_t TextInput::destinationOf(EditingKey key, size_t from) const {
    const auto& current = currentText();
    switch (key) {
    case EditingKey::Left:
        return previousCharacterStart(current, from);
    case EditingKey::Right:
        return nextCharacterEnd(current, from);
    case EditingKey::DocumentStart:
        return 0;
    case EditingKey::DocumentEnd:
        return current.size();
    default:
        break;
    }
    // One line: up and down go to its ends, as home and end do.
    if (!isMultiline())
        return key == EditingKey::Up || key == EditingKey::Home ? 0 : current.size();
    auto layout = textLayout();
    // The layout counts in shown-text indices, so the index is converted there and back.
    size_t shown = shownIndexOf(from);
    switch (key) {
    case EditingKey::Home:
        return textIndexOf(layout.lineStart(shown));
    case EditingKey::End:
        return textIndexOf(layout.lineEnd(shown));
    case EditingKey::Up:
        return textIndexOf(layout.indexAbove(shown));
    default:
        return textIndexOf(layout.indexBelow(shown));
    }
}

void TextInput::moveCaretTo(size_t index) {
    m_selection = {characterBoundary(currentText(), index), 0};
    m_focusAtStart = false;
    editingDidMove();
}

size_t TextInput::selectionFocus() const {
    return m_focusAtStart ? m_selection.location : m_selection.end();
}

// The other end of the selection stays where it is.
void TextInput::extendSelectionTo(size_t index) {
    // The anchor is the end opposite the focus. Example: selection {4, 3} with the focus at 7 has
    // anchor 4; extending to 2 gives {2, 2} with the focus at the start.
    size_t anchor = m_focusAtStart ? m_selection.end() : m_selection.location;
    index = characterBoundary(currentText(), index);
    m_selection = {std::min(anchor, index), anchor > index ? anchor - index : index - anchor};
    m_focusAtStart = index < anchor;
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
    // A refused change leaves text, selection and scroll as they were.
    if (!shouldChangeText(range, replacement))
        return;
    // Absent text becomes a stored string after the first accepted edit.
    std::string changed = currentText();
    changed.replace(range.location, range.length, replacement);
    m_text = std::move(changed);
    // The caret lands just after the inserted bytes.
    m_selection = {range.location + replacement.size(), 0};
    editingDidMove();
    textDidChange();
}

size_t TextInput::shownIndexOf(size_t index) const {
    auto shownSize = [this](std::string_view part) {
        return m_secure ? characterCount(part) * std::strlen(bullet) : part.size();
    };
    size_t shown = shownSize(std::string_view(currentText()).substr(0, index));
    // Marked text sits at the selection start, so only indices past it are shifted by its shown
    // length.
    return index > m_selection.location ? shown + shownSize(m_marked) : shown;
}

size_t TextInput::textIndexOf(size_t shownIndex) const {
    const auto& current = currentText();
    if (!m_secure)
        return characterBoundary(current, shownIndex);
    size_t index = 0;
    // Secure: dividing by the bullet's byte length gives a character count, and that many
    // characters are walked from the start. Example: a shown index of two bullets lands after the
    // second character.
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
        // Without a composition the shown selection spans the stored one, and the caret is at its
        // focus.
        shown.selection = {at, shownIndexOf(m_selection.end()) - at};
        shown.caret = shownIndexOf(selectionFocus());
    } else {
        shown.selection = {at, 0};
        // While composing the selection collapses and the caret sits at the input method's cursor
        // inside the marked text.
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
            shown,
            toCanvas(Rect{area.x(), area.y() - scroll, area.width(), std::max(0.0, area.height() + scroll)}),
            style);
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
    // The caret is lit for the first half of each period after the epoch. An epoch in the future
    // counts as time 0, which is lit.
    return std::fmod(std::max(0.0, time - m_caretEpoch), caretBlinkPeriod) < caretBlinkPeriod / 2;
}

void TextInput::editingDidMove() {
    // Resetting the epoch keeps the caret lit right after each edit or move.
    m_caretEpoch = now();
    scrollToCaret();
    setNeedsDisplay();
    textDidMove();
}

// Scrolls no further than needed to show the caret, and never past the end of the text. Several lines not
// being edited stay where they were scrolled to.
void TextInput::scrollToCaret() {
    auto shown = shownText();
    // Laid out unscrolled, so caret and extent are in content coordinates.
    auto layout = layoutOf(shown.text, m_textColor, 0);
    auto caret = layout.caretAt(shown.caret);
    auto extent = layout.extent();
    Rect area = textArea();
    double scroll = m_scroll;
    double overflow = 0;
    if (isMultiline()) {
        overflow = extent.maxY() - area.maxY();
        if (m_editing)
            scroll = std::clamp(scroll, caret.maxY() - area.maxY(),
                                std::max(caret.maxY() - area.maxY(), caret.y - area.y()));
    } else {
        double least = caret.x + caretWidth - area.maxX();
        // Example: area 0 to 100 with the caret at 150 gives least 52 and most 150, so a scroll of
        // 0 becomes 52.
        scroll = std::clamp(scroll, least, std::max(least, caret.x - area.x()));
        overflow = extent.maxX() + caretWidth - area.maxX();
    }
    // Never below 0 and never past the text's overflow; text that fits ends at 0.
    m_scroll = std::clamp(scroll, 0.0, std::max(0.0, overflow));
}

void TextInput::setTextScroll(double scroll) {
    // An unchanged value skips the redraw.
    if (scroll == m_scroll)
        return;
    m_scroll = scroll;
    setNeedsDisplay();
}

double TextInput::textContentHeight() const {
    auto extent = layoutOf(shownText().text, m_textColor, 0).extent();
    // Adds the space below the text area, so the height covers the whole view.
    return extent.maxY() + bounds().height() - textArea().maxY();
}

size_t TextInput::lastCharacterStart(const std::string& text) {
    return previousCharacterStart(text, text.size());
}

bool TextInput::becomeFirstResponder() {
    // Already focused returns true without asking the delegate again.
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
    // Editing starts with the caret at the end. A tap then moves it to the touch point.
    moveCaretTo(currentText().size());
    didBeginEditing();
    // The callbacks may have moved focus, so the keyboard is shown only if this input still has
    // it.
    if (isFirstResponder())
        hostWindow->keyboard().show(hostWindow->bounds().size);
    return true;
}

bool TextInput::resignFirstResponder() {
    auto hostWindow = window();
    // The composition is committed even if the resign is then refused.
    commitComposition();
    if (!Control::resignFirstResponder())
        return false;
    // Not editing: no end-of-editing callbacks and no keyboard change.
    if (!m_editing)
        return true;
    auto keep = self();
    m_editing = false;
    didEndEditing();
    if (hostWindow)
        hostWindow->keyboard().hide();
    return true;
}

void TextInput::touchesBegan(const Touch& touch, const Event& event) {
    Control::touchesBegan(touch, event);
    // Drag selection only works when the input was already editing at touch-down.
    m_selectingByTouch = isTracking() && m_editing;
    if (m_selectingByTouch)
        placeCaretAt(touch.locationIn(this));
}

void TextInput::touchesMoved(const Touch& touch, const Event& event) {
    Control::touchesMoved(touch, event);
    if (m_selectingByTouch && m_editing)
        extendSelectionTo(textIndexAt(touch.locationIn(this)));
}

void TextInput::touchesEnded(const Touch& touch, const Event& event) {
    bool wasTracking = isTracking();
    // The flag is cleared here so the next touch starts fresh.
    bool selecting = std::exchange(m_selectingByTouch, false) && m_editing;
    Control::touchesEnded(touch, event);
    if (selecting)
        extendSelectionTo(textIndexAt(touch.locationIn(this)));
    else if (wasTracking && isTouchInside() && becomeFirstResponder() && isEditing())
        placeCaretAt(touch.locationIn(this));
}

void TextInput::touchesCancelled(const Touch& touch, const Event& event) {
    // Cleared so a cancelled drag does not select on the next touch.
    m_selectingByTouch = false;
    Control::touchesCancelled(touch, event);
}

void TextInput::placeCaretAt(Point point) {
    // Any composition is committed first so it is not lost by the move.
    commitComposition();
    moveCaretTo(textIndexAt(point));
}

// Below the last line of several is the end of the text.
size_t TextInput::textIndexAt(Point point) const {
    auto layout = textLayout();
    if (isMultiline() && point.y >= layout.extent().maxY())
        return currentText().size();
    return textIndexOf(layout.indexAt(toCanvas(point)));
}

void TextInput::willMoveToWindow(const std::shared_ptr<Window>& newWindow) {
    // Leaving the window while editing ends editing and hides the keyboard.
    if (!newWindow && m_editing)
        resignFirstResponder();
}

} // namespace ui
