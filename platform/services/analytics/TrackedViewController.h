#pragma once

#include "platform/ui/ViewController.h"

#include <string>

namespace services {

// A screen that sends a screen view through the default analytics tracker each time it has appeared,
// when it has a screen name.
class TrackedViewController : public ui::ViewController {
public:
    std::string className() const override { return "TrackedViewController"; }

    // Empty unless set.
    const std::string& screenName() const { return m_screenName; }
    void setScreenName(std::string name) { m_screenName = std::move(name); }

protected:
    void viewDidAppear(bool animated) override;

private:
    std::string m_screenName;
};

} // namespace services
