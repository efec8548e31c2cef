/*
 * Finds the running application's delegate as a BRVAppDelegate, or null.
 */
#include "shell/BRVAppDelegate.h"

std::shared_ptr<BRVAppDelegate> BRVAppDelegate::shared() {
    return std::dynamic_pointer_cast<BRVAppDelegate>(core::Application::delegate());
}
