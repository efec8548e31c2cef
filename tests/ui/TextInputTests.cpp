/*
 * Drives text fields and text views inside a 320 x 568 key window through the window's input calls
 * (touches, insertText, deleteBackward, pressKey, setMarkedText, pressReturn) and checks the
 * resulting text, selection, focus and delegate calls. FieldWatcher is the delegate for both kinds
 * of control and appends one line per callback to a Log it shares with the fixture, so a test can
 * compare the whole ordered sequence of calls at once. The fixture also records every keyboard
 * notification from the default center into keyboardLog. Ranges and carets are byte offsets into
 * UTF-8 text, so each CJK character counts as 3.
 */
#include "platform/core/NotificationCenter.h"
#include "platform/ui/Layout.h"
#include "platform/ui/Pasteboard.h"
#include "platform/ui/Resources.h"
#include "platform/ui/TextField.h"
#include "platform/ui/TextView.h"
#include "platform/ui/Window.h"
#include "tests/support/LoopFixture.h"
#include "tests/support/UiDriver.h"

#include <filesystem>
#include <fstream>
#include <functional>
#include <gtest/gtest.h>

namespace {

using Log = std::vector<std::string>;

// Answers both delegate protocols. Field callbacks log the event with the field's tag, and view
// callbacks log the view's text at that moment, so one log shows the order of calls across both
// kinds of control.
class FieldWatcher : public ui::TextFieldDelegate, public ui::TextViewDelegate {
public:
    explicit FieldWatcher(std::shared_ptr<Log> log) : m_log(std::move(log)) {}

    // Returned by textFieldShouldChangeCharacters; a test sets it to false to see a change that is
    // asked for but refused.
    bool allowChange{true};
    // Returned by textFieldShouldClear, so a test can refuse the clear button.
    bool allowClear{true};

    void textFieldDidBeginEditing(ui::TextField& field) override { note("begin", field); }
    void textFieldDidEndEditing(ui::TextField& field) override { note("end", field); }
    bool textFieldShouldReturn(ui::TextField& field) override {
        note("return", field);
        return true;
    }
    bool textFieldShouldChangeCharacters(ui::TextField& field, ui::TextRange range,
                                         const std::string& text) override {
        // Logs the range as location+length followed by the proposed replacement. For example,
        // deleting the 3-byte '文' from "ab中文" logs "change 5+3 ''".
        note("change " + std::to_string(range.location) + "+" + std::to_string(range.length) + " '" + text +
                 "'",
             field);
        return allowChange;
    }
    bool textFieldShouldClear(ui::TextField& field) override {
        note("clear", field);
        return allowClear;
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
    // The window must exist before field() runs, because each field is added to it as a subview.
    void SetUp() override {
        LoopTest::SetUp();
        // A height of 568 is what puts the keyboard frame, checked later, at y 352 (568 - 216).
        window = std::make_shared<ui::Window>(ui::Rect{0, 0, 320, 568});
        window->makeKeyAndVisible();
        // Field 1 spans y 40..70 and field 2 spans y 80..110, which is where the tap tests aim.
        first = field(1);
        second = field(2);
        for (const char* name : {ui::Keyboard::willShowNotification, ui::Keyboard::didShowNotification,
                                 ui::Keyboard::willHideNotification, ui::Keyboard::didHideNotification}) {
            // Each keyboard notification is flattened to "name frameY height duration", so a test
            // compares the whole sequence as strings.
            center().addObserver(this, name, [this](const core::Notification& note) {
                keyboardLog.push_back(note.name + " " + note.userInfo["frameY"].description() + " " +
                                      note.userInfo["height"].description() + " " +
                                      note.userInfo["duration"].description());
            });
        }
    }
    void TearDown() override {
        // Removes every observation registered under this fixture, including the text-change
        // observers that tests add with the same this. This keeps the default center from later
        // calling lambdas that capture the fixture or a finished test's locals.
        center().removeObserver(this);
        LoopTest::TearDown();
    }

    static core::NotificationCenter& center() { return core::NotificationCenter::defaultCenter(); }

    // The frame depends on the tag: field(1) sits at y 40 and field(2) at y 80. All fields share
    // the one watcher.
    std::shared_ptr<ui::TextField> field(int tag) {
        auto made = std::make_shared<ui::TextField>(ui::Rect{10, 40.0 * tag, 200, 30});
        made->setTag(tag);
        made->setDelegate(watcher);
        window->addSubview(made);
        return made;
    }

    // Declared before watcher so that, by member order, the log already exists when the watcher is
    // built with it.
    std::shared_ptr<Log> log = std::make_shared<Log>();
    std::shared_ptr<FieldWatcher> watcher = std::make_shared<FieldWatcher>(log);
    std::shared_ptr<ui::Window> window;
    std::shared_ptr<ui::TextField> first;
    std::shared_ptr<ui::TextField> second;
    Log keyboardLog;
};

// Resigning a field that is not first responder still returns true and logs nothing. Handing focus
// to the second field ends the first before the second begins, and a repeated resign adds no
// second "end 2".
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

// The point (20, 50) lies inside field 1 (x 10..210, y 40..70). Removing the editing field from
// the window ends its editing and hides the keyboard.
TEST_F(TextInputTest, TapBeginsEditingAndRemovalEndsIt) {
    window->sendTouch(ui::TouchPhase::Began, {20, 50}, 1);
    window->sendTouch(ui::TouchPhase::Ended, {20, 50}, 1.1);
    EXPECT_TRUE(first->isEditing());
    first->removeFromSuperview();
    EXPECT_FALSE(first->isEditing());
    EXPECT_FALSE(window->keyboard().isVisible());
    EXPECT_EQ(*log, (Log{"begin 1", "end 1"}));
}

// A disabled field refuses first responder without reaching the delegate at all.
TEST_F(TextInputTest, DisabledFieldDoesNotEdit) {
    first->setEnabled(false);
    EXPECT_FALSE(first->becomeFirstResponder());
    EXPECT_TRUE(log->empty());
}

// Text inserted while no field is editing is dropped. Offsets are counted in UTF-8 bytes: 'ab'
// asks 0+0, '中文' asks 2+0, and backspace removes '文' as 5+3. Once allowChange is false, 'x' at 5+0
// and the backspace over '中' at 2+3 are still asked but not applied, which leaves "ab中".
// textDidChange is posted only for the three accepted changes.
TEST_F(TextInputTest, TypingAsksBeforeEachChange) {
    std::vector<std::string> changes;
    center().addObserver(this, ui::TextField::textDidChangeNotification,
                         [&](const core::Notification& note) { changes.push_back(note.name); });
    // A field that was never given text reports nullopt, which is distinct from the empty string
    // checked below.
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

// Secure entry shows one bullet per character, not per byte: "密码1" is three characters but seven
// bytes.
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

// Each becomeFirstResponder posts its own WillShow, yet DidShow appears only once, after the
// animation time has passed. Resigning hides the keyboard at once, while DidHide waits for the
// second advance. Every payload carries frame y 352 = 568 - 216, height 216 and duration 0.25.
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

// Moving focus from a field to a text view ends the field first. In a text view, pressReturn
// inserts a newline and reports a change instead of logging a return. resignFirstResponder ends
// editing at once, with the final text.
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

    // A text view that is not editable refuses focus.
    view->setEditable(false);
    EXPECT_FALSE(view->becomeFirstResponder());
}

// endEditing on a view resigns only a responder inside its own subtree. It returns true here even
// though the editing field lies outside the panel and keeps editing.
TEST_F(TextInputTest, EndEditingResignsOnlyInsideTheView) {
    auto panel = std::make_shared<ui::View>(ui::Rect{0, 300, 320, 100});
    window->addSubview(panel);
    first->becomeFirstResponder();
    EXPECT_TRUE(panel->endEditing());
    EXPECT_TRUE(first->isEditing());
    EXPECT_TRUE(window->endEditing());
    EXPECT_FALSE(first->isEditing());
}

using ui::EditingKey;

// Keys, typing and backspace as the host sends them to the window.
struct Edit {
    // apply acts on only one part of each Edit, checked in this order: key, then backspace, then
    // typed.
    std::optional<EditingKey> key;
    std::string typed;
    bool backspace{false};
    // Makes the key extend the selection instead of only moving the caret.
    bool shift{false};
};

Edit key(EditingKey key) {
    return {key, "", false};
}
Edit shift(EditingKey key) {
    return {key, "", false, true};
}
Edit type(std::string text) {
    return {std::nullopt, std::move(text), false};
}
// A shared constant, because every backspace is the same Edit.
const Edit backspace{std::nullopt, "", true};

// Replays the edits in order through the window, so each one reaches whichever control is first
// responder.
void apply(ui::Window& window, const std::vector<Edit>& edits) {
    for (const auto& edit : edits) {
        if (edit.key)
            window.pressKey(*edit.key, edit.shift);
        else if (edit.backspace)
            window.deleteBackward();
        else
            window.insertText(edit.typed);
    }
}

// Each case starts from setText, which puts the caret at the end; in "ab", Right stays at 2, so
// '!' lands last. Selections are {location, length} in bytes: Left in '中文字' puts the caret at 6,
// and backspace removes bytes 3..6. With shift the anchor stays put. In 'abcd', two Lefts put the
// caret at 2, shift-Right selects {2,1}, and shift-Home carries the free end past the anchor to 0,
// giving {0,2}.
TEST_F(TextInputTest, KeysMoveTheCaretAndEditsHappenThere) {
    struct Case {
        const char* name;
        std::string start;
        std::vector<Edit> edits;
        std::string text;
        ui::TextRange selection;
    };
    const Case cases[] = {
        {"typing in the middle",
         "abc",
         {key(EditingKey::Left), key(EditingKey::Left), type("X")},
         "aXbc",
         {2, 0}},
        {"backspace takes the whole character before",
         "中文字",
         {key(EditingKey::Left), backspace},
         "中字",
         {3, 0}},
        {"delete takes the character after",
         "中文字",
         {key(EditingKey::Home), key(EditingKey::DeleteForward)},
         "文字",
         {0, 0}},
        {"home and end",
         "abc",
         {key(EditingKey::Home), type("<"), key(EditingKey::End), type(">")},
         "<abc>",
         {5, 0}},
        {"the caret stops at both ends",
         "ab",
         {key(EditingKey::Right), type("!"), key(EditingKey::Home), key(EditingKey::Left), type("^")},
         "^ab!",
         {1, 0}},
        {"up and down reach the ends of one line",
         "abc",
         {key(EditingKey::Up), type("<"), key(EditingKey::Down), type(">")},
         "<abc>",
         {5, 0}},
        {"typing replaces the selection", "旧文本", {key(EditingKey::SelectAll), type("新")}, "新", {3, 0}},
        {"backspace removes the selection", "abc", {key(EditingKey::SelectAll), backspace}, "", {0, 0}},
        {"an arrow collapses the selection to its side",
         "abcd",
         {key(EditingKey::SelectAll), key(EditingKey::Left), type("[")},
         "[abcd",
         {1, 0}},
        {"shift with an arrow selects from the caret",
         "abcd",
         {shift(EditingKey::Left), shift(EditingKey::Left), type("X")},
         "abX",
         {3, 0}},
        {"the moving end comes back without moving the other",
         "abcd",
         {key(EditingKey::Home), shift(EditingKey::Right), shift(EditingKey::Right), shift(EditingKey::Right),
          shift(EditingKey::Left)},
         "abcd",
         {0, 2}},
        {"shift with home crosses the caret it started from",
         "abcd",
         {key(EditingKey::Left), key(EditingKey::Left), shift(EditingKey::Right), shift(EditingKey::Home)},
         "abcd",
         {0, 2}},
        {"shift with a whole character", "中文字", {shift(EditingKey::Left), backspace}, "中文", {6, 0}},
        {"ctrl with home and end reach the text's ends",
         "abc",
         {key(EditingKey::Left), key(EditingKey::DocumentStart), type("<"), key(EditingKey::DocumentEnd),
          type(">")},
         "<abc>",
         {5, 0}},
    };
    // Detaching the delegate means no change can be refused, and the shared log stays out of these
    // cases.
    first->setDelegate(nullptr);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        first->setText(c.start);
        // ASSERT stops the test if focus fails, since every later edit would reach nothing.
        ASSERT_TRUE(first->becomeFirstResponder());
        apply(*window, c.edits);
        EXPECT_EQ(first->text(), std::optional<std::string>(c.text));
        EXPECT_EQ(first->selectedRange(), c.selection);
        // Resigning lets the next case's becomeFirstResponder start a fresh editing session.
        first->resignFirstResponder();
    }
}

// After Left the caret is at byte 1, so '北京' is asked as 1+0. Backspace then asks to remove '京',
// which starts at 1 + 3 = 4 and is 3 bytes long.
TEST_F(TextInputTest, TheDelegateIsAskedForTheRangeAtTheCaret) {
    first->setText("ab");
    first->becomeFirstResponder();
    window->pressKey(EditingKey::Left);
    window->insertText("北京");
    window->deleteBackward();
    EXPECT_EQ(*log, (Log{"begin 1", "change 1+0 '北京' 1", "change 4+3 '' 1"}));
    EXPECT_EQ(first->text(), std::optional<std::string>("a北b"));
}

// Empties the shared pasteboard before and after each test, so no string carries between tests or
// into copy checks that expect an empty pasteboard.
class PasteboardTest : public TextInputTest {
protected:
    void SetUp() override {
        TextInputTest::SetUp();
        ui::Pasteboard::setString("");
    }
    void TearDown() override {
        ui::Pasteboard::setString("");
        TextInputTest::TearDown();
    }
};

// A field turns the pasted newline into a space, and the delegate is asked with that flattened
// string. The caret lands after the paste at 1 + 6 + 1 + 6 = 14. A text view keeps the newline.
TEST_F(PasteboardTest, PasteGoesInAtTheCaretAndAFieldKeepsOneLine) {
    first->setText("ab");
    first->becomeFirstResponder();
    window->pressKey(EditingKey::Left);
    ui::Pasteboard::setString("北京\n上海");
    window->pressKey(EditingKey::Paste);
    EXPECT_EQ(first->text(), std::optional<std::string>("a北京 上海b"));
    EXPECT_EQ(first->selectedRange(), (ui::TextRange{14, 0}));
    EXPECT_EQ(log->back(), "change 1+0 '北京 上海' 1");

    auto view = std::make_shared<ui::TextView>(ui::Rect{0, 200, 320, 100});
    window->addSubview(view);
    view->becomeFirstResponder();
    window->pressKey(EditingKey::Paste);
    EXPECT_EQ(view->text(), "北京\n上海");
}

// Copy with an empty selection leaves the pasteboard unchanged. Typing 'x' over the selected "名字"
// replaces it, and cut then moves 'x' to the pasteboard. In a secure field, copy and cut change
// neither the pasteboard nor the text, yet paste still replaces the selection, which then shows as
// a single bullet.
TEST_F(PasteboardTest, CopyAndCutTakeTheSelectionButNeverFromASecureField) {
    first->setText("名字");
    first->becomeFirstResponder();
    window->pressKey(EditingKey::Copy);
    EXPECT_EQ(ui::Pasteboard::string(), "") << "nothing selected";
    window->pressKey(EditingKey::SelectAll);
    window->pressKey(EditingKey::Copy);
    EXPECT_EQ(ui::Pasteboard::string(), "名字");
    window->insertText("x");
    window->pressKey(EditingKey::SelectAll);
    window->pressKey(EditingKey::Cut);
    EXPECT_EQ(first->text(), std::optional<std::string>(""));
    EXPECT_EQ(ui::Pasteboard::string(), "x");

    second->setSecureTextEntry(true);
    second->setText("密码1");
    second->becomeFirstResponder();
    EXPECT_EQ(second->displayedText(), "\u2022\u2022\u2022");
    window->pressKey(EditingKey::SelectAll);
    window->pressKey(EditingKey::Copy);
    window->pressKey(EditingKey::Cut);
    EXPECT_EQ(ui::Pasteboard::string(), "x");
    EXPECT_EQ(second->text(), std::optional<std::string>("密码1"));
    window->pressKey(EditingKey::Paste);
    EXPECT_EQ(second->text(), std::optional<std::string>("x"));
    EXPECT_EQ(second->shownText().text, "\u2022");
}

// The second argument of setMarkedText places the caret inside the composition. For "nih" with 3,
// shown after 'a', the caret is at 1 + 3 = 4 and {1,3} is marked, while text() stays "ab". Home
// and backspace change nothing during composition. insertText commits in place of the marked text
// with a single change request; the marked steps never reach the delegate.
TEST_F(TextInputTest, ACompositionShowsAtTheCaretUntilCommitted) {
    first->setText("ab");
    first->becomeFirstResponder();
    window->pressKey(EditingKey::Left);
    window->setMarkedText("ni", 1);
    window->setMarkedText("nih", 3);
    auto shown = first->shownText();
    EXPECT_EQ(shown.text, "anihb");
    EXPECT_EQ(shown.marked, (ui::TextRange{1, 3}));
    EXPECT_EQ(shown.caret, 4u);
    EXPECT_EQ(first->text(), std::optional<std::string>("ab"));
    window->pressKey(EditingKey::Home);
    window->deleteBackward();
    EXPECT_EQ(first->shownText().caret, 4u) << "the input method has the keys while composing";

    window->insertText("你好");
    EXPECT_EQ(first->text(), std::optional<std::string>("a你好b"));
    EXPECT_EQ(first->markedText(), "");
    EXPECT_EQ(*log, (Log{"begin 1", "change 1+0 '你好' 1"}));

    // A pending composition hides the placeholder. An empty composition cancels it, and resigning
    // while one is pending commits it as text.
    second->becomeFirstResponder();
    EXPECT_TRUE(second->showsPlaceholder());
    window->setMarkedText("zh", 2);
    EXPECT_FALSE(second->showsPlaceholder());
    window->setMarkedText("", 0);
    EXPECT_TRUE(second->showsPlaceholder()) << "a composition given up leaves nothing";
    window->setMarkedText("中", 3);
    second->resignFirstResponder();
    EXPECT_EQ(second->text(), std::optional<std::string>("中"))
        << "leaving the field commits the composition";
}

TEST_F(TextInputTest, ATapPutsTheCaretWhereTheFingerIs) {
    first->setText("abcdef");
    // Aims one point to the right of the caret's x, halfway down its line, converts that from
    // field to window coordinates, and moves the clock a second after each tap.
    auto tapAt = [&](size_t index) {
        auto caret = first->textLayout().caretAt(index);
        ui::Point at = first->convertPointTo({caret.x + 1, caret.y + caret.height / 2}, nullptr);
        window->sendTouch(ui::TouchPhase::Began, at, loop().uptime());
        window->sendTouch(ui::TouchPhase::Ended, at, loop().uptime());
        loop().advance(1);
    };
    tapAt(3);
    EXPECT_TRUE(first->isEditing());
    EXPECT_EQ(first->selectedRange(), (ui::TextRange{3, 0}));
    tapAt(1);
    EXPECT_EQ(first->selectedRange(), (ui::TextRange{1, 0}));
    // The point (205, 50) is inside the field but to the right of all six characters, so the caret
    // goes to the end, 6.
    window->sendTouch(ui::TouchPhase::Began, {205, 50}, loop().uptime());
    window->sendTouch(ui::TouchPhase::Ended, {205, 50}, loop().uptime());
    EXPECT_EQ(first->selectedRange(), (ui::TextRange{6, 0})) << "past the text: its end";
}

// Sixty 'w's are wider than the 200-point field. caretX is measured in field coordinates and still
// stays within its width, so the text must have scrolled; Home brings the caret back near 0.
TEST_F(TextInputTest, ALongLineScrollsToKeepTheCaretInTheField) {
    first->becomeFirstResponder();
    auto caretX = [&] { return first->textLayout().caretAt(first->shownText().caret).x; };
    window->insertText(std::string(60, 'w'));
    EXPECT_GT(caretX(), 150);
    EXPECT_LE(caretX(), 200);
    window->pressKey(EditingKey::Home);
    EXPECT_GE(caretX(), 0);
    EXPECT_LT(caretX(), 5);
}

// "一行\n二行" is 6 + 1 + 6 = 13 bytes, and focusing puts the caret at the end. Up moves from 13 to 6,
// the end of the first line, and Down moves from 6 back to 13. Home on the second line gives 7,
// just after the newline, and Return there adds an empty line.
TEST_F(TextInputTest, ATextViewMovesByLines) {
    auto view = std::make_shared<ui::TextView>(ui::Rect{0, 200, 320, 100});
    window->addSubview(view);
    view->setText("一行\n二行");
    view->becomeFirstResponder();
    EXPECT_EQ(view->selectedRange(), (ui::TextRange{13, 0}));
    const std::pair<EditingKey, size_t> moves[] = {
        {EditingKey::Up, 6},    {EditingKey::Home, 0}, {EditingKey::End, 6},
        {EditingKey::Down, 13}, {EditingKey::Home, 7},
    };
    for (auto [key, index] : moves) {
        window->pressKey(key);
        EXPECT_EQ(view->selectedRange().location, index);
    }
    window->pressReturn();
    EXPECT_EQ(view->text(), "一行\n\n二行");
}

// Three 6-byte lines joined by newlines make 20 bytes. With shift, the anchor stays where the
// selection began. From the caret at 20, shift-Up gives {13,7} and then {6,14}, and shift-Home
// reaches 0 for {0,20}. Shift-Down then lands at 7, the start of the second line, giving {7,13}.
TEST_F(TextInputTest, ATextViewSelectsByLinesWithShiftAndCtrlReachesItsEnds) {
    auto view = std::make_shared<ui::TextView>(ui::Rect{0, 200, 320, 100});
    window->addSubview(view);
    view->setText("一行\n二行\n三行");
    view->becomeFirstResponder();
    struct Move {
        EditingKey key;
        bool shift;
        ui::TextRange selection;
    };
    const Move moves[] = {
        {EditingKey::DocumentStart, false, {0, 0}},
        {EditingKey::DocumentEnd, true, {0, 20}},
        {EditingKey::DocumentEnd, false, {20, 0}},
        {EditingKey::Up, true, {13, 7}},
        {EditingKey::Up, true, {6, 14}},
        {EditingKey::Home, true, {0, 20}},
        {EditingKey::Down, true, {7, 13}},
        {EditingKey::DocumentStart, true, {0, 20}},
    };
    for (const auto& move : moves) {
        window->pressKey(move.key, move.shift);
        // The key is streamed as its number so that a failure names which move broke.
        EXPECT_EQ(view->selectedRange(), move.selection)
            << static_cast<int>(move.key) << (move.shift ? " with shift" : "");
    }
}

// The view is 100 points high, and a click at y 90, below both lines, puts the caret at the end,
// 13. This holds both when the click starts editing and when the caret is already elsewhere.
TEST_F(TextInputTest, AClickBelowTheLastLinePutsTheCaretAtTheEnd) {
    auto view = std::make_shared<ui::TextView>(ui::Rect{0, 200, 320, 100});
    window->addSubview(view);
    view->setText("一行\n二行");
    auto click = [&](ui::Point at) {
        at = view->convertPointTo(at, nullptr);
        window->sendTouch(ui::TouchPhase::Began, at, loop().uptime());
        window->sendTouch(ui::TouchPhase::Ended, at, loop().uptime());
        loop().advance(1);
    };
    click({12, 90});
    ASSERT_TRUE(view->isEditing());
    EXPECT_EQ(view->selectedRange(), (ui::TextRange{13, 0}));
    window->pressKey(EditingKey::DocumentStart);
    click({12, 90});
    EXPECT_EQ(view->selectedRange(), (ui::TextRange{13, 0})) << "while editing too";
}

// Twenty lines make the content taller than 300. Dragging 60 points upward scrolls the content by
// more than 30, and the first line's caret y drops by exactly contentOffset.y. Each setText resets
// the offset to 0, and a one-line text turns scrolling off.
TEST_F(TextInputTest, ATextTallerThanItsViewScrollsLikeAScrollView) {
    auto view = std::make_shared<ui::TextView>(ui::Rect{0, 200, 320, 100});
    view->setEditable(false);
    window->addSubview(view);
    std::string lines;
    for (int line = 1; line <= 20; ++line)
        lines += "第" + std::to_string(line) + "行\n";
    view->setText(lines);
    EXPECT_EQ(view->contentOffset().y, 0) << "a text set shows from its start";
    EXPECT_GT(view->contentSize().height, 300);

    // flashScrollIndicators shows the vertical bar at full alpha, and three seconds on the loop
    // clock fade it to 0.
    view->flashScrollIndicators();
    auto bar = view->scrollView()->scrollIndicators().vertical();
    ASSERT_NE(bar, nullptr);
    EXPECT_EQ(bar->alpha(), 1);
    loop().advance(3);
    EXPECT_EQ(bar->alpha(), 0);

    auto firstLineY = [&] { return view->textLayout().caretAt(0).y; };
    double top = firstLineY();
    testing_support::UiDriver driver(window);
    driver.drag(view->convertPointTo({160, 90}, nullptr), view->convertPointTo({160, 30}, nullptr));
    driver.advance(2);
    EXPECT_GT(view->contentOffset().y, 30);
    EXPECT_DOUBLE_EQ(firstLineY(), top - view->contentOffset().y) << "the text moved with the content";
    view->setText("新的\n" + lines);
    EXPECT_EQ(view->contentOffset().y, 0) << "a new long text shows from its start";
    EXPECT_DOUBLE_EQ(firstLineY(), top);
    view->setText("一行");
    EXPECT_EQ(view->contentOffset().y, 0);
    EXPECT_FALSE(view->scrollView()->isScrollEnabled()) << "a text that fits does not scroll";
}

// The caret is lit at the start, dark at 0.6 s and lit again by 1.1 s. An edit made while it is
// dark relights it at once.
TEST_F(TextInputTest, TheCaretBlinksAndAnEditLightsItAgain) {
    first->becomeFirstResponder();
    double start = loop().uptime();
    EXPECT_TRUE(first->isCaretLit(start));
    EXPECT_FALSE(first->isCaretLit(start + 0.6));
    EXPECT_TRUE(first->isCaretLit(start + 1.1));
    loop().advance(0.6);
    window->insertText("a");
    EXPECT_TRUE(first->isCaretLit(loop().uptime()));
}

// Writes a one-off layout into a temp folder and points Resources at it only while loading, then
// clears the folder again so later tests don't read it. The colour '#B8B8B8' becomes 184/255 in
// each channel.
TEST_F(TextInputTest, LayoutsSetTheInputsKeys) {
    testing_support::UiDriver::prepareUi();
    auto folder = std::filesystem::path(testing::TempDir()) / "text-input-layouts";
    std::filesystem::create_directories(folder / "layouts");
    std::ofstream(folder / "layouts" / "Form.json") << R"({"objects": [{"class": "View", "subviews": [
        {"class": "TextField", "tag": 1, "placeholder": "密码", "placeholderColor": "#B8B8B8",
         "secureTextEntry": true, "keyboardType": "numberPad", "returnKeyType": "done",
         "clearButtonMode": "whileEditing"},
        {"class": "TextView", "tag": 2, "placeholder": "问题", "editable": false}]}]})";
    ui::Resources::setFolder(folder);
    auto root = ui::Layout::load("Form", nullptr).front();
    ui::Resources::setFolder({});
    // dynamic_cast on a reference throws std::bad_cast if the tagged view has another class, which
    // fails the test instead of reading the wrong type.
    auto& field = dynamic_cast<ui::TextField&>(*root->viewWithTag(1));
    EXPECT_EQ(field.placeholder(), "密码");
    EXPECT_EQ(field.placeholderColor(), ui::Color::rgba(0xB8 / 255.0, 0xB8 / 255.0, 0xB8 / 255.0));
    EXPECT_TRUE(field.isSecureTextEntry());
    EXPECT_EQ(field.keyboardType(), ui::KeyboardType::NumberPad);
    EXPECT_EQ(field.returnKeyType(), ui::ReturnKeyType::Done);
    EXPECT_EQ(field.clearButtonMode(), ui::ClearButtonMode::WhileEditing);
    auto& view = dynamic_cast<ui::TextView&>(*root->viewWithTag(2));
    EXPECT_EQ(view.placeholder(), "问题");
    EXPECT_FALSE(view.isEditable());
}

// The trace value mode * 10 + editing tells the failing cases apart. A shown button narrows
// textArea below the width of the bounds. Emptying the text hides the button in every mode, Always
// included.
TEST_F(TextInputTest, TheClearButtonShowsByItsModeWhileThereIsText) {
    using Mode = ui::ClearButtonMode;
    struct Case {
        Mode mode;
        bool editing;
        bool shows;
    };
    for (auto c : {Case{Mode::Never, true, false}, Case{Mode::WhileEditing, true, true},
                   Case{Mode::WhileEditing, false, false}, Case{Mode::UnlessEditing, true, false},
                   Case{Mode::UnlessEditing, false, true}, Case{Mode::Always, false, true}}) {
        SCOPED_TRACE(static_cast<int>(c.mode) * 10 + c.editing);
        first->setClearButtonMode(c.mode);
        first->setText("上海");
        if (c.editing)
            first->becomeFirstResponder();
        else
            first->resignFirstResponder();
        EXPECT_EQ(first->showsClearButton(), c.shows);
        EXPECT_EQ(first->textArea().width() < first->bounds().width(), c.shows);
        first->setText("");
        EXPECT_FALSE(first->showsClearButton());
    }
}

// Tapping the clear button of a field that is not editing begins editing first and then asks
// textFieldShouldClear. A refusal keeps the text; an acceptance empties it and posts one
// textDidChange. Once the field is empty the button is gone, so the third tap adds nothing to the
// log.
TEST_F(TextInputTest, ATapOnTheClearButtonEmptiesTheFieldWhenTheDelegateAgrees) {
    std::vector<std::string> changes;
    center().addObserver(this, ui::TextField::textDidChangeNotification,
                         [&](const core::Notification& note) { changes.push_back(note.name); });
    first->setClearButtonMode(ui::ClearButtonMode::Always);
    auto tapClear = [&] {
        auto centre = first->convertPointTo(first->clearButtonRect().center(), nullptr);
        window->sendTouch(ui::TouchPhase::Began, centre, 1);
        window->sendTouch(ui::TouchPhase::Ended, centre, 1.1);
    };
    first->setText("上海");
    watcher->allowClear = false;
    tapClear();
    EXPECT_EQ(first->text(), std::optional<std::string>("上海"));
    EXPECT_TRUE(first->isEditing());
    watcher->allowClear = true;
    tapClear();
    EXPECT_EQ(first->text(), std::optional<std::string>(""));
    EXPECT_EQ(*log, (Log{"begin 1", "clear 1", "clear 1"}));
    EXPECT_EQ(changes.size(), 1u);
    tapClear();
    EXPECT_EQ(log->size(), 3u) << "an empty field shows no clear button";
}

} // namespace
