#include "platform/ui/StringPicker.h"

#include "platform/ui/Label.h"
#include "platform/ui/PanelButton.h"

#include <algorithm>
#include <cmath>

namespace ui {

StringPicker::StringPicker(std::string title, std::vector<std::string> rows, int initialSelection,
                           DoneBlock done, CancelBlock cancel)
    : m_title(std::move(title)), m_rows(std::move(rows)), m_done(std::move(done)),
      m_cancel(std::move(cancel)) {
    m_selected = clamped(initialSelection);
}

std::shared_ptr<StringPicker> StringPicker::show(std::string title, std::vector<std::string> rows,
                                                 int initialSelection, DoneBlock done, CancelBlock cancel,
                                                 const std::shared_ptr<View>& origin) {
    auto picker = std::make_shared<StringPicker>(std::move(title), std::move(rows), initialSelection,
                                                 std::move(done), std::move(cancel));
    picker->showInView(origin);
    return picker;
}

int StringPicker::clamped(int index) const {
    if (m_rows.empty())
        return -1;
    return std::clamp(index, 0, static_cast<int>(m_rows.size()) - 1);
}

void StringPicker::selectRow(int index) {
    m_selected = clamped(index);
    setNeedsDisplay();
}

void StringPicker::buildContent() {
    Rect area = bounds();
    double top = area.height() - wheelHeight - toolbarHeight;
    auto toolbar = std::make_shared<View>(Rect{0, top, area.width(), toolbarHeight + wheelHeight});
    toolbar->setBackgroundColor(Color::whiteColor());
    toolbar->setAutoresizingMask(FlexibleWidth | FlexibleTopMargin);
    addSubview(toolbar);

    double buttonWidth = 60;
    m_cancelButton = makeButton(cancelTitle, {margin, 0, buttonWidth, toolbarHeight});
    m_cancelButton->addTarget(self(), Control::Action::of<&StringPicker::cancelPressed>("cancelPressed:"),
                              TouchUpInside);
    m_doneButton =
        makeButton(doneTitle, {area.width() - margin - buttonWidth, 0, buttonWidth, toolbarHeight});
    m_doneButton->addTarget(self(), Control::Action::of<&StringPicker::donePressed>("donePressed:"),
                            TouchUpInside);
    auto titleLabel = std::make_shared<Label>(
        Rect{margin + buttonWidth, 0, area.width() - 2 * (margin + buttonWidth), toolbarHeight});
    titleLabel->setText(m_title);
    titleLabel->setTextAlignment(TextAlignment::Center);
    toolbar->addSubview(m_cancelButton);
    toolbar->addSubview(titleLabel);
    toolbar->addSubview(m_doneButton);
}

std::shared_ptr<Button> StringPicker::makeButton(const char* title, Rect frame) {
    return std::make_shared<PanelButton>(frame, title, Color::blueColor());
}

Rect StringPicker::wheelArea() const {
    Rect area = bounds();
    return {area.x(), area.maxY() - wheelHeight, area.width(), wheelHeight};
}

void StringPicker::touchesBegan(const Touch& touch, const Event&) {
    m_wheelTouch = wheelArea().contains(touch.locationIn(this));
    m_wheelDragged = false;
    m_touchStart = touch.locationIn(this);
    m_touchStartRow = m_selected;
}

// Dragging turns the wheel a row for each row's height; a tap on a row turns it to the middle.
void StringPicker::touchesMoved(const Touch& touch, const Event&) {
    if (!m_wheelTouch)
        return;
    double moved = touch.locationIn(this).y - m_touchStart.y;
    m_wheelDragged |= std::abs(moved) > dragThreshold;
    if (m_wheelDragged)
        selectRow(m_touchStartRow - static_cast<int>(std::lround(moved / rowHeight)));
}

void StringPicker::touchesEnded(const Touch& touch, const Event& event) {
    touchesMoved(touch, event);
    if (m_wheelTouch && !m_wheelDragged)
        selectRow(m_selected +
                  static_cast<int>(std::lround((touch.locationIn(this).y - wheelArea().midY()) / rowHeight)));
    m_wheelTouch = false;
}

void StringPicker::touchesCancelled(const Touch&, const Event&) {
    m_wheelTouch = false;
}

void StringPicker::done() {
    if (m_selected < 0) {
        cancel();
        return;
    }
    auto keep = self();
    dismiss();
    if (m_done)
        m_done(*this, m_selected, m_rows[m_selected]);
}

void StringPicker::cancel() {
    auto keep = self();
    dismiss();
    if (m_cancel)
        m_cancel(*this);
}

void StringPicker::donePressed(std::shared_ptr<Control>) {
    done();
}

void StringPicker::cancelPressed(std::shared_ptr<Control>) {
    cancel();
}

} // namespace ui
