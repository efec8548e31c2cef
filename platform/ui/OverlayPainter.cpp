#include "platform/ui/OverlayPainter.h"

#include "platform/graphics/TextMeasurer.h"
#include "platform/ui/AlertView.h"
#include "platform/ui/PainterSupport.h"

#include <array>
#include <string>
#include <vector>

namespace ui {

namespace {

const Color keyboardColor = Color::rgba(0.82, 0.84, 0.86);
const Color keyColor = Color::whiteColor();
const Color specialKeyColor = Color::rgba(0.68, 0.71, 0.74);
const Color keyShadowColor = Color::rgba(0.53, 0.54, 0.56);
const Color dimColor = Color::black().withAlpha(0.4);
const Color alertPanelColor = Color::white(0.97);
const Color alertLineColor = Color::white(0.8);
const Color alertButtonColor = Color::rgba(0, 0.48, 1);

constexpr double keyGap = 6;
constexpr double keyHeight = 42;
constexpr double rowPitch = 54;
constexpr double alertWidth = 270;
constexpr double alertPadding = 16;
constexpr double alertButtonHeight = 44;

struct Key {
    std::string label;
    double widthInKeys{1};
    bool special{false};
};

std::vector<Key> lettersOf(std::string_view letters) {
    std::vector<Key> keys;
    for (char letter : letters)
        keys.push_back({std::string(1, letter)});
    return keys;
}

std::array<std::vector<Key>, 4> keyRows() {
    auto third = lettersOf("zxcvbnm");
    third.insert(third.begin(), Key{"⇧", 1.4, true});
    third.push_back(Key{"⌫", 1.4, true});
    return {lettersOf("qwertyuiop"),
            lettersOf("asdfghjkl"),
            third,
            {Key{"123", 2.5, true}, Key{"space", 5, false}, Key{"return", 2.5, true}}};
}

void paintKey(gfx::Canvas& canvas, const Key& key, Rect box) {
    canvas.fillRounded(toCanvas(box.offsetBy(0, 1)), 5, toCanvas(keyShadowColor));
    canvas.fillRounded(toCanvas(box), 5, toCanvas(key.special ? specialKeyColor : keyColor));
    auto style =
        textStyle(Font::systemFont(key.label.size() == 1 ? 22 : 16), Color::black(), TextAlignment::Center);
    style.lineBreak = gfx::LineBreak::Clip;
    canvas.drawText(key.label, toCanvas(box), style);
}

double textHeight(const std::string& text, const Font& font, double width) {
    return text.empty() ? 0 : gfx::TextMeasurer::sizeWrapped(text, toCanvas(font), width).height;
}

// The buttons in the order shown, top to bottom (or left to right for two): the cancel button last.
std::vector<int> buttonOrder(const AlertView& alert) {
    std::vector<int> order;
    for (int index = 0; index < alert.numberOfButtons(); ++index) {
        if (index != alert.cancelButtonIndex())
            order.push_back(index);
    }
    if (alert.cancelButtonIndex() >= 0) {
        bool sideBySide = alert.numberOfButtons() == 2;
        order.insert(sideBySide ? order.begin() : order.end(), alert.cancelButtonIndex());
    }
    return order;
}

void paintAlertButtons(gfx::Canvas& canvas, const AlertView& alert, Rect area) {
    auto order = buttonOrder(alert);
    bool sideBySide = order.size() == 2;
    auto line = toCanvas(alertLineColor);
    for (size_t slot = 0; slot < order.size(); ++slot) {
        Rect box =
            sideBySide
                ? Rect{area.x() + slot * area.width() / 2, area.y(), area.width() / 2, alertButtonHeight}
                : Rect{area.x(), area.y() + slot * alertButtonHeight, area.width(), alertButtonHeight};
        canvas.strokeLine({box.x(), box.y()}, {box.maxX(), box.y()}, 0.5, line);
        if (sideBySide && slot == 1)
            canvas.strokeLine({box.x(), box.y()}, {box.x(), box.maxY()}, 0.5, line);
        bool cancel = order[slot] == alert.cancelButtonIndex();
        auto style = textStyle(cancel ? Font::boldSystemFont(17) : Font::systemFont(17), alertButtonColor,
                               TextAlignment::Center);
        canvas.drawText(alert.buttonTitleAtIndex(order[slot]), toCanvas(box.insetBy(8, 0)), style);
    }
}

} // namespace

void OverlayPainter::paintKeyboard(gfx::Canvas& canvas, Rect area) {
    canvas.fill(toCanvas(area), toCanvas(keyboardColor));
    double keyWidth = (area.width() - keyGap) / 10 - keyGap;
    double y = area.y() + (area.height() - 3 * rowPitch - keyHeight) / 2;
    for (const auto& row : keyRows()) {
        double rowWidth = -keyGap;
        for (const auto& key : row)
            rowWidth += key.widthInKeys * keyWidth + keyGap;
        double x = area.midX() - rowWidth / 2;
        for (const auto& key : row) {
            double width = key.widthInKeys * keyWidth;
            paintKey(canvas, key, {x, y, width, keyHeight});
            x += width + keyGap;
        }
        y += rowPitch;
    }
}

void OverlayPainter::paintAlerts(gfx::Canvas& canvas, Size windowSize) {
    auto alerts = AlertView::visibleAlerts();
    if (alerts.empty())
        return;
    canvas.fill({0, 0, windowSize.width, windowSize.height}, toCanvas(dimColor));
    for (const auto& alert : alerts)
        paintAlert(canvas, *alert, windowSize);
}

void OverlayPainter::paintAlert(gfx::Canvas& canvas, const AlertView& alert, Size windowSize) {
    Font titleFont = Font::boldSystemFont(17);
    Font messageFont = Font::systemFont(13);
    double textWidth = alertWidth - 2 * alertPadding;
    double titleHeight = textHeight(alert.title(), titleFont, textWidth);
    double messageHeight = textHeight(alert.message(), messageFont, textWidth);
    int buttons = alert.numberOfButtons();
    double buttonsHeight = buttons == 2 ? alertButtonHeight : buttons * alertButtonHeight;
    double height = 2 * alertPadding + titleHeight + 4 + messageHeight + buttonsHeight;
    Rect panel{(windowSize.width - alertWidth) / 2, (windowSize.height - height) / 2, alertWidth, height};
    canvas.fillRounded(toCanvas(panel), 12, toCanvas(alertPanelColor));

    auto titleStyle = textStyle(titleFont, Color::black(), TextAlignment::Center);
    titleStyle.lineBreak = gfx::LineBreak::WordWrap;
    titleStyle.maxLines = 0;
    double y = panel.y() + alertPadding;
    canvas.drawText(alert.title(), {panel.x() + alertPadding, y, textWidth, titleHeight}, titleStyle);
    auto messageStyle = titleStyle;
    messageStyle.font = toCanvas(messageFont);
    y += titleHeight + 4;
    canvas.drawText(alert.message(), {panel.x() + alertPadding, y, textWidth, messageHeight}, messageStyle);
    paintAlertButtons(canvas, alert, {panel.x(), panel.maxY() - buttonsHeight, panel.width(), buttonsHeight});
}

} // namespace ui
