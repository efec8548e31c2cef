#pragma once

#include "platform/ui/ActionSheet.h"
#include "platform/ui/BarButtonItem.h"

#include <functional>
#include <memory>

// Action sheets that report the pressed button to a handler given with the call. While a handler is
// attached the sheet's delegate is a helper kept with the sheet; after the first press the handler runs once
// and the sheet gets back the delegate it had before.
namespace UIActionSheetCategory {

using SheetPtr = std::shared_ptr<ui::ActionSheet>;
using CompletionHandler = std::function<void(int buttonIndex)>;

// Attaches the handler as above; with no handler, does nothing.
void config(const SheetPtr& sheet, CompletionHandler handler);

void showInView(const SheetPtr& sheet, const std::shared_ptr<ui::View>& view, CompletionHandler handler);
// Sheets rise over the bottom of the window of the bar, view or item, as showInView does.
void showFromToolbar(const SheetPtr& sheet, const std::shared_ptr<ui::View>& toolbar,
                     CompletionHandler handler);
void showFromTabBar(const SheetPtr& sheet, const std::shared_ptr<ui::View>& tabBar,
                    CompletionHandler handler);
void showFromRect(const SheetPtr& sheet, ui::Rect rect, const std::shared_ptr<ui::View>& view, bool animated,
                  CompletionHandler handler);
// An item without a custom view shows the sheet in the key window.
void showFromBarButtonItem(const SheetPtr& sheet, const std::shared_ptr<ui::BarButtonItem>& item,
                           bool animated, CompletionHandler handler);

} // namespace UIActionSheetCategory
