#pragma once

#include "platform/ui/ScrollView.h"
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

// Several lines of text, editable unless told otherwise; the return key types a line break. A text taller
// than the view scrolls as a scroll view's content does: dragged (while not being edited; then a drag
// selects), wheeled, bouncing, with scroll indicators. The scrolling is done by a scroll view filling the
// text view, which carries the text view's tag, so that its indicators' parent tells whose they are.
class TextView : public TextInput, public ScrollViewDelegate {
public:
    static constexpr const char* textDidChangeNotification = "UITextViewTextDidChangeNotification";

    using TextInput::TextInput;
    std::string className() const override { return "TextView"; }

    std::string text() const { return storedText().value_or(""); }
    // Set by code: no delegate question, no notification. A text not being edited shows from its start,
    // even while the last one was still moving.
    void setText(std::string text);

    std::shared_ptr<TextViewDelegate> delegate() const { return m_delegate.lock(); }
    void setDelegate(const std::shared_ptr<TextViewDelegate>& delegate) { m_delegate = delegate; }

    void pressReturn() override { insertText("\n"); }

    void setTag(int tag) override;
    // The content is the text with its margins.
    Size contentSize();
    Point contentOffset() const { return {0, textScroll()}; }
    void flashScrollIndicators();
    std::shared_ptr<ScrollView> scrollView();

    void layoutSubviews() override;
    void scrollViewDidScroll(ScrollView& scrollView) override;

protected:
    bool isMultiline() const override { return true; }
    bool canBeginEditing() const override { return isEditable(); }
    bool shouldBeginEditing() override;
    void didBeginEditing() override;
    void didEndEditing() override;
    bool shouldChangeText(TextRange range, const std::string& replacement) override;
    void textDidChange() override;
    void textDidMove() override;
    void didMoveToWindow() override;

private:
    void updateScrollView();

    std::weak_ptr<TextViewDelegate> m_delegate;
    std::shared_ptr<ScrollView> m_scrollView;
};

} // namespace ui
