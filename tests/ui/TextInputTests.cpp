#include "platform/core/NotificationCenter.h"
#include "platform/ui/TextField.h"
#include "platform/ui/TextView.h"
#include "platform/ui/Window.h"
#include "tests/support/LoopFixture.h"

#include <gtest/gtest.h>

namespace {

using Log = std::vector<std::string>;

class FieldWatcher : public ui::TextFieldDelegate, public ui::TextViewDelegate {
public:
    explicit FieldWatcher(std::shared_ptr<Log> log) : m_log(std::move(log)) {}

    bool allowChange{true};

    void textFieldDidBeginEditing(ui::TextField& field) override { note("begin", field); }
    void textFieldDidEndEditing(ui::TextField& field) override { note("end", field); }
    bool textFieldShouldReturn(ui::TextField& field) override {
        note("return", field);
        return true;
    }
    bool textFieldShouldChangeCharacters(ui::TextField& field, ui::TextRange range,
                                         const std::string& text) override {
        note("change " + std::to_string(range.location) + "+" + std::to_string(range.length) + " '" + text +
                 "'",
             field);
        return allowChange;
    }
    void textViewDidBeginEditing(ui::TextView&) override { m_log->push_back("view begin"); }
    void textViewDidEndEditing(ui::TextView& view) override {
        m_log->push_back("view end '" + view.text() + "'");
    }
    void textViewDidChange(ui::TextView& view) override {
        m_log->push_back("view changed '" + view.text() + "'");
    }

private:
    void note(const std::string& what, ui::TextField& field) {
        m_log->push_back(what + " " + std::to_string(field.tag()));
    }
    std::shared_ptr<Log> m_log;
};

class TextInputTest : public testing_support::LoopTest {
protected:
    void SetUp() override {
        LoopTest::SetUp();
        window = std::make_shared<ui::Window>(ui::Rect{0, 0, 320, 568});
        window->makeKeyAndVisible();
        first = field(1);
        second = field(2);
        for (const char* name : {ui::Keyboard::willShowNotification, ui::Keyboard::didShowNotification,
                                 ui::Keyboard::willHideNotification, ui::Keyboard::didHideNotification}) {
            center().addObserver(this, name, [this](const core::Notification& note) {
                keyboardLog.push_back(note.name + " " + note.userInfo["frameY"].description() + " " +
                                      note.userInfo["height"].description() + " " +
                                      note.userInfo["duration"].description());
            });
        }
    }
    void TearDown() override {
        center().removeObserver(this);
        LoopTest::TearDown();
    }

    static core::NotificationCenter& center() { return core::NotificationCenter::defaultCenter(); }

    std::shared_ptr<ui::TextField> field(int tag) {
        auto made = std::make_shared<ui::TextField>(ui::Rect{10, 40.0 * tag, 200, 30});
        made->setTag(tag);
        made->setDelegate(watcher);
        window->addSubview(made);
        return made;
    }

    std::shared_ptr<Log> log = std::make_shared<Log>();
    std::shared_ptr<FieldWatcher> watcher = std::make_shared<FieldWatcher>(log);
    std::shared_ptr<ui::Window> window;
    std::shared_ptr<ui::TextField> first;
    std::shared_ptr<ui::TextField> second;
    Log keyboardLog;
};

TEST_F(TextInputTest, FirstResponderHandOverEndsTheOldFieldFirst) {
    EXPECT_TRUE(second->resignFirstResponder());
    EXPECT_TRUE(first->becomeFirstResponder());
    EXPECT_TRUE(second->becomeFirstResponder());
    EXPECT_FALSE(first->isEditing());
    EXPECT_EQ(window->firstResponder(), second);
    EXPECT_TRUE(second->resignFirstResponder());
    EXPECT_TRUE(second->resignFirstResponder());
    EXPECT_EQ(*log, (Log{"begin 1", "end 1", "begin 2", "end 2"}));
    EXPECT_EQ(window->firstResponder(), nullptr);
}

TEST_F(TextInputTest, TapBeginsEditingAndRemovalEndsIt) {
    window->sendTouch(ui::TouchPhase::Began, {20, 50}, 1);
    window->sendTouch(ui::TouchPhase::Ended, {20, 50}, 1.1);
    EXPECT_TRUE(first->isEditing());
    first->removeFromSuperview();
    EXPECT_FALSE(first->isEditing());
    EXPECT_FALSE(window->keyboard().isVisible());
    EXPECT_EQ(*log, (Log{"begin 1", "end 1"}));
}

TEST_F(TextInputTest, DisabledFieldDoesNotEdit) {
    first->setEnabled(false);
    EXPECT_FALSE(first->becomeFirstResponder());
    EXPECT_TRUE(log->empty());
}

TEST_F(TextInputTest, TypingAsksBeforeEachChange) {
    std::vector<std::string> changes;
    center().addObserver(this, ui::TextField::textDidChangeNotification,
                         [&](const core::Notification& note) { changes.push_back(note.name); });
    EXPECT_EQ(first->text(), std::nullopt);
    window->insertText("ignored while nobody edits");
    first->becomeFirstResponder();
    window->insertText("ab");
    window->insertText("中文");
    window->deleteBackward();
    watcher->allowChange = false;
    window->insertText("x");
    window->deleteBackward();
    window->pressReturn();
    EXPECT_EQ(first->text(), std::optional<std::string>("ab中"));
    EXPECT_EQ(*log, (Log{"begin 1", "change 0+0 'ab' 1", "change 2+0 '中文' 1", "change 5+3 '' 1",
                         "change 5+0 'x' 1", "change 2+3 '' 1", "return 1"}));
    EXPECT_EQ(changes.size(), 3u);
}

TEST_F(TextInputTest, EmptyTextIsNotAbsentAndSecureTextIsHidden) {
    first->setText("");
    EXPECT_EQ(first->text(), std::optional<std::string>(""));
    first->setAttributedPlaceholder("邮箱", ui::Color::gray());
    EXPECT_EQ(first->displayedText(), "邮箱");
    EXPECT_EQ(first->placeholderColor(), ui::Color::gray());
    first->setText("密码1");
    first->setSecureTextEntry(true);
    EXPECT_EQ(first->displayedText(), "\u2022\u2022\u2022");
}

TEST_F(TextInputTest, KeyboardShowsOnceAcrossHandOverAndHidesAtTheEnd) {
    first->becomeFirstResponder();
    EXPECT_TRUE(window->keyboard().isVisible());
    EXPECT_EQ(window->keyboard().frame(), (ui::Rect{0, 352, 320, 216}));
    second->becomeFirstResponder();
    loop().advance(ui::Keyboard::animationDuration);
    second->resignFirstResponder();
    EXPECT_FALSE(window->keyboard().isVisible());
    loop().advance(ui::Keyboard::animationDuration);
    EXPECT_EQ(
        keyboardLog,
        (Log{"UIKeyboardWillShowNotification 352 216 0.25", "UIKeyboardWillShowNotification 352 216 0.25",
             "UIKeyboardDidShowNotification 352 216 0.25", "UIKeyboardWillHideNotification 352 216 0.25",
             "UIKeyboardDidHideNotification 352 216 0.25"}));
}

TEST_F(TextInputTest, TextViewEditsLinesAndEndsAtOnceOnResign) {
    auto view = std::make_shared<ui::TextView>(ui::Rect{0, 200, 320, 100});
    view->setDelegate(watcher);
    window->addSubview(view);
    first->becomeFirstResponder();
    EXPECT_TRUE(view->becomeFirstResponder());
    EXPECT_TRUE(window->keyboard().isVisible());
    window->insertText("问题");
    window->pressReturn();
    view->resignFirstResponder();
    EXPECT_EQ(*log, (Log{"begin 1", "end 1", "view begin", "view changed '问题'", "view changed '问题\n'",
                         "view end '问题\n'"}));

    view->setEditable(false);
    EXPECT_FALSE(view->becomeFirstResponder());
}

TEST_F(TextInputTest, EndEditingResignsOnlyInsideTheView) {
    auto panel = std::make_shared<ui::View>(ui::Rect{0, 300, 320, 100});
    window->addSubview(panel);
    first->becomeFirstResponder();
    EXPECT_TRUE(panel->endEditing());
    EXPECT_TRUE(first->isEditing());
    EXPECT_TRUE(window->endEditing());
    EXPECT_FALSE(first->isEditing());
}

} // namespace
