/*
 * Attaches a completion handler to an action sheet by installing a SheetCompletion as its
 * delegate. The helper remembers the delegate it replaced, calls the handler on the first button
 * click, restores that delegate, and drops out of the file-wide table that keeps it alive. Every
 * show form funnels through config and then showInView.
 */
#include "shell/UIActionSheetCategory.h"

#include "platform/ui/Window.h"

#include <map>

namespace UIActionSheetCategory {

namespace {

// The sheet's delegate while a handler is attached, with the delegate it replaced.
class SheetCompletion final : public ui::ActionSheetDelegate {
public:
    explicit SheetCompletion(const std::shared_ptr<ui::ActionSheetDelegate>& formerDelegate)
        : m_formerDelegate(formerDelegate) {}

    void setHandler(CompletionHandler handler) { m_handler = std::move(handler); }
    void actionSheetClickedButtonAtIndex(ui::ActionSheet& sheet, int buttonIndex) override;

private:
    CompletionHandler m_handler;
    std::weak_ptr<ui::ActionSheetDelegate> m_formerDelegate;
};

using Completions =
    std::map<std::weak_ptr<ui::ActionSheet>, std::shared_ptr<SheetCompletion>, std::owner_less<>>;

// Keyed by a weak pointer with owner_less, so a live shared_ptr finds its entry while the table
// never keeps a sheet alive.
Completions& completions() {
    static Completions completions;
    return completions;
}

// Called only from config, so an entry for a sheet destroyed before any click stays until the next
// config.
void forgetLostSheets() {
    std::erase_if(completions(), [](const auto& entry) { return entry.first.expired(); });
}

void SheetCompletion::actionSheetClickedButtonAtIndex(ui::ActionSheet& sheet, int buttonIndex) {
    auto sheetPtr = std::static_pointer_cast<ui::ActionSheet>(sheet.self());
    auto attached = completions().find(sheetPtr);
    // The table holds this helper: keep it alive while it runs, then let go of what the handler holds.
    std::shared_ptr<SheetCompletion> keep = attached != completions().end() ? attached->second : nullptr;
    // The handler runs while this helper is still the delegate. Afterwards the former delegate, or
    // null if it is gone, is put back.
    if (m_handler)
        m_handler(buttonIndex);
    sheet.setDelegate(m_formerDelegate.lock());
    completions().erase(sheetPtr);
}

void show(const SheetPtr& sheet, const std::shared_ptr<ui::View>& view, CompletionHandler handler) {
    if (!sheet)
        return;
    config(sheet, std::move(handler));
    sheet->showInView(view);
}

} // namespace

void config(const SheetPtr& sheet, CompletionHandler handler) {
    if (!sheet || !handler)
        return;
    forgetLostSheets();
    auto& completion = completions()[sheet];
    // A second config on the same sheet reuses the helper and only replaces the handler, so the
    // captured former delegate is never the helper itself.
    if (!completion)
        completion = std::make_shared<SheetCompletion>(sheet->delegate());
    sheet->setDelegate(completion);
    completion->setHandler(std::move(handler));
}

void showInView(const SheetPtr& sheet, const std::shared_ptr<ui::View>& view, CompletionHandler handler) {
    show(sheet, view, std::move(handler));
}

void showFromToolbar(const SheetPtr& sheet, const std::shared_ptr<ui::View>& toolbar,
                     CompletionHandler handler) {
    show(sheet, toolbar, std::move(handler));
}

void showFromTabBar(const SheetPtr& sheet, const std::shared_ptr<ui::View>& tabBar,
                    CompletionHandler handler) {
    show(sheet, tabBar, std::move(handler));
}

void showFromRect(const SheetPtr& sheet, ui::Rect, const std::shared_ptr<ui::View>& view, bool,
                  CompletionHandler handler) {
    // The rect and the animation flag are not used; the sheet is shown in the given view.
    show(sheet, view, std::move(handler));
}

void showFromBarButtonItem(const SheetPtr& sheet, const std::shared_ptr<ui::BarButtonItem>& item, bool,
                           CompletionHandler handler) {
    // Without a custom view the sheet is shown in the key window.
    std::shared_ptr<ui::View> view = item ? item->customView() : nullptr;
    show(sheet, view ? view : ui::Window::keyWindow(), std::move(handler));
}

} // namespace UIActionSheetCategory
