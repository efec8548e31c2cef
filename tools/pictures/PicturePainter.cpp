/*
 * Paints one PictureRecipe into an image. paint clears the canvas to transparent, dispatches on
 * the recipe's kind to one paint routine, and returns the canvas image. The routines share helpers
 * for gradients, soft circles, labels, glyphs and round-capped lines, and all of them draw on the
 * one member canvas in the recipe's point coordinates. Scattered details come from a hash of the
 * recipe's name stepped by a linear congruential generator, so a given name always paints the same
 * picture.
 */
#include "tools/pictures/PicturePainter.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <numbers>
#include <string>

namespace pictures {

namespace {

// Interpolates all four channels linearly: amount 0 gives from, 1 gives to, and 0.6 lies three
// fifths of the way to to.
gfx::Color mix(gfx::Color from, gfx::Color to, double amount) {
    auto between = [amount](double a, double b) { return a + (b - a) * amount; };
    return {between(from.red, to.red), between(from.green, to.green), between(from.blue, to.blue),
            between(from.alpha, to.alpha)};
}

gfx::Color withAlpha(gfx::Color color, double alpha) {
    color.alpha = alpha;
    return color;
}

// Where a bar or a row starts at its top: white over a light fill, the fill a little lighter over a dark one,
// as opaque as the fill (a translucent row stays translucent).
gfx::Color topShade(gfx::Color fill) {
    // A weighted lightness in which green counts most. Aubergine gives about 0.17, which is under
    // 0.4, so its top is tinted 10% toward white. A white fill gives 1 and a plain white top.
    double lightness = 0.2126 * fill.red + 0.7152 * fill.green + 0.0722 * fill.blue;
    return withAlpha(lightness < 0.4 ? mix(fill, palette::white, 0.1) : palette::white, fill.alpha);
}

// Keeps the rect's centre. A side larger than the rect spills past both edges by the same amount.
gfx::Rect centredSquare(gfx::Rect rect, double side) {
    return {rect.x + (rect.width - side) / 2, rect.y + (rect.height - side) / 2, side, side};
}

// A stable number for a name, so that a picture comes out the same on every run.
std::uint32_t seedOf(std::string_view name) {
    // Each byte is xored in and then multiplied, wrapping modulo 2^32. The cast to unsigned char
    // makes UTF-8 bytes of Chinese names hash the same whether char is signed or not.
    std::uint32_t hash = 2166136261u;
    for (char c : name)
        hash = (hash ^ static_cast<unsigned char>(c)) * 16777619u;
    return hash;
}

// Ten points 36 degrees apart, starting straight up and alternating between the outer and inner
// radius. The centre sits at 54% of the box height. For the 19-point box of a 20-point star, outer
// is 9.5 and inner is about 4.28.
std::vector<gfx::Point> starPoints(gfx::Rect box) {
    std::vector<gfx::Point> points;
    double outer = box.width / 2;
    double inner = outer * 0.45;
    gfx::Point centre{box.x + box.width / 2, box.y + box.height * 0.54};
    for (int i = 0; i < 10; ++i) {
        double angle = -std::numbers::pi / 2 + i * std::numbers::pi / 5;
        double radius = i % 2 == 0 ? outer : inner;
        points.push_back({centre.x + radius * std::cos(angle), centre.y + radius * std::sin(angle)});
    }
    return points;
}

} // namespace

PicturePainter::PicturePainter(const PictureRecipe& recipe, double scale)
    : m_recipe(recipe), m_canvas(recipe.width, recipe.height, scale) {}

gfx::Image PicturePainter::paint() {
    // Kinds that draw only part of the canvas, such as icons or stars, rely on this to leave the
    // rest clear.
    m_canvas.reset({0, 0, 0, 0});
    switch (m_recipe.kind) {
    case PictureKind::Background:
    case PictureKind::Placeholder:
        paintBackground();
        break;
    case PictureKind::MenuBackground:
        paintMenuBackground();
        break;
    case PictureKind::MenuRow:
        paintMenuRow();
        break;
    case PictureKind::Bar:
        paintBar();
        break;
    case PictureKind::BackStrip:
        paintBackStrip();
        break;
    case PictureKind::Button:
        paintButton();
        break;
    case PictureKind::Icon:
        paintIcon();
        break;
    case PictureKind::Dot:
        // Half a point less than half the width keeps the disc's edge inside the canvas: a
        // 10-point dot has radius 4.5 and is centred at (5, 5).
        circle({m_recipe.width / 2, m_recipe.height / 2}, m_recipe.width / 2 - 0.5, m_recipe.fill);
        break;
    case PictureKind::Star:
        paintStar();
        break;
    case PictureKind::Cell:
        paintCell();
        break;
    case PictureKind::Bubble:
        paintBubble();
        break;
    case PictureKind::Badge:
        paintBadge();
        break;
    case PictureKind::Pin:
        paintPin();
        break;
    case PictureKind::Panel:
        paintPanel();
        break;
    case PictureKind::ScanFrame:
        paintScanFrame();
        break;
    case PictureKind::ScanLine:
        paintScanLine();
        break;
    case PictureKind::TabStrip:
        paintTabStrip();
        break;
    case PictureKind::TabMarker:
        paintTabMarker();
        break;
    case PictureKind::Heading:
        paintHeading();
        break;
    case PictureKind::Terms:
        paintTerms();
        break;
    }
    return m_canvas.image();
}

void PicturePainter::paintBackground() {
    // The foot of the gradient is only 60% of the way from fill toward ink.
    gradient(bounds(), m_recipe.fill, mix(m_recipe.fill, m_recipe.ink, 0.6));
    softCircles(6);
    if (m_recipe.label.empty())
        return;
    double width = m_recipe.width;
    // fontSize is capped at 26. A 320-point screen would give about 29, so it gets 26, while a
    // 180-point photo gets about 16.4. The label box spans two font sizes around 62% of the
    // height, and a 48-point white rule sits 1.3 font sizes below that line.
    double middle = m_recipe.height * 0.62;
    double fontSize = std::min(26.0, width / 11);
    label({20, middle - fontSize, width - 40, fontSize * 2}, fontSize, palette::plum);
    roundLine({width / 2 - 24, middle + fontSize * 1.3}, {width / 2 + 24, middle + fontSize * 1.3}, 2,
              palette::white);
}

void PicturePainter::paintMenuBackground() {
    gradient(bounds(), m_recipe.fill, m_recipe.ink);
    // At strength 0.1 the white circles reach only 0.045 alpha, which keeps the dark menu ground
    // dark.
    softCircles(6, 0.1);
}

void PicturePainter::paintMenuRow() {
    // Only the alpha fades: menu_cell_bg goes from 0.3 at its top to 0.15 at its foot.
    gradient(bounds(), m_recipe.fill, withAlpha(m_recipe.fill, m_recipe.fill.alpha / 2));
    m_canvas.fill({0, m_recipe.height - 1, m_recipe.width, 1}, m_recipe.ink);
}

void PicturePainter::paintBar() {
    double height = m_recipe.height;
    gradient(bounds(), topShade(m_recipe.fill), m_recipe.fill);
    m_canvas.fill({0, height - 1, m_recipe.width, 1}, m_recipe.ink);
}

void PicturePainter::paintBackStrip() {
    double height = m_recipe.height;
    // Whatever passes under it, its grey title keeps its contrast.
    m_canvas.fill(bounds(), withAlpha(m_recipe.fill, 0.92));
    // A half-point hairline flush with the bottom edge.
    m_canvas.fill({0, height - 0.5, m_recipe.width, 0.5}, m_recipe.ink);
    // A 14-point glyph, 3 points from the left and centred vertically.
    glyph(m_recipe.glyph, {3, height / 2 - 7, 14, 14}, m_recipe.ink);
}

void PicturePainter::paintButton() {
    // Inset half a point on every side, so a 1-point stroke centred on the box's edge stays on the
    // canvas.
    gfx::Rect box{0.5, 0.5, m_recipe.width - 1, m_recipe.height - 1};
    // For 110×36 the box is 109×35, so the corner radius is 35 × 0.22 = 7.7.
    double radius = std::min(box.width, box.height) * 0.22;
    m_canvas.fillRounded(box, radius, m_recipe.fill);
    m_canvas.strokeRounded(box, radius, 1, m_recipe.ink);
    // Glyph None draws nothing, so a labelled button without a glyph shows only its label.
    double side = std::min(box.width, box.height) * 0.6;
    glyph(m_recipe.glyph, centredSquare(box, side), m_recipe.ink);
    if (!m_recipe.label.empty())
        label(box, box.height * 0.4, m_recipe.ink);
}

void PicturePainter::paintIcon() {
    double shorter = std::min(m_recipe.width, m_recipe.height);
    // Small icons fill 90% of their shorter side and larger ones 62%. menu_heart (21×19) gets
    // 17.1, and a 40×33 bar icon gets about 20.5.
    double side = shorter < 24 ? shorter * 0.9 : shorter * 0.62;
    glyph(m_recipe.glyph, centredSquare(bounds(), side), m_recipe.ink);
}

void PicturePainter::paintStar() {
    auto points = starPoints(centredSquare(bounds(), m_recipe.width - 1));
    // Any nonzero fill alpha selects the filled star. A clear fill gives an outline in ink whose
    // first point is repeated, so the last segment closes the shape. The outline is width/14 wide
    // but at least 1, so a 20-point star gets about 1.43 and a 13-point one gets 1.
    if (m_recipe.fill.alpha > 0) {
        m_canvas.fillPolygon(points, m_recipe.fill);
        return;
    }
    points.push_back(points.front());
    polyline(points, std::max(1.0, m_recipe.width / 14), m_recipe.ink);
}

void PicturePainter::paintCell() {
    double height = m_recipe.height;
    gradient(bounds(), topShade(m_recipe.fill), m_recipe.fill);
    m_canvas.fill({0, height - 1, m_recipe.width, 1}, m_recipe.ink);
}

void PicturePainter::paintBubble() {
    double width = m_recipe.width;
    m_canvas.fill(bounds(), m_recipe.fill);
    m_canvas.fill({0, 0, width, 1}, m_recipe.ink);
    m_canvas.fill({width - 1, 0, 1, m_recipe.height}, m_recipe.ink);
    // A solid 10-point triangle of ink in the top-right corner, where the two edge lines meet.
    m_canvas.fillPolygon({{width - 10, 0}, {width, 0}, {width, 10}}, m_recipe.ink);
}

void PicturePainter::paintBadge() {
    // The circle takes 80% of the shorter side: 44 gives 35.2, a 1.5-point white ring at 0.8
    // alpha, and a label font of about 14.8.
    double diameter = std::min(m_recipe.width, m_recipe.height) * 0.8;
    auto box = centredSquare(bounds(), diameter);
    circle({box.x + diameter / 2, box.y + diameter / 2}, diameter / 2, m_recipe.fill);
    ring({box.x + diameter / 2, box.y + diameter / 2}, diameter / 2, 1.5, withAlpha(palette::white, 0.8));
    if (!m_recipe.label.empty())
        label(box, diameter * 0.42, m_recipe.ink);
}

void PicturePainter::paintPin() {
    double width = m_recipe.width;
    // For a 26-point pin, radius is 12 and the head is centred at (13, 13). The triangle is drawn
    // first so the head covers its top, and its tip touches one point above the foot.
    double radius = width / 2 - 1;
    gfx::Point head{width / 2, radius + 1};
    m_canvas.fillPolygon({{head.x - radius * 0.8, head.y + radius * 0.6},
                          {head.x + radius * 0.8, head.y + radius * 0.6},
                          {head.x, m_recipe.height - 1}},
                         m_recipe.fill);
    circle(head, radius, m_recipe.fill);
    circle(head, radius * 0.4, palette::white);
}

void PicturePainter::paintPanel() {
    double width = m_recipe.width;
    // The ground is 95% opaque, with a 5-point band of ink on top and a blush hairline at the foot
    // inset 12 points from each side.
    m_canvas.fill(bounds(), withAlpha(m_recipe.fill, 0.95));
    m_canvas.fill({0, 0, width, 5}, m_recipe.ink);
    m_canvas.fill({12, m_recipe.height - 1, width - 24, 1}, palette::blush);
}

void PicturePainter::paintScanFrame() {
    double width = m_recipe.width;
    double height = m_recipe.height;
    double arm = 28;
    double inset = 3;
    m_canvas.strokeRounded({inset, inset, width - 2 * inset, height - 2 * inset}, 4, 1,
                           withAlpha(palette::white, 0.6));
    // Each tuple is a corner and the inward direction along x and y. Each bracket runs along one
    // edge for arm points into the corner and along the other edge. On the 230-point frame the
    // top-right one goes from (199, 3) to (227, 3) to (227, 31).
    for (auto [x, y, dx, dy] :
         {std::array{inset, inset, 1.0, 1.0}, std::array{width - inset, inset, -1.0, 1.0},
          std::array{inset, height - inset, 1.0, -1.0},
          std::array{width - inset, height - inset, -1.0, -1.0}})
        polyline({{x + dx * arm, y}, {x, y}, {x, y + dy * arm}}, 4, m_recipe.ink);
}

void PicturePainter::paintScanLine() {
    double width = m_recipe.width;
    double middle = m_recipe.height / 2;
    // A soft glow in the fill's colour at 0.8 alpha is laid under a 2-point rounded line.
    m_canvas.drawShadow({4, middle - 1.5, width - 8, 3}, 1.5, withAlpha(m_recipe.fill, 0.8), {0, 0}, 3);
    m_canvas.fillRounded({2, middle - 1, width - 4, 2}, 1, m_recipe.fill);
}

void PicturePainter::paintTabStrip() {
    double width = m_recipe.width;
    double height = m_recipe.height;
    // Dark enough for the white titles of the tab buttons.
    gradient(bounds(), mix(m_recipe.fill, palette::plum, 0.5), mix(palette::plum, palette::night, 0.3));
    // Two 2-point dividers centred at one and two thirds of the width over the middle half of the
    // height: at 640×90 they sit near x 212 and 425, from y 22.5 to 67.5.
    for (int tab = 1; tab < 3; ++tab)
        m_canvas.fill({width * tab / 3 - 1, height * 0.25, 2, height * 0.5}, m_recipe.ink);
    m_canvas.fill({0, height - 2, width, 2}, palette::rose);
}

void PicturePainter::paintTabMarker() {
    // The strip moves the marker by its width less 47 per tab: the bar sits centred on that step.
    double step = m_recipe.width - 47;
    // product_slide is 261 wide, so the step is 214 and the bar is 171.2 wide, starting at x 21.4.
    // It is 8 points tall and ends 2 points above the foot.
    double barWidth = step * 0.8;
    m_canvas.fillRounded({step / 2 - barWidth / 2, m_recipe.height - 10, barWidth, 8}, 4, m_recipe.fill);
}

void PicturePainter::paintTerms() {
    static constexpr std::array<std::string_view, 12> numbers{"一", "二", "三", "四", "五",   "六",
                                                              "七", "八", "九", "十", "十一", "十二"};
    static constexpr std::array<std::string_view, 8> sentences{
        "本页文字为版式示意，正式条款以学校公布的文本为准。",
        "会员资料仅用于课程预约、活动通知与账户服务。",
        "未经会员同意，学校不会向第三方提供会员的个人资料。",
        "预约成功后如需取消，请在课程开始前通过应用办理。",
        "学校可能根据课程安排调整上课时间，并会提前通知会员。",
        "会员应妥善保管账户与密码，因个人原因造成的损失由会员自行承担。",
        "如对本条款有任何疑问，请与门店工作人员联系。",
        "本条款的解释与修改以学校最新发布的版本为准。",
    };
    // The page has a 56-point heading band with the label at size 20 and a rose rule under it,
    // followed by up to twelve clauses.
    constexpr double margin = 16;
    constexpr double headingHeight = 56;
    double width = m_recipe.width;
    double height = m_recipe.height;
    m_canvas.fill(bounds(), m_recipe.fill);
    gradient({0, 0, width, headingHeight}, palette::cream, palette::blush);
    label({margin, 0, width - 2 * margin, headingHeight}, 20, m_recipe.ink);
    m_canvas.fill({margin, headingHeight, width - 2 * margin, 1}, palette::rose);

    gfx::TextStyle clauseStyle;
    clauseStyle.font = gfx::Font::boldSystemFont(14);
    clauseStyle.color = m_recipe.ink;
    clauseStyle.centredVertically = false;
    gfx::TextStyle bodyStyle;
    bodyStyle.font = gfx::Font::systemFont(13);
    bodyStyle.color = palette::plum;
    bodyStyle.lineBreak = gfx::LineBreak::WordWrap;
    bodyStyle.maxLines = 0;
    bodyStyle.centredVertically = false;

    // The seed carries across clauses, so each clause gets its own three sentences. Each pick uses
    // the bits above the lowest eight of the new state, modulo the eight sentences.
    std::uint32_t seed = seedOf(m_recipe.name);
    double y = headingHeight + margin;
    for (auto number : numbers) {
        std::string body;
        for (int count = 0; count < 3; ++count) {
            seed = seed * 1664525u + 1013904223u;
            body += sentences[(seed >> 8) % sentences.size()];
        }
        std::string clause = "第" + std::string(number) + "条";
        gfx::Rect box{margin, y, width - 2 * margin, height - margin - y};
        // Clauses stop once less than 80 points remain above the bottom margin, so none starts in
        // a cramped space. The remaining numbers are then left unused.
        if (box.height < 80)
            break;
        auto heading = m_canvas.drawText(clause, box, clauseStyle);
        // The body starts 6 points under the extent drawText reports for the clause title. The
        // next clause starts 18 points under the body's extent, so the spacing follows the text
        // actually laid out.
        box.y = heading.extent.y + heading.extent.height + 6;
        box.height = height - margin - box.y;
        auto text = m_canvas.drawText(body, box, bodyStyle);
        y = text.extent.y + text.extent.height + 18;
    }
}

void PicturePainter::gradient(gfx::Rect rect, gfx::Color top, gfx::Color bottom) {
    // Half-point bands, each coloured by its offset from the top. A 33-point bar gets 66 bands,
    // and the last one is mixed at 32.5 / 33 ≈ 0.985, so the bottom colour is approached rather
    // than reached.
    constexpr double band = 0.5;
    for (double y = 0; y < rect.height; y += band)
        m_canvas.fill({rect.x, rect.y + y, rect.width, band}, mix(top, bottom, y / rect.height));
}

void PicturePainter::softCircles(int count, double strength) {
    std::uint32_t seed = seedOf(m_recipe.name);
    // Takes the upper 24 bits of the 32-bit state divided by 2^24, giving a value in [0, 1).
    auto next = [&seed] {
        seed = seed * 1664525u + 1013904223u;
        return (seed >> 8) / double(1u << 24);
    };
    double width = m_recipe.width;
    double height = m_recipe.height;
    for (int i = 0; i < count; ++i) {
        // Radii range from 12% to 34% of the width, and centres fall anywhere on the canvas,
        // including near the edges. Even circles are white at 0.45 × strength and odd ones rose at
        // 0.25 × strength.
        double radius = width * (0.12 + 0.22 * next());
        gfx::Point centre{width * next(), height * next()};
        auto colour = i % 2 == 0 ? withAlpha(palette::white, 0.45 * strength)
                                 : withAlpha(palette::rose, 0.25 * strength);
        m_canvas.drawShadow({centre.x - radius, centre.y - radius, 2 * radius, 2 * radius}, radius, colour,
                            {0, 0}, radius * 0.4);
    }
}

void PicturePainter::paintHeading() {
    double middle = m_recipe.height / 2;
    double fontSize = 12;
    // The label takes the middle 120 points; the hairlines run from the margins to it.
    double labelLeft = (m_recipe.width - 120) / 2;
    double margin = 24;
    label({labelLeft, middle - fontSize, 120, fontSize * 2}, fontSize, m_recipe.ink);
    // At width 320, labelLeft is 100 and each line is 70 long: one runs from 24 to 94 and the
    // other from 226 to 296. Each line's dot sits at its end nearer the label, 6 points from the
    // label box.
    double lineWidth = labelLeft - 6 - margin;
    for (double start : {margin, m_recipe.width - margin - lineWidth}) {
        m_canvas.fill({start, middle - 0.25, lineWidth, 0.5}, m_recipe.fill);
        bool leftOfLabel = start < labelLeft;
        circle({leftOfLabel ? start + lineWidth : start, middle}, 1.5, m_recipe.fill);
    }
}

// Bold and centred horizontally within the box, always showing the recipe's own label.
void PicturePainter::label(gfx::Rect box, double fontSize, gfx::Color color) {
    gfx::TextStyle style;
    style.font = gfx::Font::boldSystemFont(fontSize);
    style.color = color;
    style.alignment = gfx::TextAlignment::Center;
    m_canvas.drawText(m_recipe.label, box, style);
}

// Points are given as fractions u, v of the side, taken from the box's width alone, so a
// non-square box gets a square glyph at its top-left. The stroke weight is side/9 with a floor of
// 1: a side of about 20.5 gives about 2.27.
void PicturePainter::glyph(Glyph glyph, gfx::Rect box, gfx::Color color) {
    double x = box.x;
    double y = box.y;
    double side = box.width;
    double line = std::max(1.0, side / 9);
    auto at = [&](double u, double v) { return gfx::Point{x + u * side, y + v * side}; };
    switch (glyph) {
    case Glyph::None:
        break;
    case Glyph::BackChevron:
        polyline({at(0.65, 0.15), at(0.3, 0.5), at(0.65, 0.85)}, line * 1.4, color);
        break;
    case Glyph::Menu:
        for (double v : {0.22, 0.5, 0.78})
            roundLine(at(0.1, v), at(0.9, v), line, color);
        break;
    case Glyph::Search:
        ring(at(0.42, 0.42), side * 0.3, line, color);
        roundLine(at(0.64, 0.64), at(0.9, 0.9), line * 1.3, color);
        break;
    case Glyph::Share:
        polyline({at(0.8, 0.2), at(0.22, 0.5), at(0.8, 0.8)}, line * 0.8, color);
        for (auto point : {at(0.8, 0.2), at(0.22, 0.5), at(0.8, 0.8)})
            circle(point, side * 0.14, color);
        break;
    case Glyph::Map:
        m_canvas.fillPolygon({at(0.05, 0.2), at(0.35, 0.1), at(0.35, 0.8), at(0.05, 0.9)}, color);
        m_canvas.fillPolygon({at(0.38, 0.1), at(0.62, 0.2), at(0.62, 0.9), at(0.38, 0.8)},
                             withAlpha(color, 0.6));
        m_canvas.fillPolygon({at(0.65, 0.2), at(0.95, 0.1), at(0.95, 0.8), at(0.65, 0.9)}, color);
        break;
    case Glyph::Heart:
        circle(at(0.29, 0.33), side * 0.24, color);
        circle(at(0.71, 0.33), side * 0.24, color);
        m_canvas.fillPolygon({at(0.06, 0.42), at(0.94, 0.42), at(0.5, 0.92)}, color);
        break;
    case Glyph::Close:
        // A disc in colour with a white cross over it, so this glyph shows its colour as a filled
        // circle rather than as strokes.
        circle(at(0.5, 0.5), side / 2, color);
        roundLine(at(0.32, 0.32), at(0.68, 0.68), line * 1.2, palette::white);
        roundLine(at(0.68, 0.32), at(0.32, 0.68), line * 1.2, palette::white);
        break;
    case Glyph::Check:
        polyline({at(0.12, 0.52), at(0.4, 0.8), at(0.9, 0.22)}, line * 1.5, color);
        break;
    case Glyph::Camera:
        m_canvas.strokeRounded({x + 0.08 * side, y + 0.3 * side, 0.84 * side, 0.55 * side}, 0.1 * side, line,
                               color);
        m_canvas.fillPolygon({at(0.32, 0.31), at(0.4, 0.16), at(0.6, 0.16), at(0.68, 0.31)}, color);
        ring(at(0.5, 0.575), side * 0.16, line, color);
        break;
    }
}

void PicturePainter::roundLine(gfx::Point from, gfx::Point to, double width, gfx::Color color) {
    // The stroke and both round caps are drawn opaque inside a group, and the colour's alpha goes
    // to endGroup. A translucent line therefore takes its opacity once rather than from each
    // overlapping part.
    m_canvas.beginGroup();
    m_canvas.strokeLine(from, to, width, withAlpha(color, 1));
    circle(from, width / 2, withAlpha(color, 1));
    circle(to, width / 2, withAlpha(color, 1));
    m_canvas.endGroup(color.alpha);
}

void PicturePainter::polyline(const std::vector<gfx::Point>& points, double width, gfx::Color color) {
    // Each segment is its own round-capped line, so joints come out rounded. Fewer than two points
    // draw nothing.
    for (size_t i = 1; i < points.size(); ++i)
        roundLine(points[i - 1], points[i], width, color);
}

// A rounded square whose corner radius is half its side, which makes it a disc.
void PicturePainter::circle(gfx::Point centre, double radius, gfx::Color color) {
    m_canvas.fillRounded({centre.x - radius, centre.y - radius, 2 * radius, 2 * radius}, radius, color);
}

void PicturePainter::ring(gfx::Point centre, double radius, double width, gfx::Color color) {
    m_canvas.strokeRounded({centre.x - radius, centre.y - radius, 2 * radius, 2 * radius}, radius, width,
                           color);
}

} // namespace pictures
