#pragma once

#include "platform/ui/Sheet.h"

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace ui {

class Button;
class Control;
class GestureRecognizer;
class Label;
class PanGestureRecognizer;

// A wheel of text rows in a sheet with a title, a done and a cancel button. Done hands the selected row's
// index and text to the done block; cancel (and done with no rows to choose from) runs the cancel block.
class StringPicker : public Sheet {
public:
    using DoneBlock =
        std::function<void(StringPicker& picker, int selectedIndex, const std::string& selectedValue)>;
    using CancelBlock = std::function<void(StringPicker& picker)>;
    static constexpr double toolbarHeight = 44;
    static constexpr double wheelHeight = 216;
    static constexpr double rowHeight = 36;
    static constexpr const char* doneTitle = "完成";
    static constexpr const char* cancelTitle = "取消";

    // The initial selection is clamped to the rows.
    StringPicker(std::string title, std::vector<std::string> rows, int initialSelection, DoneBlock done,
                 CancelBlock cancel);
    std::string className() const override { return "StringPicker"; }

    // Makes a picker and shows it over the origin's window.
    static std::shared_ptr<StringPicker> show(std::string title, std::vector<std::string> rows,
                                              int initialSelection, DoneBlock done, CancelBlock cancel,
                                              const std::shared_ptr<View>& origin);

    const std::string& title() const { return m_title; }
    const std::vector<std::string>& rows() const { return m_rows; }
    // -1 when there are no rows.
    int selectedIndex() const { return m_selected; }
    // What turning the wheel does (a finger drags it by rows, or taps a row); clamped to the rows.
    void selectRow(int index);

    void done();
    void cancel();
    std::shared_ptr<Button> doneButton() const { return m_doneButton; }
    std::shared_ptr<Button> cancelButton() const { return m_cancelButton; }

    // A notch turns the wheel by a row, to the rows above for a wheel turned up.
    bool scrollByWheel(Point notches) override;

    void donePressed(std::shared_ptr<Control> sender);
    void cancelPressed(std::shared_ptr<Control> sender);

protected:
    void buildContent() override;

private:
    int clamped(int index) const;
    std::shared_ptr<Button> makeButton(const char* title, Rect frame);
    void addWheel(View& toolbar);
    void handleWheelPan(std::shared_ptr<GestureRecognizer> recognizer);
    void handleWheelTap(std::shared_ptr<GestureRecognizer> recognizer);

    std::string m_title;
    std::vector<std::string> m_rows;
    int m_selected{-1};
    DoneBlock m_done;
    CancelBlock m_cancel;
    std::shared_ptr<Button> m_doneButton;
    std::shared_ptr<Button> m_cancelButton;
    std::shared_ptr<PanGestureRecognizer> m_wheelPan;
    int m_rowAtPanStart{-1};
    // The part of a row that a touch pad's wheel has turned.
    double m_wheelNotches{0};
};

} // namespace ui
