/*
 * Turns script text into steps, one for each line that has words: splitWords breaks a line into
 * plain and quoted words, LineReader checks argument counts and types, and parseStep picks the
 * step kind by the first word. Every error is thrown as a ScriptError carrying the 1-based line
 * number, or 0 when the file cannot be read. load reads a file and resolves each scan picture's
 * name against the script's folder, which parse alone leaves as written.
 */
#include "platform/host/Script.h"

#include <charconv>
#include <fstream>
#include <map>
#include <sstream>

namespace host {

namespace {

// Keeping whether a word was quoted lets keywords such as outlet, image, page and denied count
// only unquoted, while text arguments must be quoted.
struct Word {
    std::string text;
    bool quoted{false};
};

// Splits a line into words: quoted text (with \" and \\) is one word, # starts a comment.
std::vector<Word> splitWords(std::string_view line, int lineNumber) {
    std::vector<Word> words;
    size_t at = 0;
    while (at < line.size()) {
        char c = line[at];
        // Skipping '\r' lets files with CRLF line ends parse like LF ones.
        if (c == ' ' || c == '\t' || c == '\r') {
            ++at;
        } else if (c == '#') {
            break;
        } else if (c == '"') {
            Word word{{}, true};
            for (++at;; ++at) {
                if (at >= line.size())
                    throw ScriptError(lineNumber, "unterminated quoted text");
                if (line[at] == '"')
                    break;
                // A backslash takes the next character literally, so "a\"b" reads as a"b; a
                // backslash at the line's end is kept, and the quote then counts as unterminated.
                if (line[at] == '\\' && at + 1 < line.size())
                    ++at;
                word.text += line[at];
            }
            // Steps past the closing quote.
            ++at;
            words.push_back(std::move(word));
        } else {
            // A plain word also stops at a quote or '#', so tap"Done" gives the two words tap and
            // the quoted Done.
            size_t end = line.find_first_of(" \t\r#\"", at);
            end = end == std::string_view::npos ? line.size() : end;
            words.push_back({std::string(line.substr(at, end - at)), false});
            at = end;
        }
    }
    return words;
}

class LineReader {
public:
    LineReader(std::vector<Word> words, int line) : m_words(std::move(words)), m_line(line) {}

    // front() needs at least one word; parse only builds a reader for lines that have words.
    const std::string& command() const { return m_words.front().text; }
    size_t argumentCount() const { return m_words.size() - 1; }

    // For example, expectArguments(1, 2) on a one-word tap line fails with "'tap' takes 1 to 2
    // arguments".
    void expectArguments(size_t least, size_t most) const {
        if (argumentCount() < least || argumentCount() > most)
            fail("'" + command() + "' takes " +
                 (least == most ? std::to_string(least)
                                : std::to_string(least) + " to " + std::to_string(most)) +
                 " arguments");
    }
    // at() throws std::out_of_range on a missing word, so callers check the count before reading.
    const Word& argument(size_t index) const { return m_words.at(index + 1); }
    const std::string& quotedText(size_t index) const {
        if (!argument(index).quoted)
            fail("'" + command() + "' takes quoted text");
        return argument(index).text;
    }
    // from_chars must consume the whole word, so "1.5x", "+1" and a quoted "3" are all rejected;
    // the parse does not depend on the locale.
    double number(size_t index) const {
        const std::string& text = argument(index).text;
        double value = 0;
        auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
        if (argument(index).quoted || error != std::errc{} || end != text.data() + text.size())
            fail("'" + text + "' is not a number");
        return value;
    }
    double seconds(size_t index) const {
        double value = number(index);
        if (value < 0)
            fail("a time cannot be negative");
        return value;
    }
    // A point takes two consecutive arguments, x at index and y at index + 1.
    ui::Point point(size_t index) const { return {number(index), number(index + 1)}; }
    [[noreturn]] void fail(const std::string& message) const { throw ScriptError(m_line, message); }

private:
    std::vector<Word> m_words;
    int m_line;
};

// Screenshots go into the run's folder: a name is a plain file name ending in .png.
std::string screenshotName(const LineReader& reader) {
    const std::string& name = reader.argument(0).text;
    std::filesystem::path path(name);
    // "shots/a.png" fails for its parent path and "a.PNG" fails because the extension comparison
    // is case-sensitive.
    if (name.empty() || path.has_parent_path() || name == "." || name == ".." || path.extension() != ".png")
        reader.fail("a screenshot is named by a plain file name ending in .png");
    return name;
}

ScriptStep tapStep(const LineReader& reader, ScriptStep step) {
    reader.expectArguments(1, 2);
    // One argument is quoted text to tap; "outlet NAME" takes the name quoted or not; "image"
    // needs quoted text; anything else must be two numbers.
    if (reader.argumentCount() == 1) {
        step.kind = ScriptStep::Kind::TapText;
        step.text = reader.quotedText(0);
    } else if (reader.argument(0).text == "outlet" && !reader.argument(0).quoted) {
        step.kind = ScriptStep::Kind::TapOutlet;
        step.text = reader.argument(1).text;
    } else if (reader.argument(0).text == "image" && !reader.argument(0).quoted) {
        step.kind = ScriptStep::Kind::TapImage;
        step.text = reader.quotedText(1);
    } else {
        step.kind = ScriptStep::Kind::TapPoint;
        step.from = reader.point(0);
    }
    return step;
}

ScriptStep dragStep(const LineReader& reader, ScriptStep step) {
    // Either "drag outlet NAME [SECONDS]" or "drag X1 Y1 X2 Y2 [SECONDS]"; timeIndex is where the
    // optional seconds sit, e.g. index 4 in "drag 0 0 100 0 0.5".
    bool acrossOutlet =
        reader.argumentCount() > 0 && reader.argument(0).text == "outlet" && !reader.argument(0).quoted;
    size_t timeIndex = acrossOutlet ? 2 : 4;
    reader.expectArguments(timeIndex, timeIndex + 1);
    if (acrossOutlet) {
        step.kind = ScriptStep::Kind::DragAcrossOutlet;
        step.text = reader.argument(1).text;
    } else {
        step.kind = ScriptStep::Kind::Drag;
        step.from = reader.point(0);
        step.to = reader.point(2);
    }
    step.seconds =
        reader.argumentCount() > timeIndex ? reader.seconds(timeIndex) : Script::defaultDragSeconds;
    return step;
}

ScriptStep keyStep(const LineReader& reader, ScriptStep step) {
    // std::less<> lets find take the string_view without building a string.
    static const std::map<std::string, ui::EditingKey, std::less<>> keys = {
        {"left", ui::EditingKey::Left},
        {"right", ui::EditingKey::Right},
        {"up", ui::EditingKey::Up},
        {"down", ui::EditingKey::Down},
        {"home", ui::EditingKey::Home},
        {"end", ui::EditingKey::End},
        {"ctrl+home", ui::EditingKey::DocumentStart},
        {"ctrl+end", ui::EditingKey::DocumentEnd},
        {"delete", ui::EditingKey::DeleteForward},
        {"select-all", ui::EditingKey::SelectAll},
        {"copy", ui::EditingKey::Copy},
        {"cut", ui::EditingKey::Cut},
        {"paste", ui::EditingKey::Paste},
    };
    static constexpr std::string_view shift = "shift+";
    reader.expectArguments(1, 2);
    const auto& name = reader.argument(0);
    std::string_view keyName = name.text;
    step.extendsSelection = keyName.starts_with(shift);
    if (step.extendsSelection)
        keyName.remove_prefix(shift.size());
    auto found = keys.find(keyName);
    // Every key at or before DocumentEnd in ui::EditingKey's order counts as moving the caret;
    // only those take "shift+", so "shift+copy" is an unknown key.
    bool movesCaret = found != keys.end() && found->second <= ui::EditingKey::DocumentEnd;
    if (name.quoted || found == keys.end() || (step.extendsSelection && !movesCaret))
        reader.fail("unknown key '" + name.text + "'");
    step.kind = ScriptStep::Kind::Key;
    step.key = found->second;
    // Only "key paste" takes a second argument, the quoted text to paste.
    if (reader.argumentCount() == 2) {
        if (step.key != ui::EditingKey::Paste)
            reader.fail("only 'key paste' takes text");
        step.text = reader.quotedText(1);
        step.pastesText = true;
    }
    return step;
}

// A position is "LAT LNG" in degrees, or "denied".
ScriptStep positionStep(const LineReader& reader, ScriptStep step) {
    reader.expectArguments(1, 2);
    step.kind = ScriptStep::Kind::Position;
    if (reader.argumentCount() == 1) {
        if (reader.argument(0).text != "denied" || reader.argument(0).quoted)
            reader.fail("'position' takes a latitude and a longitude, or 'denied'");
        step.text = "denied";
        return step;
    }
    double latitude = reader.number(0);
    double longitude = reader.number(1);
    // The bounds are inclusive: a latitude of 90 passes and 90.5 fails.
    if (latitude < -90 || latitude > 90 || longitude < -180 || longitude > 180)
        reader.fail("the position is off the earth");
    // The text keeps the words as written, so "52.50 13.4" becomes "52.50,13.4", not reformatted
    // numbers.
    step.text = reader.argument(0).text + "," + reader.argument(1).text;
    return step;
}

// "wait SECONDS", or "wait page [SECONDS]": until the web page on screen has loaded and drawn, at most so
// long.
ScriptStep waitStep(const LineReader& reader, ScriptStep step) {
    reader.expectArguments(1, 2);
    // A quoted "page" is read as seconds and then fails as a number.
    if (reader.argument(0).text != "page" || reader.argument(0).quoted) {
        if (reader.argumentCount() == 2)
            reader.fail("'wait' takes seconds, or 'page' and at most seconds");
        step.kind = ScriptStep::Kind::Wait;
        step.seconds = reader.seconds(0);
        return step;
    }
    step.kind = ScriptStep::Kind::WaitForPage;
    // "wait page" alone uses Script::defaultPageSeconds as its limit.
    step.seconds = reader.argumentCount() == 2 ? reader.seconds(1) : Script::defaultPageSeconds;
    return step;
}

ScriptStep parseStep(const LineReader& reader) {
    using Kind = ScriptStep::Kind;
    ScriptStep step;
    const std::string& command = reader.command();
    if (command == "tap")
        return tapStep(reader, step);
    if (command == "key")
        return keyStep(reader, step);
    if (command == "position")
        return positionStep(reader, step);
    if (command == "drag")
        return dragStep(reader, step);
    if (command == "type") {
        reader.expectArguments(1, 1);
        step.kind = Kind::Type;
        step.text = reader.quotedText(0);
    } else if (command == "backspace" || command == "return") {
        reader.expectArguments(0, 0);
        step.kind = command == "return" ? Kind::Return : Kind::Backspace;
    } else if (command == "wait") {
        return waitStep(reader, step);
    } else if (command == "scan") {
        reader.expectArguments(1, 1);
        step.kind = Kind::Scan;
        step.text = reader.quotedText(0);
        // An empty quoted name ("") is rejected here, since quotedText accepts it.
        if (step.text.empty())
            reader.fail("'scan' takes the picture's file name");
    } else if (command == "screenshot") {
        reader.expectArguments(1, 1);
        step.kind = Kind::Screenshot;
        step.text = screenshotName(reader);
    } else {
        reader.fail("unknown step '" + command + "'");
    }
    return step;
}

} // namespace

ScriptError::ScriptError(int line, const std::string& message)
    : std::runtime_error("line " + std::to_string(line) + ": " + message), m_line(line) {}

Script Script::parse(std::string_view text) {
    Script script;
    int lineNumber = 0;
    size_t start = 0;
    // The <= lets text ending in '\n' count one more empty line, and empty text gives one empty
    // line and no steps, so the numbers match the lines an editor shows.
    while (start <= text.size()) {
        size_t end = text.find('\n', start);
        end = end == std::string_view::npos ? text.size() : end;
        ++lineNumber;
        auto words = splitWords(text.substr(start, end - start), lineNumber);
        if (!words.empty()) {
            // A quoted first word is refused before parseStep compares it to step names.
            if (words.front().quoted)
                throw ScriptError(lineNumber, "a step starts with its name");
            LineReader reader(std::move(words), lineNumber);
            ScriptStep step = parseStep(reader);
            // Each step records its own line so later errors can point back to it.
            step.line = lineNumber;
            script.m_steps.push_back(std::move(step));
        }
        start = end + 1;
    }
    return script;
}

Script Script::load(const std::filesystem::path& path) {
    // Binary mode keeps each '\r', which splitWords then skips.
    std::ifstream file(path, std::ios::binary);
    if (!file)
        throw ScriptError(0, "cannot read the script " + path.string());
    std::ostringstream text;
    text << file.rdbuf();
    Script script = parse(text.str());
    for (auto& step : script.m_steps) {
        if (step.kind == ScriptStep::Kind::Scan)
            step.text = (path.parent_path() / step.text).string();
    }
    return script;
}

} // namespace host
