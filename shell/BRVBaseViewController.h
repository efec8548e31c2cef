#pragma once

#include "platform/ui/ViewController.h"

#include <string>

// The base of every screen of the app but the introduction pages.
class BRVBaseViewController : public ui::ViewController {
public:
    std::string className() const override { return "BRVBaseViewController"; }
    // The layout the screen loads: the one set by useLayout, else the one named after the class.
    std::string layoutName() const override { return m_layoutName.empty() ? className() : m_layoutName; }
    void useLayout(std::string name) { m_layoutName = std::move(name); }

    // The analytics screen name; empty unless a subclass sets it.
    const std::string& screenName() const { return m_screenName; }
    void setScreenName(std::string name) { m_screenName = std::move(name); }

private:
    std::string m_layoutName;
    std::string m_screenName;
};
