/*
 * Tests the Secret Service secure store on a private bus, with the keyring daemon started in a
 * scratch home so no real keyring is touched. Each test gets its own bus, points the process's
 * session bus at it, and collects log lines to check that no secret is logged. With no service on
 * the bus, opening falls back to the file store. With one, the file items move into the keyring
 * and are kept apart by data folder. Tests are skipped where the bus daemon or the keyring daemon
 * is missing.
 */
#include "platform/core/FileSecureStore.h"
#include "platform/core/Log.h"
#include "platform/services/securestore/SecretServiceStore.h"
#include "tests/support/PrivateBus.h"
#include "tests/support/ScratchFolder.h"

#include <chrono>
#include <csignal>
#include <cstdlib>
#include <gio/gio.h>
#include <gtest/gtest.h>
#include <libsecret/secret.h>
#include <optional>
#include <spawn.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

namespace {

using services::SecretServiceStore;
using testing_support::PrivateBus;
using testing_support::ScratchFolder;

// Written to the daemon's standard input, which --unlock reads to create and unlock the login
// keyring.
constexpr const char* keyringPassword = "test password";

// Whether a program of the name is on the PATH.
bool onPath(const std::string& program) {
    // Relies on the shell's command -v, which exits with zero only when the program is found.
    return std::system(("command -v " + program + " >/dev/null 2>&1").c_str()) == 0;
}

// Whether the name has an owner on the bus, asked for up to ten seconds.
bool waitForOwner(const std::string& address, const char* name) {
    // Opens a separate connection as a bus client, so the check does not depend on the session bus
    // the process is using.
    GDBusConnection* connection = g_dbus_connection_new_for_address_sync(
        address.c_str(),
        static_cast<GDBusConnectionFlags>(G_DBUS_CONNECTION_FLAGS_AUTHENTICATION_CLIENT |
                                          G_DBUS_CONNECTION_FLAGS_MESSAGE_BUS_CONNECTION),
        nullptr, nullptr, nullptr);
    if (!connection)
        return false;
    bool owned = false;
    auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    // The daemon takes its name some time after it is spawned. The check is therefore repeated
    // every 50 ms until the name is owned or ten seconds pass, and a failed call counts as not yet
    // owned.
    while (!owned && std::chrono::steady_clock::now() < deadline) {
        GVariant* reply =
            g_dbus_connection_call_sync(connection, "org.freedesktop.DBus", "/org/freedesktop/DBus",
                                        "org.freedesktop.DBus", "NameHasOwner", g_variant_new("(s)", name),
                                        G_VARIANT_TYPE("(b)"), G_DBUS_CALL_FLAGS_NONE, -1, nullptr, nullptr);
        if (reply) {
            gboolean has = FALSE;
            g_variant_get(reply, "(b)", &has);
            g_variant_unref(reply);
            owned = has;
        }
        if (!owned)
            std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
    // Closed and released on every path once the connection was made.
    g_dbus_connection_close_sync(connection, nullptr, nullptr);
    g_object_unref(connection);
    return owned;
}

// The desktop keyring's daemon serving the Secret Service on the bus, its login keyring made in the home
// folder and unlocked with the test password; ended with the object.
class KeyringDaemon {
public:
    KeyringDaemon(const std::string& busAddress, const ScratchFolder& home) {
        // The runtime folder is made private because the XDG base directory rules expect a runtime
        // directory with mode 0700.
        std::filesystem::create_directories(home / "run");
        ::chmod((home / "run").c_str(), 0700);
        // Only these variables reach the daemon. It therefore keeps its keyrings, config and
        // sockets inside the scratch home and talks only to the private bus.
        std::vector<std::string> settings{
            "DBUS_SESSION_BUS_ADDRESS=" + busAddress,     "HOME=" + home.string(),
            "XDG_DATA_HOME=" + (home / "data").string(),  "XDG_CONFIG_HOME=" + (home / "config").string(),
            "XDG_RUNTIME_DIR=" + (home / "run").string(), "PATH=/usr/bin:/bin"};
        std::vector<char*> environment;
        for (auto& setting : settings)
            environment.push_back(setting.data());
        environment.push_back(nullptr);
        int input[2];
        // Without the pipe no daemon is started, and started() reports false.
        if (::pipe(input) != 0)
            return;
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        // The read end becomes the child's standard input. The child closes its copy of the write
        // end, so it sees end of input once the parent closes its own.
        posix_spawn_file_actions_adddup2(&actions, input[0], STDIN_FILENO);
        posix_spawn_file_actions_addclose(&actions, input[1]);
        char program[] = "gnome-keyring-daemon";
        char foreground[] = "--foreground";
        char unlock[] = "--unlock";
        char components[] = "--components=secrets";
        char* arguments[] = {program, foreground, unlock, components, nullptr};
        // A failed spawn leaves the pid at zero, which both started() and the destructor check.
        if (posix_spawnp(&m_pid, program, &actions, nullptr, arguments, environment.data()) != 0)
            m_pid = 0;
        posix_spawn_file_actions_destroy(&actions);
        ::close(input[0]);
        std::string password = keyringPassword;
        // The password is written once and the write end closed, which ends the daemon's input; a
        // short write makes started() false.
        m_written =
            ::write(input[1], password.data(), password.size()) == static_cast<ssize_t>(password.size());
        ::close(input[1]);
    }
    ~KeyringDaemon() {
        // Stops the daemon and reaps it so no process outlives the test.
        if (m_pid > 0) {
            ::kill(m_pid, SIGTERM);
            ::waitpid(m_pid, nullptr, 0);
        }
    }
    // True only when the daemon was spawned and received the whole password.
    bool started() const { return m_pid > 0 && m_written; }

private:
    pid_t m_pid{0};
    bool m_written{false};
};

// Points the process's session bus at the address while the object lives.
class SessionBusAddress {
public:
    explicit SessionBusAddress(const std::string& address) {
        // Remembers any address already set, so the destructor can restore it or unset the
        // variable if there was none.
        if (const char* old = std::getenv("DBUS_SESSION_BUS_ADDRESS"))
            m_old = old;
        ::setenv("DBUS_SESSION_BUS_ADDRESS", address.c_str(), 1);
    }
    ~SessionBusAddress() {
        // libsecret keeps its connection to the service for the process: let it go with the bus.
        secret_service_disconnect();
        if (m_old)
            ::setenv("DBUS_SESSION_BUS_ADDRESS", m_old->c_str(), 1);
        else
            ::unsetenv("DBUS_SESSION_BUS_ADDRESS");
    }

private:
    std::optional<std::string> m_old;
};

class SecretServiceStoreTest : public testing::Test {
protected:
    // GTEST_SKIP in SetUp skips the test body; the fixture's members have already been built by
    // then.
    void SetUp() override {
        if (bus.address().empty() || !onPath("gnome-keyring-daemon"))
            GTEST_SKIP() << "no dbus-daemon or gnome-keyring-daemon";
        core::Log::setSink([this](std::string_view line) { logged += std::string(line) + "\n"; });
    }
    void TearDown() override { core::Log::setSink({}); }

    // Declared before session because members are built in declaration order, so the bus exists
    // when its address is taken. They are destroyed in reverse, so the session address is restored
    // and libsecret disconnected while the bus is still up.
    PrivateBus bus;
    SessionBusAddress session{bus.address()};
    ScratchFolder home{"brv-keyring"};
    ScratchFolder data{"brv-data"};
    std::string logged;
};

TEST_F(SecretServiceStoreTest, WithoutAKeyringTheItemsStayInTheirFiles) {
    core::FileSecureStore({data / "secure"}).setItem("memberToken", "token-7f3a");
    // No keyring daemon runs in this test, so the Secret Service store cannot open, and
    // openSecureStore returns the file store with the file's item intact.
    EXPECT_FALSE(SecretServiceStore::open(data)) << "nobody serves the Secret Service on the bus";
    auto store = services::openSecureStore(data);
    ASSERT_TRUE(std::dynamic_pointer_cast<core::FileSecureStore>(store));
    EXPECT_EQ(store->item("memberToken"), "token-7f3a");
    EXPECT_EQ(logged.find("token-7f3a"), std::string::npos);
}

TEST_F(SecretServiceStoreTest, AKeyringTakesInTheFilesItemsAndKeepsThemApartByDataFolder) {
    KeyringDaemon keyring(bus.address(), home);
    ASSERT_TRUE(keyring.started());
    ASSERT_TRUE(waitForOwner(bus.address(), "org.freedesktop.secrets"));

    // The length is given because the literal contains a zero byte, which would otherwise end the
    // string early.
    const std::string binary("\x01\x00\xff secret", 10);
    core::FileSecureStore files(data / "secure");
    ASSERT_TRUE(files.setItem("memberToken", "token-7f3a"));
    ASSERT_TRUE(files.setItem("SinaWeiboAuthData", R"({"AccessTokenKey":"weibo-9c1e"})"));
    ASSERT_TRUE(files.setItem("binary", binary));

    auto store = services::openSecureStore(data);
    ASSERT_TRUE(std::dynamic_pointer_cast<SecretServiceStore>(store)) << logged;
    EXPECT_EQ(store->item("memberToken"), "token-7f3a");
    EXPECT_EQ(store->item("SinaWeiboAuthData"), R"({"AccessTokenKey":"weibo-9c1e"})");
    EXPECT_EQ(store->item("binary"), binary);
    // Opening the keyring store empties the file store.
    EXPECT_TRUE(files.itemNames().empty()) << "the files are moved into the keyring";

    ASSERT_TRUE(store->setItem("memberToken", "token-8b2d"));
    store->removeItem("binary");
    // Removing a name that was never stored is allowed.
    store->removeItem("never stored");
    EXPECT_FALSE(store->item("binary"));
    EXPECT_TRUE(files.itemNames().empty()) << "nothing is written to a file beside the keyring";

    auto again = SecretServiceStore::open(data);
    ASSERT_TRUE(again);
    EXPECT_EQ(again->item("memberToken"), "token-8b2d");
    ScratchFolder otherData{"brv-data"};
    // A store opened on a fresh data folder does not see this folder's item.
    EXPECT_FALSE(SecretServiceStore::open(otherData)->item("memberToken")) << "another data folder";
    // A name with an embedded zero byte is refused; the explicit length keeps that byte in the
    // string.
    EXPECT_FALSE(again->setItem(std::string("bad\0name", 8), "x"));

    // Neither the stored values nor the item name may appear in the log.
    for (auto const* secret : {"token-7f3a", "token-8b2d", "weibo-9c1e", "memberToken"})
        EXPECT_EQ(logged.find(secret), std::string::npos) << secret;
}

} // namespace
