#pragma once

#include "platform/ui/TextInput.h"

#include <memory>
#include <optional>
#include <string>

namespace ui {

class TextField;

class TextFieldDelegate {
public:
    virtual ~TextFieldDelegate() = default;
    virtual bool textFieldShouldBeginEditing(TextField&) { return true; }
    virtual void textFieldDidBeginEditing(TextField&) {}
    virtual void textFieldDidEndEditing(TextField&) {}
    virtual bool textFieldShouldChangeCharacters(TextField&, TextRange, const std::string&) { return true; }
    virtual bool textFieldShouldReturn(TextField&) { return true; }
    // The clear button was tapped; false keeps the text.
    virtual bool textFieldShouldClear(TextField&) { return true; }
};

enum class ClearButtonMode { Never, WhileEditing, UnlessEditing, Always };

// One line of editable text. Its text may be absent (never set) or empty.
class TextField : public TextInput {
public:
    static constexpr const char* textDidChangeNotification = "UITextFieldTextDidChangeNotification";

    using TextInput::TextInput;
    std::string className() const override { return "TextField"; }

    const std::optional<std::string>& text() const { return storedText(); }
    // Set by code: no delegate question, no notification.
    void setText(std::optional<std::string> text) { storeText(std::move(text)); }

    // The clear button sits at the right end while the field has text and the mode shows it; a tap on it
    // starts editing and, when the delegate agrees, empties the field.
    static constexpr double clearButtonSize = 19;
    ClearButtonMode clearButtonMode() const { return m_clearButtonMode; }
    void setClearButtonMode(ClearButtonMode mode);
    bool showsClearButton() const;
    // In the view's coordinates.
    Rect clearButtonRect() const;
    Rect textArea() const override;
    // The text as shown (a bullet a character when secure), or else the placeholder.
    std::string displayedText() const;

    std::shared_ptr<TextFieldDelegate> delegate() const { return m_delegate.lock(); }
    void setDelegate(const std::shared_ptr<TextFieldDelegate>& delegate) { m_delegate = delegate; }

    // The return key: asks the delegate, then sends the end-on-exit event.
    void pressReturn() override;
    void touchesEnded(const Touch& touch, const Event& event) override;

protected:
    bool isMultiline() const override { return false; }
    bool canBeginEditing() const override { return isEnabled() && isEditable(); }
    bool shouldBeginEditing() override;
    void didBeginEditing() override;
    void didEndEditing() override;
    bool shouldChangeText(TextRange range, const std::string& replacement) override;
    void textDidChange() override;

private:
    void clearTapped();

    ClearButtonMode m_clearButtonMode{ClearButtonMode::Never};
    std::weak_ptr<TextFieldDelegate> m_delegate;
};

} // namespace ui
