#pragma once

#include "platform/ui/Control.h"
#include "platform/ui/Font.h"
#include "platform/ui/Label.h"

#include <optional>
#include <string>

namespace ui {

// A span of the text in bytes of its UTF-8 form.
struct TextRange {
    size_t location{0};
    size_t length{0};

    bool operator==(const TextRange&) const = default;
};

enum class KeyboardType {
    Default,
    ASCIICapable,
    NumbersAndPunctuation,
    URL,
    NumberPad,
    PhonePad,
    NamePhonePad,
    EmailAddress,
    DecimalPad,
};

enum class ReturnKeyType { Default, Go, Google, Join, Next, Route, Search, Send, Yahoo, Done, EmergencyCall };

// What text fields and text views share: editing while first responder, the window's keyboard, and typing at
// the end of the text. Each change typed is first offered to the subclass (and so to its delegate).
class TextInput : public Control {
public:
    using Control::Control;

    const Font& font() const { return m_font; }
    void setFont(Font font);
    Color textColor() const { return m_textColor; }
    void setTextColor(Color color);
    TextAlignment textAlignment() const { return m_alignment; }
    void setTextAlignment(TextAlignment alignment);
    KeyboardType keyboardType() const { return m_keyboardType; }
    void setKeyboardType(KeyboardType type) { m_keyboardType = type; }
    ReturnKeyType returnKeyType() const { return m_returnKeyType; }
    void setReturnKeyType(ReturnKeyType type) { m_returnKeyType = type; }

    bool isEditing() const { return m_editing; }

    // Typing, while editing.
    void insertText(const std::string& text);
    // Removes the last character (a whole code point).
    void deleteBackward();
    virtual void pressReturn() = 0;

    bool canBecomeFirstResponder() const override { return canBeginEditing(); }
    bool becomeFirstResponder() override;
    bool resignFirstResponder() override;
    void touchesEnded(const Touch& touch, const Event& event) override;

    // Where the last code point of UTF-8 text starts.
    static size_t lastCharacterStart(const std::string& text);

protected:
    const std::optional<std::string>& storedText() const { return m_text; }
    void storeText(std::optional<std::string> text);

    virtual bool canBeginEditing() const = 0;
    virtual bool shouldBeginEditing() = 0;
    virtual void didBeginEditing() = 0;
    virtual void didEndEditing() = 0;
    virtual bool shouldChangeText(TextRange range, const std::string& replacement) = 0;
    virtual void textDidChange() = 0;

    void willMoveToWindow(const std::shared_ptr<Window>& window) override;

private:
    void replace(TextRange range, const std::string& replacement);

    std::optional<std::string> m_text;
    Font m_font{Font::systemFont(17)};
    Color m_textColor{Color::black()};
    TextAlignment m_alignment{TextAlignment::Left};
    KeyboardType m_keyboardType{KeyboardType::Default};
    ReturnKeyType m_returnKeyType{ReturnKeyType::Default};
    bool m_editing{false};
};

} // namespace ui
