#pragma once

#include "platform/ui/Sheet.h"

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace ui {

class Button;
class Control;
class Label;

// A wheel of text rows in a sheet with a title, a done and a cancel button. A finger turns the wheel by
// dragging it or by tapping a row. Done hands the selected row's index and text to the done block; cancel
// (and done with no rows to choose from) runs the cancel block.
class StringPicker : public Sheet {
public:
    using DoneBlock =
        std::function<void(StringPicker& picker, int selectedIndex, const std::string& selectedValue)>;
    using CancelBlock = std::function<void(StringPicker& picker)>;
    static constexpr double toolbarHeight = 44;
    static constexpr double wheelHeight = 216;
    static constexpr double rowHeight = 36;
    // How far a finger moves on the wheel before it drags rather than taps.
    static constexpr double dragThreshold = 6;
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
    // What turning the wheel does; clamped to the rows.
    void selectRow(int index);

    void done();
    void cancel();
    std::shared_ptr<Button> doneButton() const { return m_doneButton; }
    std::shared_ptr<Button> cancelButton() const { return m_cancelButton; }

    void donePressed(std::shared_ptr<Control> sender);
    void cancelPressed(std::shared_ptr<Control> sender);

    // Where the rows turn, below the toolbar.
    Rect wheelArea() const;
    void touchesBegan(const Touch& touch, const Event& event) override;
    void touchesMoved(const Touch& touch, const Event& event) override;
    void touchesEnded(const Touch& touch, const Event& event) override;
    void touchesCancelled(const Touch& touch, const Event& event) override;

protected:
    void buildContent() override;

private:
    int clamped(int index) const;
    std::shared_ptr<Button> makeButton(const char* title, Rect frame);

    std::string m_title;
    std::vector<std::string> m_rows;
    int m_selected{-1};
    DoneBlock m_done;
    CancelBlock m_cancel;
    std::shared_ptr<Button> m_doneButton;
    std::shared_ptr<Button> m_cancelButton;
    bool m_wheelTouch{false};
    bool m_wheelDragged{false};
    Point m_touchStart;
    int m_touchStartRow{-1};
};

} // namespace ui
