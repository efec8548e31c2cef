/*
 * Presents a titled sheet with a wheel of text rows and ends it through done or cancel.
 * buildContent puts a toolbar at the bottom holding the two buttons, the title and the wheel.
 * Drags, taps and touch pad wheel notches all change the selection through selectRow, which keeps
 * it clamped to the rows, or at -1 when there are none. done and cancel both dismiss the sheet
 * first and then call their block.
 */
#include "platform/ui/StringPicker.h"

#include "platform/ui/Button.h"
#include "platform/ui/Label.h"
#include "platform/ui/PanGestureRecognizer.h"
#include "platform/ui/PanelButton.h"
#include "platform/ui/TapGestureRecognizer.h"

#include <algorithm>
#include <cmath>

namespace ui {

StringPicker::StringPicker(std::string title, std::vector<std::string> rows, int initialSelection,
                           DoneBlock done, CancelBlock cancel)
    : m_title(std::move(title)), m_rows(std::move(rows)), m_done(std::move(done)),
      m_cancel(std::move(cancel)) {
    // clamped reads m_rows, which the initializer list has already filled, so an out-of-range
    // initial selection is pulled into the rows and an empty list gives -1.
    m_selected = clamped(initialSelection);
}

std::shared_ptr<StringPicker> StringPicker::show(std::string title, std::vector<std::string> rows,
                                                 int initialSelection, DoneBlock done, CancelBlock cancel,
                                                 const std::shared_ptr<View>& origin) {
    // The picker is made through make_shared before showInView, and the returned pointer lets
    // callers keep hold of it.
    auto picker = std::make_shared<StringPicker>(std::move(title), std::move(rows), initialSelection,
                                                 std::move(done), std::move(cancel));
    picker->showInView(origin);
    return picker;
}

int StringPicker::clamped(int index) const {
    // With no rows there is nothing to select, so every index maps to -1 and done falls through to
    // cancel.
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
    // The toolbar and wheel form one block 260 high (44 + 216) at the bottom, e.g. starting at y
    // 308 in a view 568 high. FlexibleTopMargin keeps it at the bottom when the view resizes.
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
    // The label fills the width left between the two buttons and their margins, so the title stays
    // centered between them.
    auto titleLabel = std::make_shared<Label>(
        Rect{margin + buttonWidth, 0, area.width() - 2 * (margin + buttonWidth), toolbarHeight});
    titleLabel->setText(m_title);
    titleLabel->setTextAlignment(TextAlignment::Center);
    toolbar->addSubview(m_cancelButton);
    toolbar->addSubview(titleLabel);
    toolbar->addSubview(m_doneButton);
    addWheel(*toolbar);
}

// The wheel under the toolbar turns under a finger: a drag moves the selection by the rows dragged, a tap
// on a row selects it.
void StringPicker::addWheel(View& toolbar) {
    auto wheel = std::make_shared<View>(Rect{0, toolbarHeight, toolbar.bounds().width(), wheelHeight});
    wheel->setAutoresizingMask(FlexibleWidth);
    toolbar.addSubview(wheel);
    m_wheelPan = std::make_shared<PanGestureRecognizer>();
    m_wheelPan->addTarget(self(),
                          GestureRecognizer::Action::of<&StringPicker::handleWheelPan>("handleWheelPan:"));
    wheel->addGestureRecognizer(m_wheelPan);
    auto tap = std::make_shared<TapGestureRecognizer>();
    tap->addTarget(self(), GestureRecognizer::Action::of<&StringPicker::handleWheelTap>("handleWheelTap:"));
    wheel->addGestureRecognizer(tap);
}

void StringPicker::handleWheelPan(std::shared_ptr<GestureRecognizer> recognizer) {
    // The pan moves the selection relative to the row chosen when the drag began, not the current
    // one, so repeated Changed events don't add up.
    if (recognizer->state() == GestureState::Began)
        m_rowAtPanStart = m_selected;
    if (recognizer->state() == GestureState::Began || recognizer->state() == GestureState::Changed) {
        // Dragging down 80 points gives 80 / 36 ≈ 2.2, rounded to 2, which selects two rows above
        // the starting row. Dragging up moves toward later rows.
        double rows = m_wheelPan->translationIn(recognizer->view().get()).y / rowHeight;
        selectRow(m_rowAtPanStart - static_cast<int>(std::lround(rows)));
    }
}

void StringPicker::handleWheelTap(std::shared_ptr<GestureRecognizer> recognizer) {
    if (recognizer->state() != GestureState::Recognized || m_selected < 0)
        return;
    // The offset is measured from the wheel's middle, where the selected row sits. A tap at y 180
    // is 72 points below it, which is 2 rows, so it selects two rows further on. A tap within half
    // a row of the middle leaves the selection unchanged.
    double fromMiddle = recognizer->locationIn(recognizer->view().get()).y - wheelHeight / 2;
    selectRow(m_selected + static_cast<int>(std::lround(fromMiddle / rowHeight)));
}

bool StringPicker::scrollByWheel(Point notches) {
    // Partial notches build up in m_wheelNotches, and only whole rows are applied. For example,
    // 0.6 and then 0.6 make 1.2, which moves one row and keeps 0.2. Positive y moves to lower
    // indices.
    m_wheelNotches += notches.y;
    int rows = static_cast<int>(std::trunc(m_wheelNotches));
    m_wheelNotches -= rows;
    int selected = m_selected;
    selectRow(m_selected - rows);
    // Reports whether the selection actually moved, so a notch at the first or last row gives
    // false.
    return m_selected != selected;
}

std::shared_ptr<Button> StringPicker::makeButton(const char* title, Rect frame) {
    return std::make_shared<PanelButton>(frame, title, Color::blueColor());
}

void StringPicker::done() {
    if (m_selected < 0) {
        cancel();
        return;
    }
    // Holds a strong reference to this picker through dismiss and the block, since the block gets
    // *this.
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
