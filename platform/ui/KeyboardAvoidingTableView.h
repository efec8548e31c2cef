#pragma once

#include "platform/ui/TableView.h"

namespace ui {

// A table view that keeps the focused input above the keyboard.
class KeyboardAvoidingTableView : public TableView {
public:
    explicit KeyboardAvoidingTableView(Rect frame = {}, TableViewStyle style = TableViewStyle::Plain)
        : TableView(frame, style) {
        setAvoidsKeyboard(true);
    }

    std::string className() const override { return "KeyboardAvoidingTableView"; }
};

} // namespace ui
