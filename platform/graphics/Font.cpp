/*
 * Pairs a PostScript name with a point size; the two factories return fixed system faces, one
 * regular and one bold.
 */
#include "platform/graphics/Font.h"

#include <utility>

namespace gfx {

Font::Font(std::string postScriptName, double pointSize)
    : m_postScriptName(std::move(postScriptName)), m_pointSize(pointSize) {}

Font Font::systemFont(double pointSize) {
    return Font("Helvetica", pointSize);
}

Font Font::boldSystemFont(double pointSize) {
    return Font("Helvetica-Bold", pointSize);
}

} // namespace gfx
