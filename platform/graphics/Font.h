#pragma once

#include <string>

namespace gfx {

// A font as the app names it: a PostScript name ("ArialMT", "Helvetica-Bold", "STHeitiSC-Light")
// and a size in points. FontMap turns it into an installed face.
class Font {
public:
    Font(std::string postScriptName, double pointSize);

    static Font systemFont(double pointSize);
    static Font boldSystemFont(double pointSize);

    const std::string& postScriptName() const { return m_postScriptName; }
    double pointSize() const { return m_pointSize; }

    bool operator==(const Font& other) const = default;

private:
    std::string m_postScriptName;
    double m_pointSize{0};
};

} // namespace gfx
