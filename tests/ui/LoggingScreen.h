#pragma once

#include "platform/ui/ViewController.h"

#include <memory>
#include <string>
#include <vector>

namespace testing_support {

using ScreenLog = std::vector<std::string>;

// A screen that writes each of its appearance events into a log that the screens of a test share, as
// "NAME event".
class LoggingScreen : public ui::ViewController {
public:
    LoggingScreen(std::string name, std::shared_ptr<ScreenLog> log)
        : m_name(std::move(name)), m_log(std::move(log)) {}

protected:
    void note(const std::string& event) { m_log->push_back(m_name + " " + event); }

    void viewWillAppear(bool) override { note("willAppear"); }
    void viewDidAppear(bool) override { note("didAppear"); }
    void viewWillDisappear(bool) override { note("willDisappear"); }
    void viewDidDisappear(bool) override { note("didDisappear"); }

private:
    std::string m_name;
    std::shared_ptr<ScreenLog> m_log;
};

} // namespace testing_support
