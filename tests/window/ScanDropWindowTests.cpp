#include "platform/core/Log.h"
#include "tests/core/TemporaryFolder.h"
#include "tests/window/XdndSource.h"
#include "tools/stand-in/StandInServer.h"

#include <chrono>
#include <csignal>
#include <fcntl.h>
#include <fstream>
#include <gtest/gtest.h>
#include <mutex>
#include <poll.h>
#include <spawn.h>
#include <sstream>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

extern char** environ;

namespace {

using namespace std::chrono_literals;

constexpr const char* hashConstant = "Win0123456";
// The app's window is the phone's screen in pixels: 320 x 568 points at scale 2.
constexpr int pixelsPerPoint = 2;
// Generous: the app runs with sanitizers on a shared machine.
constexpr auto screenLimit = 90s;

// A program started with its output into a log file, ended (SIGTERM) and reaped with the object. It inherits
// the descriptors not marked close-on-exec.
class Process {
public:
    Process(const std::vector<std::string>& arguments, const std::filesystem::path& log) {
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, log.c_str(), O_WRONLY | O_CREAT | O_TRUNC,
                                         0600);
        posix_spawn_file_actions_adddup2(&actions, STDOUT_FILENO, STDERR_FILENO);
        std::vector<char*> argv;
        for (const auto& argument : arguments)
            argv.push_back(const_cast<char*>(argument.c_str()));
        argv.push_back(nullptr);
        if (posix_spawnp(&m_pid, argv[0], &actions, nullptr, argv.data(), environ) != 0)
            m_pid = -1;
        posix_spawn_file_actions_destroy(&actions);
    }
    ~Process() {
        if (m_pid <= 0)
            return;
        ::kill(m_pid, SIGTERM);
        int status = 0;
        ::waitpid(m_pid, &status, 0);
    }
    Process(const Process&) = delete;
    Process& operator=(const Process&) = delete;

    bool isRunning() const { return m_pid > 0 && ::waitpid(m_pid, nullptr, WNOHANG) == 0; }

    // Runs a program to its end; what it wrote.
    static std::string output(const std::vector<std::string>& arguments, const std::filesystem::path& log) {
        {
            Process run(arguments, log);
            run.wait();
        }
        std::ifstream file(log);
        std::ostringstream text;
        text << file.rdbuf();
        return text.str();
    }

private:
    void wait() {
        int status = 0;
        if (m_pid > 0 && ::waitpid(m_pid, &status, 0) == m_pid)
            m_pid = -1;
    }

    pid_t m_pid{-1};
};

// The app in its SDL window on a virtual X display, against the stand-in in this process, driven with the
// pointer through XTest (xdotool) and with a file dropped onto the window through XDND. What the app asks of
// the stand-in tells what it shows.
class ScanDropWindowTest : public core_tests::TemporaryFolderTest {
protected:
    void SetUp() override {
        TemporaryFolderTest::SetUp();
        if (const char* display = std::getenv("DISPLAY"))
            m_formerDisplay = display;
        startDisplay();
        if (m_display.empty())
            GTEST_SKIP() << "no virtual X display could be started (Xvfb from scripts/install-deps.sh)";
        ::setenv("DISPLAY", m_display.c_str(), 1);
        core::Log::setSink([this](std::string_view line) {
            std::lock_guard lock(m_mutex);
            if (line.starts_with("stand-in: "))
                m_calls.emplace_back(line);
        });
        startStandIn();
        startApp();
    }
    void TearDown() override {
        m_app.reset();
        if (m_standIn)
            m_standIn->stop();
        core::Log::setSink({});
        m_xvfb.reset();
        if (m_formerDisplay.empty())
            ::unsetenv("DISPLAY");
        else
            ::setenv("DISPLAY", m_formerDisplay.c_str(), 1);
        TemporaryFolderTest::TearDown();
    }

    // Xvfb names its display on the descriptor once it accepts clients.
    void startDisplay() {
        int ends[2];
        ASSERT_EQ(::pipe(ends), 0);
        ::fcntl(ends[0], F_SETFD, FD_CLOEXEC);
        m_xvfb = std::make_unique<Process>(std::vector<std::string>{"Xvfb", "-displayfd",
                                                                    std::to_string(ends[1]), "-screen", "0",
                                                                    "1024x1280x24", "-nolisten", "tcp"},
                                           folder() / "xvfb.log");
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
    void startStandIn() {
        standin::StandInOptions options;
        options.port = 0;
        options.hashConstant = hashConstant;
        options.demoFolder = std::filesystem::path(BRV_SOURCE_DIR) / "resources/demo";
        m_standIn = std::make_unique<standin::StandInServer>(options);
        m_port = m_standIn->start();
    }
    // A second launch: the introduction pages have been seen.
    void startApp() {
        std::filesystem::create_directories(folder() / "data");
        std::ofstream(folder() / "data" / "defaults.json") << R"({"firstLaunch": true})";
        m_app = std::make_unique<Process>(
            std::vector<std::string>{BRV_APP_PROGRAM, "--web-host=127.0.0.1:" + std::to_string(m_port),
                                     std::string("--hash-constant=") + hashConstant,
                                     "--data-dir=" + (folder() / "data").string(),
                                     "--cache-dir=" + (folder() / "cache").string()},
            folder() / "app.log");
        auto deadline = std::chrono::steady_clock::now() + screenLimit;
        while (window().empty() && m_app->isRunning() && std::chrono::steady_clock::now() < deadline)
            std::this_thread::sleep_for(200ms);
        ASSERT_FALSE(window().empty()) << "the app's window did not open";
    }

    // The app's window as it is now: SDL may replace the first one it makes while it starts.
    std::string window() {
        std::istringstream found(
            Process::output({"xdotool", "search", "--name", "^Phone$"}, folder() / "search.log"));
        std::string id;
        for (std::string line; found >> line;)
            id = line;
        return id;
    }

    // Waits until the stand-in has answered a call of the path with the status.
    bool waitForCall(const std::string& path, int status) {
        std::string wanted = " " + path + " " + std::to_string(status) + " ";
        auto deadline = std::chrono::steady_clock::now() + screenLimit;
        while (std::chrono::steady_clock::now() < deadline && m_app->isRunning()) {
            {
                std::lock_guard lock(m_mutex);
                for (const auto& call : m_calls) {
                    if (call.find(wanted) != std::string::npos)
                        return true;
                }
            }
            std::this_thread::sleep_for(200ms);
        }
        return false;
    }

    void tap(int x, int y) {
        Process::output({"xdotool", "mousemove", "--window", window(), std::to_string(x * pixelsPerPoint),
                         std::to_string(y * pixelsPerPoint), "click", "1"},
                        folder() / "tap.log");
    }

    std::unique_ptr<Process> m_app;

private:
    std::string m_formerDisplay;
    std::unique_ptr<Process> m_xvfb;
    std::string m_display;
    std::unique_ptr<standin::StandInServer> m_standIn;
    int m_port{0};
    std::mutex m_mutex;
    std::vector<std::string> m_calls;
};

TEST_F(ScanDropWindowTest, ACodeCardDroppedOntoTheScanScreenOpensItsProduct) {
    // Home fills once the opening video has played; the menu's scan entry opens the scan screen.
    ASSERT_TRUE(waitForCall("/umbraco/api/MobileLookApi/GetRecommends", 200))
        << "home did not ask for its looks";
    std::this_thread::sleep_for(4s);
    tap(22, 42);
    std::this_thread::sleep_for(1500ms);
    tap(55, 270);
    std::this_thread::sleep_for(1500ms);

    // The card of product 104 dropped onto the camera area: its product screen looks the code up and pages in
    // its comments.
    testing_support::XdndSource source;
    ASSERT_TRUE(source.isOpen());
    std::string why;
    auto card = std::filesystem::path(BRV_SOURCE_DIR) / "resources/demo/barcodes/6901234501049.png";
    auto shown = window();
    ASSERT_FALSE(shown.empty());
    ASSERT_TRUE(source.drop(std::stoul(shown), 160 * pixelsPerPoint, 300 * pixelsPerPoint, card, why)) << why;
    EXPECT_TRUE(waitForCall("/umbraco/api/MobileProductApi/ScanProduct", 200))
        << "the dropped code was not read";
    EXPECT_TRUE(waitForCall("/umbraco/api/MobileProductApi/GetComments", 200)) << "no product screen";
    EXPECT_TRUE(m_app->isRunning());
}

} // namespace
