/*
 * Lays out a product card image. The digits are encoded as EAN-13 modules, painted as a bar image,
 * and stacked on a white canvas between a bold title band 70 pixels high and a 50-pixel band of
 * the digits. An invalid code gives an empty image, and nothing is drawn.
 */
#include "tools/pictures/BarcodeCard.h"

#include "platform/graphics/Canvas.h"
#include "tools/pictures/BarcodeEncoder.h"

#include <memory>

namespace pictures {

namespace {

constexpr double titleHeight = 70;
constexpr double digitsHeight = 50;

gfx::TextStyle centred(double fontSize, bool bold) {
    gfx::TextStyle style;
    style.font = bold ? gfx::Font::boldSystemFont(fontSize) : gfx::Font::systemFont(fontSize);
    style.alignment = gfx::TextAlignment::Center;
    return style;
}

} // namespace

gfx::Image BarcodeCard::paint(const std::string& title, const std::string& digits) {
    auto modules = BarcodeEncoder::ean13(digits);
    if (!modules)
        return {};
    auto bars = std::make_shared<const gfx::Image>(BarcodeEncoder::paint(*modules, moduleWidth, barHeight));
    double width = bars->width();
    // Height is 70 + 220 + 50 = 340; width comes from the bar image, (95 + 20) × 4 = 460 for a
    // valid code.
    gfx::Canvas canvas(width, titleHeight + barHeight + digitsHeight, 1);
    canvas.reset({1, 1, 1, 1});
    canvas.drawText(title, {0, 0, width, titleHeight}, centred(30, true));
    canvas.drawImage(bars, {0, titleHeight, width, static_cast<double>(barHeight)});
    // Safe to slice because ean13 has already required thirteen digits; the groups come out 1, 6
    // and 6, for example "9  780306  406157".
    std::string spaced = digits.substr(0, 1) + "  " + digits.substr(1, 6) + "  " + digits.substr(7);
    canvas.drawText(spaced, {0, titleHeight + barHeight, width, digitsHeight}, centred(30, false));
    return canvas.image();
}

} // namespace pictures
