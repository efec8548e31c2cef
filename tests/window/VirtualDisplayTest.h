#pragma once

#include "tests/support/ScratchFolder.h"
#include "tests/window/ChildProcess.h"

#include <cstdlib>
#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <memory>
#include <optional>
#include <poll.h>
#include <sstream>
#include <string>
#include <unistd.h>

namespace testing_support {

inline std::string readFile(const std::filesystem::path& path) {
    std::ifstream file(path, std::ios::binary);
    std::ostringstream text;
    text << file.rdbuf();
    return text.str();
}

// A virtual X display for the test's life, named in DISPLAY; skipped without Xvfb.
class VirtualDisplayTest : public ::testing::Test {
protected:
    void SetUp() override {
        if (const char* display = std::getenv("DISPLAY"))
            m_formerDisplay = display;
        startDisplay();
        if (m_display.empty())
            GTEST_SKIP() << "no virtual X display could be started (Xvfb from scripts/install-deps.sh): "
                         << readFile(folder() / "xvfb.log");
        ::setenv("DISPLAY", m_display.c_str(), 1);
    }
    void TearDown() override {
        m_display.clear();
        m_xvfb.reset();
        if (m_formerDisplay)
            ::setenv("DISPLAY", m_formerDisplay->c_str(), 1);
        else
            ::unsetenv("DISPLAY");
    }

    const std::filesystem::path& folder() const { return m_folder.path(); }

private:
    // Xvfb names its display on the descriptor once it accepts clients. It must not reset when its last
    // client goes: the app's display check closes its connection just before the window opens one.
    void startDisplay() {
        int ends[2];
        ASSERT_EQ(::pipe(ends), 0);
        ::fcntl(ends[0], F_SETFD, FD_CLOEXEC);
        m_xvfb = std::make_unique<ChildProcess>(
            std::vector<std::string>{"Xvfb", "-displayfd", std::to_string(ends[1]), "-screen", "0",
                                     "1024x1280x24", "-nolisten", "tcp", "-noreset"},
            folder() / "xvfb.log", ends[1]);
        ::close(ends[1]);
        pollfd ready{ends[0], POLLIN, 0};
        std::string number;
        char digit = 0;
        while (::poll(&ready, 1, 15000) > 0 && ::read(ends[0], &digit, 1) == 1 && digit != '\n')
            number += digit;
        ::close(ends[0]);
        if (!number.empty())
            m_display = ":" + number;
    }

    ScratchFolder m_folder{"window-test"};
    std::optional<std::string> m_formerDisplay;
    std::unique_ptr<ChildProcess> m_xvfb;
    std::string m_display;
};

} // namespace testing_support
