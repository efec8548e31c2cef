#pragma once

#include "platform/ui/View.h"

#include <string>
#include <vector>

namespace ui {

class TextInput;

// The keys of the on-screen keyboard over the bottom of the window while a text input is first responder:
// letters (with a page of digits and signs), or a number pad for the input's numeric keyboard types. A key
// lights up under the finger and, when the finger lifts on it, types into the window's first responder.
class KeyboardView : public View {
public:
    enum class KeyKind { Character, Shift, Page, Delete, Space, Return };
    struct Key {
        std::string label;
        Rect frame;
        KeyKind kind{KeyKind::Character};
        // Drawn darker, as the phone draws its function keys.
        bool special{false};
    };

    static constexpr double keyGap = 6;
    static constexpr double keyHeight = 42;
    static constexpr double rowPitch = 54;

    explicit KeyboardView(Rect frame);
    std::string className() const override { return "KeyboardView"; }

    // For the first responder's keyboard type and return key, in the view's coordinates.
    std::vector<Key> keys() const;
    // The index in keys() of the key under the finger; -1 for none.
    int pressedKey() const { return m_pressed; }
    bool isShifted() const { return m_shifted; }

    void touchesBegan(const Touch& touch, const Event& event) override;
    void touchesMoved(const Touch& touch, const Event& event) override;
    void touchesEnded(const Touch& touch, const Event& event) override;
    void touchesCancelled(const Touch& touch, const Event& event) override;

private:
    std::shared_ptr<TextInput> input() const;
    std::vector<Key> letterKeys() const;
    std::vector<Key> numberPadKeys() const;
    int keyAt(Point point) const;
    void press(const Key& key);
    void setPressed(int key);

    bool m_shifted{false};
    bool m_signs{false};
    int m_pressed{-1};
};

} // namespace ui
