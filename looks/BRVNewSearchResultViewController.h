#pragma once

#include "shell/BRVBaseViewController.h"

#include <string>

// Looks found by keyword, by category or as guesses for a look.
class BRVNewSearchResultViewController : public BRVBaseViewController {
public:
    std::string className() const override { return "BRVNewSearchResultViewController"; }

    // Set by the router before the view loads: a keyword, a category, or a look id with neither name.
    std::string m_str_keyword;
    int m_int_categoryID{0};
    std::string m_str_categoryName;
};
