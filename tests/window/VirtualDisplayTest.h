/*
 * Test fixture that gives each test its own virtual X display and points DISPLAY at it, restoring
 * the former value after. SetUp remembers DISPLAY, starts a 1024 x 1280 display logging into the
 * scratch folder, and skips the test with that log when the display has no name. Subclasses check
 * IsSkipped after calling SetUp.
 */
#pragma once

#include "platform/services/display/VirtualDisplay.h"
#include "tests/support/ScratchFolder.h"

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <memory>
#include <optional>
#include <sstream>
#include <string>

namespace testing_support {

// Reads the whole file; a missing file gives an empty string.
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
        // The display goes before DISPLAY is restored.
        m_xvfb.reset();
        if (m_formerDisplay)
            ::setenv("DISPLAY", m_formerDisplay->c_str(), 1);
        else
            ::unsetenv("DISPLAY");
    }

    const std::filesystem::path& folder() const { return m_folder.path(); }

private:
    void startDisplay() {
        m_xvfb = std::make_unique<services::VirtualDisplay>(1024, 1280, folder() / "xvfb.log");
        m_display = m_xvfb->name();
    }

    // Declared first, the folder outlives m_xvfb, whose log it holds.
    ScratchFolder m_folder{"window-test"};
    std::optional<std::string> m_formerDisplay;
    std::unique_ptr<services::VirtualDisplay> m_xvfb;
    std::string m_display;
};

} // namespace testing_support
