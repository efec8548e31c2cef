#pragma once

#include "platform/ui/NavigationBar.h"

// The bar of every navigation stack of the app.
class CMNavigationBar : public ui::NavigationBar {
public:
    std::string className() const override { return "CMNavigationBar"; }
};
