#pragma once

#include "platform/ui/TextInput.h"

#include <memory>
#include <string>

namespace ui {

class TextView;

class TextViewDelegate {
public:
    virtual ~TextViewDelegate() = default;
    virtual bool textViewShouldBeginEditing(TextView&) { return true; }
    virtual void textViewDidBeginEditing(TextView&) {}
    virtual void textViewDidEndEditing(TextView&) {}
    virtual bool textViewShouldChangeText(TextView&, TextRange, const std::string&) { return true; }
    virtual void textViewDidChange(TextView&) {}
};

// Several lines of text, editable unless told otherwise; the return key types a line break.
class TextView : public TextInput {
public:
    static constexpr const char* textDidChangeNotification = "UITextViewTextDidChangeNotification";

    using TextInput::TextInput;
    std::string className() const override { return "TextView"; }

    std::string text() const { return storedText().value_or(""); }
    // Set by code: no delegate question, no notification.
    void setText(std::string text) { storeText(std::move(text)); }

    std::shared_ptr<TextViewDelegate> delegate() const { return m_delegate.lock(); }
    void setDelegate(const std::shared_ptr<TextViewDelegate>& delegate) { m_delegate = delegate; }

    void pressReturn() override { insertText("\n"); }

protected:
    bool isMultiline() const override { return true; }
    bool canBeginEditing() const override { return isEditable(); }
    bool shouldBeginEditing() override;
    void didBeginEditing() override;
    void didEndEditing() override;
    bool shouldChangeText(TextRange range, const std::string& replacement) override;
    void textDidChange() override;

private:
    std::weak_ptr<TextViewDelegate> m_delegate;
};

} // namespace ui
