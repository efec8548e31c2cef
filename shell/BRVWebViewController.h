#pragma once

#include "shell/BRVBaseViewController.h"

#include <string>

// A web page with a title, inside the app.
class BRVWebViewController : public BRVBaseViewController {
public:
    std::string className() const override { return "BRVWebViewController"; }

    // Set by the router before the view loads.
    std::string m_str_title;
    std::string m_str_url;
};
