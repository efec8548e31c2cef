/*
 * Lays the keys out afresh on every call from the first responder's keyboard type, the shift and
 * signs-page state and the view's bounds, with nothing cached. Touches keep the key under the
 * finger lit through setPressed, and a lift on a key goes to press, which types through the window
 * or flips the layout state and redraws.
 */
#include "platform/ui/KeyboardView.h"

#include "platform/ui/TextInput.h"
#include "platform/ui/Window.h"

#include <cctype>

namespace ui {

namespace {

using Key = KeyboardView::Key;
using KeyKind = KeyboardView::KeyKind;

struct KeyCap {
    std::string label;
    double widthInKeys{1};
    KeyKind kind{KeyKind::Character};
};

// One cap per byte, so it suits only the single-byte characters it is given here.
std::vector<KeyCap> charactersOf(std::string_view characters) {
    std::vector<KeyCap> keys;
    for (char character : characters)
        keys.push_back({std::string(1, character)});
    return keys;
}

// Google, Search and Yahoo share one label; Default falls through to "return".
const char* returnLabel(ReturnKeyType type) {
    switch (type) {
    case ReturnKeyType::Go:
        return "Go";
    case ReturnKeyType::Google:
    case ReturnKeyType::Search:
    case ReturnKeyType::Yahoo:
        return "Search";
    case ReturnKeyType::Join:
        return "Join";
    case ReturnKeyType::Next:
        return "Next";
    case ReturnKeyType::Route:
        return "Route";
    case ReturnKeyType::Send:
        return "Send";
    case ReturnKeyType::Done:
        return "Done";
    case ReturnKeyType::EmergencyCall:
        return "SOS";
    case ReturnKeyType::Default:
        break;
    }
    return "return";
}

bool isNumberPad(KeyboardType type) {
    return type == KeyboardType::NumberPad || type == KeyboardType::PhonePad ||
           type == KeyboardType::DecimalPad;
}

} // namespace

KeyboardView::KeyboardView(Rect frame) : View(frame) {
    setBackgroundColor(Color::rgba(0.82, 0.84, 0.86));
}

std::shared_ptr<TextInput> KeyboardView::input() const {
    auto host = window();
    // A first responder that is not a TextInput gives null, and callers then use the letter layout
    // with the default return label.
    return host ? std::dynamic_pointer_cast<TextInput>(host->firstResponder()) : nullptr;
}

std::vector<Key> KeyboardView::keys() const {
    auto typing = input();
    return typing && isNumberPad(typing->keyboardType()) ? numberPadKeys() : letterKeys();
}

// Four rows of keys a tenth of the width wide (less the gaps), each row centred.
std::vector<Key> KeyboardView::letterKeys() const {
    auto typing = input();
    std::vector<std::vector<KeyCap>> rows;
    // The signs page has no shift key; its third row only gains delete below.
    if (m_signs) {
        rows = {charactersOf("1234567890"), charactersOf("-/:;()$&@\""), charactersOf(".,?!'")};
    } else {
        std::string letters[] = {"qwertyuiop", "asdfghjkl", "zxcvbnm"};
        for (auto& row : letters) {
            if (m_shifted)
                for (auto& letter : row)
                    letter = static_cast<char>(std::toupper(static_cast<unsigned char>(letter)));
            rows.push_back(charactersOf(row));
        }
        rows[2].insert(rows[2].begin(), KeyCap{"⇧", 1.4, KeyKind::Shift});
    }
    rows[2].push_back({"⌫", 1.4, KeyKind::Delete});
    rows.push_back(
        {{m_signs ? "ABC" : "123", 2.5, KeyKind::Page},
         {"space", 5, KeyKind::Space},
         {returnLabel(typing ? typing->returnKeyType() : ReturnKeyType::Default), 2.5, KeyKind::Return}});

    Rect area = bounds();
    // Ten keys and eleven gaps fill the width: at 320 points a key is (320 − 6) / 10 − 6 = 25.4
    // wide, and the top row's width of −6 + 10 × 31.4 = 308 starts it at x = 6.
    double keyWidth = (area.width() - keyGap) / 10 - keyGap;
    // Four rows take three pitches plus one key height, centred; a height of 216 gives a top of
    // (216 − 162 − 42) / 2 = 6.
    double y = (area.height() - 3 * rowPitch - keyHeight) / 2;
    std::vector<Key> keys;
    for (const auto& row : rows) {
        double rowWidth = -keyGap;
        for (const auto& keyCap : row)
            rowWidth += keyCap.widthInKeys * keyWidth + keyGap;
        double x = area.midX() - rowWidth / 2;
        for (const auto& keyCap : row) {
            double width = keyCap.widthInKeys * keyWidth;
            // Shift, page, delete and return are the darker keys.
            bool special = keyCap.kind != KeyKind::Character && keyCap.kind != KeyKind::Space;
            keys.push_back({keyCap.label, {x, y, width, keyHeight}, keyCap.kind, special});
            x += width + keyGap;
        }
        y += rowPitch;
    }
    return keys;
}

// Three columns of digits; the decimal pad has its point left of the 0.
std::vector<Key> KeyboardView::numberPadKeys() const {
    auto typing = input();
    // Off the decimal pad, slot 9 stays empty and is skipped, so keys() then holds 11 keys and the
    // later indices move down by one.
    std::string point = typing && typing->keyboardType() == KeyboardType::DecimalPad ? "." : "";
    const std::string labels[] = {"1", "2", "3", "4", "5", "6", "7", "8", "9", point, "0", "⌫"};
    Rect area = bounds();
    // Three columns with four gaps; at 320 points each key is (320 − 24) / 3 ≈ 98.7 wide.
    double keyWidth = (area.width() - 4 * keyGap) / 3;
    double top = (area.height() - 3 * rowPitch - keyHeight) / 2;
    std::vector<Key> keys;
    for (int slot = 0; slot < 12; ++slot) {
        const auto& label = labels[slot];
        if (label.empty())
            continue;
        Rect frame{keyGap + (slot % 3) * (keyWidth + keyGap), top + (slot / 3) * rowPitch, keyWidth,
                   keyHeight};
        // Only the last slot deletes, so on the number pad special marks just that key.
        KeyKind kind = slot == 11 ? KeyKind::Delete : KeyKind::Character;
        keys.push_back({label, frame, kind, kind == KeyKind::Delete});
    }
    return keys;
}

int KeyboardView::keyAt(Point point) const {
    auto all = keys();
    // Each hit area grows by half a gap sideways and by (54 − 42) / 2 = 6 up and down, so
    // neighbouring areas meet; where they touch, the lower index wins.
    for (size_t index = 0; index < all.size(); ++index) {
        // A finger between keys takes the key it is nearest in its row.
        if (all[index].frame.insetBy(-keyGap / 2, -(rowPitch - keyHeight) / 2).contains(point))
            return static_cast<int>(index);
    }
    return -1;
}

void KeyboardView::setPressed(int key) {
    if (m_pressed == key)
        return;
    m_pressed = key;
    setNeedsDisplay();
}

void KeyboardView::touchesBegan(const Touch& touch, const Event&) {
    setPressed(keyAt(touch.locationIn(this)));
}

void KeyboardView::touchesMoved(const Touch& touch, const Event&) {
    setPressed(keyAt(touch.locationIn(this)));
}

void KeyboardView::touchesEnded(const Touch& touch, const Event&) {
    int key = keyAt(touch.locationIn(this));
    // The layout is read before press runs, so the index from keyAt points into the same keys.
    auto all = keys();
    setPressed(-1);
    // A lift outside every key only clears the highlight.
    if (key >= 0)
        press(all[static_cast<size_t>(key)]);
}

void KeyboardView::touchesCancelled(const Touch&, const Event&) {
    setPressed(-1);
}

void KeyboardView::press(const Key& key) {
    auto host = window();
    if (!host)
        return;
    // Holds a reference to this view for the rest of the call in case handling the key drops other
    // holds on it.
    auto keep = self();
    switch (key.kind) {
    case KeyKind::Character:
        // A typed character ends shift, so it capitalises one letter; space and delete leave it
        // on.
        m_shifted = false;
        return host->insertText(key.label);
    case KeyKind::Space:
        return host->insertText(" ");
    case KeyKind::Delete:
        return host->deleteBackward();
    case KeyKind::Return:
        return host->pressReturn();
    case KeyKind::Shift:
        m_shifted = !m_shifted;
        return setNeedsDisplay();
    case KeyKind::Page:
        // Switching pages changes the whole layout, hence the redraw.
        m_signs = !m_signs;
        return setNeedsDisplay();
    }
}

} // namespace ui
