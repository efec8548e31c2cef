#include "shell/ShellClasses.h"

#include "platform/core/ClassRegistry.h"
#include "platform/services/WebView.h"
#include "shell/UIHyperlinksButton.h"

void registerShellClasses() {
    auto& registry = core::ClassRegistry::shared();
    registry.add<UIHyperlinksButton>("UIHyperlinksButton", "Button");
    registry.add<services::WebView>("WebView", "View");
}
