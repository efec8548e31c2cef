/*
 * Registers the views that layouts name, the screen base under its own name, and the shell's two
 * screens. Each screen is bound to its route row so that RouteSteps can make it by name.
 */
#include "shell/ShellClasses.h"

#include "platform/core/ClassRegistry.h"
#include "platform/services/web/WebView.h"
#include "shell/BRVBaseViewController.h"
#include "shell/BRVPolicyViewController.h"
#include "shell/BRVWebViewController.h"
#include "shell/Routes.h"
#include "shell/UIHyperlinksButton.h"

void registerShellClasses() {
    auto& registry = core::ClassRegistry::shared();
    registry.add<UIHyperlinksButton>("UIHyperlinksButton", "Button");
    registry.add<services::WebView>("WebView", "View");
    registry.add<BRVBaseViewController>(std::string(BRVBaseViewController::name), "ViewController");
    registerScreen<BRVWebViewController>({&routes::webView});
    registerScreen<BRVPolicyViewController>({&routes::policy});
}
