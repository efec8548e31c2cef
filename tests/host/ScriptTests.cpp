/*
 * Checks host::Script, which turns the text of a tour into a list of ScriptStep values, each with
 * a kind, text, points, seconds or key, and the line it came from. parse reads text held in
 * memory. load reads a file and resolves relative scan picture names against the script's folder.
 * A malformed line throws host::ScriptError, whose line() and message both name that line. No app
 * runs here: the tests only inspect the parsed steps.
 */
#include "platform/host/Script.h"
#include "tests/support/ScratchFolder.h"

#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>

namespace {

using Kind = host::ScriptStep::Kind;

TEST(ScriptTest, ReadsEveryStep) {
    // Comment lines and blank lines give no step, so twelve lines give ten steps. A # inside
    // quotes stays part of the text, and each \\\" in the C++ literal is an escaped quote in the
    // script.
    auto script = host::Script::parse("# a tour\n"
                                      "\n"
                                      "tap \"Log in\"   # the button\n"
                                      "tap outlet loginButton\n"
                                      "tap 10 20.5\n"
                                      "drag 300 200 20 200\n"
                                      "drag 1 2 3 4 1.5\n"
                                      "type \"say \\\"你好\\\" # not a comment\"\n"
                                      "backspace\n"
                                      "return\n"
                                      "wait 2\n"
                                      "screenshot home.png\n");
    auto& steps = script.steps();
    ASSERT_EQ(steps.size(), 10u);
    EXPECT_EQ(steps[0].kind, Kind::TapText);
    EXPECT_EQ(steps[0].text, "Log in");
    EXPECT_EQ(steps[0].line, 3);
    EXPECT_EQ(steps[1].kind, Kind::TapOutlet);
    EXPECT_EQ(steps[1].text, "loginButton");
    EXPECT_EQ(steps[2].kind, Kind::TapPoint);
    EXPECT_EQ(steps[2].from.x, 10);
    EXPECT_EQ(steps[2].from.y, 20.5);
    EXPECT_EQ(steps[3].kind, Kind::Drag);
    EXPECT_EQ(steps[3].to.x, 20);
    // A drag with four numbers takes defaultDragSeconds; a fifth number, as in steps[4], sets its
    // seconds.
    EXPECT_EQ(steps[3].seconds, host::Script::defaultDragSeconds);
    EXPECT_EQ(steps[4].seconds, 1.5);
    EXPECT_EQ(steps[5].kind, Kind::Type);
    // The escaped quotes come back as plain quotes, and the non-ASCII text is kept as written.
    EXPECT_EQ(steps[5].text, "say \"你好\" # not a comment");
    EXPECT_EQ(steps[6].kind, Kind::Backspace);
    EXPECT_EQ(steps[7].kind, Kind::Return);
    EXPECT_EQ(steps[8].kind, Kind::Wait);
    EXPECT_EQ(steps[8].seconds, 2);
    EXPECT_EQ(steps[9].kind, Kind::Screenshot);
    EXPECT_EQ(steps[9].text, "home.png");
    // The last script line, 12, shows the counting holds to the end.
    EXPECT_EQ(steps[9].line, 12);
}

TEST(ScriptTest, KeyStepsNameTheirKeyAndAPasteItsText) {
    // A shift+ prefix sets extendsSelection. ctrl+home and ctrl+end map to DocumentStart and
    // DocumentEnd, and delete maps to DeleteForward.
    auto script = host::Script::parse("key left\nkey select-all\nkey delete\nkey paste\nkey paste \"北京\"\n"
                                      "key shift+left\nkey ctrl+home\nkey shift+ctrl+end\n");
    auto& steps = script.steps();
    ASSERT_EQ(steps.size(), 8u);
    const ui::EditingKey keys[] = {ui::EditingKey::Left,          ui::EditingKey::SelectAll,
                                   ui::EditingKey::DeleteForward, ui::EditingKey::Paste,
                                   ui::EditingKey::Paste,         ui::EditingKey::Left,
                                   ui::EditingKey::DocumentStart, ui::EditingKey::DocumentEnd};
    // ctrl+ alone does not extend the selection; shift+ctrl+end does.
    const bool extending[] = {false, false, false, false, false, true, false, true};
    for (size_t index = 0; index < steps.size(); ++index) {
        EXPECT_EQ(steps[index].kind, Kind::Key);
        EXPECT_EQ(steps[index].key, keys[index]);
        EXPECT_EQ(steps[index].extendsSelection, extending[index]);
    }
    // A bare key paste pastes what was copied; only a quoted argument sets pastesText and text.
    EXPECT_FALSE(steps[3].pastesText);
    EXPECT_TRUE(steps[4].pastesText);
    EXPECT_EQ(steps[4].text, "北京");
}

TEST(ScriptTest, AWaitForThePageHasALimit) {
    // auto copies the steps, so they stay valid after the temporary Script returned by parse is
    // gone.
    auto steps = host::Script::parse("wait page\nwait page 12.5\n").steps();
    ASSERT_EQ(steps.size(), 2u);
    EXPECT_EQ(steps[0].kind, Kind::WaitForPage);
    // Without a number the limit is defaultPageSeconds.
    EXPECT_EQ(steps[0].seconds, host::Script::defaultPageSeconds);
    EXPECT_EQ(steps[1].kind, Kind::WaitForPage);
    EXPECT_EQ(steps[1].seconds, 12.5);
}

TEST(ScriptTest, ErrorsNameTheLine) {
    struct Case {
        const char* script;
        int line;
        const char* message;
    };
    // Each case pairs a bad script with the line its error must name and a fragment of the
    // message. A quoted word where a bare one is needed (step name, key, page) is rejected, as are
    // screenshot names with a folder or an ending other than .png.
    const Case cases[] = {
        {"wait 1\njump 3", 2, "unknown step 'jump'"},
        {"tap Press", 1, "quoted text"},
        {"\n\ntap \"Press", 3, "unterminated"},
        {"tap 10", 1, "quoted text"},
        {"tap 10 y", 1, "'y' is not a number"},
        {"drag 1 2 3", 1, "takes 4 to 5 arguments"},
        {"wait -1", 1, "negative"},
        {"wait 1s", 1, "not a number"},
        {"wait 1 2", 1, "'wait' takes seconds, or 'page'"},
        {"wait page -1", 1, "negative"},
        {"wait \"page\"", 1, "not a number"},
        {"wait page 1 2", 1, "takes 1 to 2 arguments"},
        {"return now", 1, "takes 0 arguments"},
        {"screenshot ../outside.png", 1, "plain file name"},
        {"screenshot /tmp/x.png", 1, "plain file name"},
        {"screenshot shot.jpg", 1, "ending in .png"},
        {"\"tap\" 1 2", 1, "starts with its name"},
        {"key jump", 1, "unknown key 'jump'"},
        {"key \"left\"", 1, "unknown key 'left'"},
        {"key left \"x\"", 1, "only 'key paste' takes text"},
        {"key shift+paste", 1, "unknown key 'shift+paste'"},
        {"key paste words", 1, "quoted text"},
        {"key", 1, "takes 1 to 2 arguments"},
        {"scan code.png", 1, "quoted text"},
        {"scan \"\"", 1, "picture's file name"},
    };
    for (auto& c : cases) {
        SCOPED_TRACE(c.script);
        try {
            host::Script::parse(c.script);
            // Reached only if parse accepted a bad script.
            ADD_FAILURE() << "parsed";
        } catch (const host::ScriptError& error) {
            EXPECT_EQ(error.line(), c.line);
            // The message begins with "line N: " as well as carrying the number in line().
            EXPECT_NE(std::string(error.what()).find("line " + std::to_string(c.line) + ": "),
                      std::string::npos);
            EXPECT_NE(std::string(error.what()).find(c.message), std::string::npos) << error.what();
        }
    }
}

TEST(ScriptTest, MissingFileIsAnError) {
    // An unreadable file gives the same ScriptError as a bad line, not a stream failure.
    EXPECT_THROW(host::Script::load("/nonexistent/tour.txt"), host::ScriptError);
}

TEST(ScriptTest, PicturesToScanAreFoundBesideTheScript) {
    testing_support::ScratchFolder folder("script-beside");
    std::ofstream(folder / "tour.script") << "scan \"codes/101.png\"\nscan \"/pictures/isbn.png\"\n";
    // load resolves a relative scan path against the script's folder, so codes/101.png becomes
    // folder/codes/101.png; an absolute path is kept as written.
    auto steps = host::Script::load(folder / "tour.script").steps();
    ASSERT_EQ(steps.size(), 2u);
    EXPECT_EQ(steps[0].kind, Kind::Scan);
    EXPECT_EQ(steps[0].text, (folder / "codes/101.png").string());
    EXPECT_EQ(steps[1].text, "/pictures/isbn.png");
    // parse has no folder to resolve against, so the relative name stays as written.
    EXPECT_EQ(host::Script::parse("scan \"codes/101.png\"").steps()[0].text, "codes/101.png");
}

} // namespace
