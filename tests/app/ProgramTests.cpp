#include "tests/app/ChildProcess.h"
#include "tools/stand-in/StandInServer.h"

#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <iterator>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

namespace {

using program_tests::ChildProcess;
namespace fs = std::filesystem;

// Cap on each wait for a program to print or end.
constexpr double programSeconds = 60;
constexpr const char* hashConstant = "Prg0123456";
// The programs' exit statuses are checked here, not what they leave allocated at exit.
const std::vector<std::string> environment{"ASAN_OPTIONS=detect_leaks=0"};

std::string sourceFolder() {
    const char* folder = std::getenv("BRV_SOURCE_DIR");
    // The environment variable, when set, takes precedence over the folder compiled in.
    return folder ? folder : BRV_SOURCE_DIR;
}

std::string settingsFile() {
    return sourceFolder() + "/resources/settings.json";
}

std::string firstLine(const std::string& text) {
    // Text with no newline is returned whole.
    return text.substr(0, text.find('\n'));
}

// A loopback socket that holds a port (listening, or only bound) until it goes.
class HeldPort {
public:
    // Binding to port 0 on loopback lets the system pick a free port, which getsockname reads back
    // into m_port.
    explicit HeldPort(bool listening) : m_socket(socket(AF_INET, SOCK_STREAM, 0)) {
        sockaddr_in address{};
        address.sin_family = AF_INET;
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        socklen_t length = sizeof address;
        bind(m_socket, reinterpret_cast<sockaddr*>(&address), length);
        getsockname(m_socket, reinterpret_cast<sockaddr*>(&address), &length);
        m_port = ntohs(address.sin_port);
        if (listening)
            listen(m_socket, 1);
    }
    ~HeldPort() { release(); }
    // Closes the socket early and frees its port. A second call, such as the destructor's, does
    // nothing.
    void release() {
        if (m_socket >= 0)
            close(m_socket);
        m_socket = -1;
    }
    int port() const { return m_port; }

private:
    int m_socket;
    int m_port{0};
};

TEST(ProgramFlagsTest, AnUnknownOrMalformedFlagEndsWithOneLineItsUsageAndStatus2) {
    struct Case {
        std::string program;
        std::vector<std::string> arguments;
        std::string error;
    };
    const std::string app = BRIVANE_PROGRAM;
    const std::string standIn = STAND_IN_PROGRAM;
    const std::string pictures = PICTURES_PROGRAM;
    const std::string barcodes = BARCODES_PROGRAM;
    const std::string settings = "--settings=" + settingsFile();
    // For every case: status 2, the error as the first line of standard error, "Usage: " somewhere
    // in it, and nothing on standard output.
    for (auto& test : std::vector<Case>{
             {app, {settings, "--bogus-flag"}, "brivane: unknown flag --bogus-flag"},
             {app, {settings, "--web-host"}, "brivane: --web-host needs a value"},
             {app,
              {settings, "--launch-timeout=soon"},
              "brivane: --launch-timeout needs a whole number, not \"soon\""},
             {app, {settings, "127.0.0.1:1"}, "brivane: unexpected argument \"127.0.0.1:1\""},
             {standIn, {"--prot=9"}, "brv-stand-in: unknown flag --prot"},
             {standIn, {"--port", "70000"}, "brv-stand-in: --port needs a number from 0 to 65535"},
             {standIn,
              {"--fault=/x=teapot"},
              "brv-stand-in: --fault KIND is one of 401, 500, not-json, empty, slow, slow:SECONDS"},
             {pictures, {"--folder=x"}, "brv-make-pictures: unknown flag --folder"},
             {pictures, {}, "brv-make-pictures: the folder to draw into is missing"},
             {barcodes,
              {"products.json"},
              "brv-make-barcodes: the products file and the folder to draw into are both needed"},
             {barcodes, {"--size=2", "a", "b"}, "brv-make-barcodes: unknown flag --size"},
         }) {
        SCOPED_TRACE(test.error);
        ChildProcess child(test.program, test.arguments, environment);
        auto status = child.waitForExit(programSeconds);
        ASSERT_TRUE(status) << "the program did not end within " << programSeconds << " s";
        EXPECT_EQ(*status, 2);
        EXPECT_EQ(firstLine(child.errors()), test.error);
        EXPECT_NE(child.errors().find("Usage: "), std::string::npos);
        EXPECT_EQ(child.output(), "");
    }
}

TEST(ProgramFlagsTest, TheStandInListensOnThePortGivenAfterTheFlag) {
    HeldPort free(false);
    int port = free.port();
    free.release();
    ChildProcess child(STAND_IN_PROGRAM,
                       {"--port", std::to_string(port), "--settings", settingsFile(), "--sina-weibo-api-host",
                        "127.0.0.1:0", "--sina-weibo-upload-host=127.0.0.1:0", "--tencent-weibo-open-host",
                        "127.0.0.1:0", "--renren-api-host=127.0.0.1:0"},
                       environment);
    std::string line = "listening on http://127.0.0.1:" + std::to_string(port);
    ASSERT_TRUE(child.waitForOutput(line, programSeconds))
        << "waited for \"" << line << "\"; output: " << child.output() << child.errors();
    child.signal(SIGTERM);
    EXPECT_EQ(child.waitForExit(programSeconds), 0);
}

// The app run headless against a stand-in in this process, with its own data folders.
class AppRunTest : public ::testing::Test {
protected:
    void SetUp() override {
        standin::StandInOptions options;
        // Port 0 lets the server choose; start returns the port it took.
        options.port = 0;
        options.hashConstant = hashConstant;
        options.demoFolder = sourceFolder() + "/resources/demo";
        server = std::make_unique<standin::StandInServer>(options);
        port = server->start();
        // The process id in the folder's name keeps this folder apart from other runs.
        folder = fs::temp_directory_path() / ("brv-program-" + std::to_string(getpid()));
        fs::create_directories(folder);
    }
    void TearDown() override {
        server->stop();
        fs::remove_all(folder);
    }

    std::string writeScript(const std::string& steps) {
        auto path = folder / "steps.script";
        std::ofstream(path) << steps;
        return path.string();
    }
    std::vector<std::string> appArguments(const std::string& steps) {
        return {"--settings",
                settingsFile(),
                "--web-host",
                "127.0.0.1:" + std::to_string(port),
                "--hash-constant",
                hashConstant,
                "--headless",
                "--script",
                writeScript(steps),
                "--screenshot-folder",
                (folder / "shots").string(),
                "--data-dir",
                (folder / "data").string(),
                "--cache-dir",
                (folder / "cache").string()};
    }
    int requestsTo(const std::string& path) { return server->state().faults.requestsTo(path); }

    std::unique_ptr<standin::StandInServer> server;
    int port{0};
    fs::path folder;
};

constexpr const char* tokenPath = "/umbraco/api/MobileGeneralApi/Authorization";

TEST_F(AppRunTest, TheAppTalksToTheHostGivenAfterTheFlagAndEndsWith0) {
    ChildProcess child(BRIVANE_PROGRAM, appArguments("screenshot home.png\n"), environment);
    auto status = child.waitForExit(programSeconds);
    ASSERT_TRUE(status) << "the app did not end within " << programSeconds << " s";
    EXPECT_EQ(*status, 0) << child.errors();
    EXPECT_EQ(requestsTo(tokenPath), 2);
    EXPECT_TRUE(fs::exists(folder / "shots/home.png"));
}

// The program ends the moment its run does (optimised builds skip the teardown): what the app wrote just
// before, the defaults' mark of a first launch past the opening video, is in the data folder after it.
TEST_F(AppRunTest, WhatTheAppWroteBeforeItsEndIsKept) {
    ChildProcess child(BRIVANE_PROGRAM, appArguments("wait 5\n"), environment);
    auto status = child.waitForExit(programSeconds);
    ASSERT_TRUE(status) << "the app did not end within " << programSeconds << " s";
    EXPECT_EQ(*status, 0) << child.errors();
    std::ifstream file(folder / "data/defaults.json");
    std::string defaults((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
    EXPECT_NE(defaults.find("\"firstLaunch\":true"), std::string::npos) << defaults;
}

TEST_F(AppRunTest, DismissingTheExitingAlertOfAFailedStartEndsTheAppWith1) {
    // The token request fails with a server error. The script taps the alert's button with that
    // title, which must end the app with status 1 after a single token request.
    server->state().faults.add({tokenPath, standin::Fault::Kind::ServerError});
    ChildProcess child(BRIVANE_PROGRAM, appArguments("tap \"确认\"\n"), environment);
    auto status = child.waitForExit(programSeconds);
    ASSERT_TRUE(status) << "the app did not end within " << programSeconds << " s";
    EXPECT_EQ(*status, 1) << child.errors();
    EXPECT_EQ(requestsTo(tokenPath), 1);
}

TEST(RunScriptTest, ABusyPortSendsTheStandInAndTheAppToAFreeOne) {
    // A listening socket holds the port that BRV_WEB_HOST names, so run.sh finds it busy.
    HeldPort squatter(true);
    auto folder = fs::temp_directory_path() / ("brv-run-" + std::to_string(getpid()));
    fs::create_directories(folder);
    std::ofstream(folder / "steps.script") << "screenshot home.png\n";
    std::vector<std::string> environmentWithHost = environment;
    environmentWithHost.push_back("BRV_WEB_HOST=127.0.0.1:" + std::to_string(squatter.port()));
    ChildProcess run(sourceFolder() + "/scripts/run.sh",
                     {BRV_BINARY_DIR, "--headless", "--script", (folder / "steps.script").string(),
                      "--screenshot-folder", (folder / "shots").string(), "--data-dir",
                      (folder / "data").string(), "--cache-dir", (folder / "cache").string()},
                     environmentWithHost);
    auto status = run.waitForExit(programSeconds);
    // The folder is removed before any assertion can stop the test.
    fs::remove_all(folder);
    ASSERT_TRUE(status) << "run.sh did not end within " << programSeconds << " s";
    EXPECT_EQ(*status, 0) << run.errors();
    EXPECT_NE(run.errors().find("cannot listen on 127.0.0.1:" + std::to_string(squatter.port())),
              std::string::npos)
        << run.errors();
    EXPECT_NE(run.errors().find("the stand-in takes free ports instead"), std::string::npos);
    EXPECT_EQ(run.errors().find("no certificate could be read"), std::string::npos);
    // The app's token requests reached the stand-in on its new port.
    EXPECT_NE(run.errors().find("stand-in: GET /umbraco/api/MobileGeneralApi/Authorization 200"),
              std::string::npos);
}

} // namespace
