#pragma once

#include "platform/ui/ScrollView.h"

namespace ui {

// A scroll view that keeps the focused input above the keyboard.
class KeyboardAvoidingScrollView : public ScrollView {
public:
    explicit KeyboardAvoidingScrollView(Rect frame = {}) : ScrollView(frame) { setAvoidsKeyboard(true); }

    std::string className() const override { return "KeyboardAvoidingScrollView"; }
};

} // namespace ui
