#pragma once

#include "platform/ui/Geometry.h"
#include "platform/ui/TextInput.h"

#include <filesystem>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

namespace host {

// A script or a step of one that cannot be read or done; the message starts with "line N: ".
class ScriptError : public std::runtime_error {
public:
    ScriptError(int line, const std::string& message);
    int line() const { return m_line; }

private:
    int m_line;
};

struct ScriptStep {
    enum class Kind {
        TapText,
        TapOutlet,
        TapImage,
        TapPoint,
        Drag,
        DragAcrossOutlet,
        Type,
        Backspace,
        Return,
        Key,
        Wait,
        WaitForPage,
        Screenshot,
        Position,
        Scan
    };

    Kind kind{Kind::Wait};
    int line{0};
    // The text to tap, type or paste, the outlet's or the button's image's name, the screenshot's file name,
    // the position ("LAT,LNG" or "denied") or the picture to scan.
    std::string text;
    ui::EditingKey key{ui::EditingKey::Left};
    // A paste of its own text, put on the pasteboard first.
    bool pastesText{false};
    // A key pressed with Shift: the selection's end moves.
    bool extendsSelection{false};
    ui::Point from;
    ui::Point to;
    // A wait's or a drag's time; for a wait for the page, how long it may take at most.
    double seconds{0};
};

// The steps of a scripted run, one a line (the format is described in platform/host/README.md).
class Script {
public:
    static constexpr double defaultDragSeconds = 0.5;
    // How long `wait page` waits at most unless told.
    static constexpr double defaultPageSeconds = 60;

    // Throws ScriptError naming the first line that is not a valid step.
    static Script parse(std::string_view text);
    // Throws ScriptError (line 0) when the file cannot be read. Pictures to scan named by a relative path are
    // found beside the script.
    static Script load(const std::filesystem::path& path);

    const std::vector<ScriptStep>& steps() const { return m_steps; }

private:
    std::vector<ScriptStep> m_steps;
};

} // namespace host
