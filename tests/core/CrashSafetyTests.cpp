#include "platform/core/FileSecureStore.h"
#include "platform/core/UserDefaults.h"

#include <csignal>
#include <cstdlib>
#include <gtest/gtest.h>
#include <poll.h>
#include <random>
#include <sys/wait.h>
#include <unistd.h>

namespace {

namespace fs = std::filesystem;

constexpr int kills = 200;
constexpr int writesPerChild = 2000;
// Large enough that a kill often lands inside a write.
constexpr size_t payloadBytes = 64 * 1024;

// The contents of state n: the same in both stores, and different for every n.
std::string payload(int64_t n) {
    std::string text = "state " + std::to_string(n) + ":";
    text.resize(payloadBytes, static_cast<char>('a' + n % 26));
    return text;
}

// The state a store's text holds: 0 when there is none yet, -1 when the text is no whole state.
int64_t stateOf(const std::optional<std::string>& text) {
    if (!text)
        return 0;
    auto state = std::atoll(text->c_str() + std::min<size_t>(6, text->size()));
    return *text == payload(state) ? state : -1;
}

struct States {
    int64_t keyValue{0};
    int64_t secure{0};
};

class CrashSafetyTest : public ::testing::Test {
protected:
    void SetUp() override {
        folder = fs::temp_directory_path() / ("brv-crash-" + std::to_string(getpid()));
        fs::remove_all(folder);
        fs::create_directories(folder);
    }
    void TearDown() override {
        core::UserDefaults::standard().reset();
        fs::remove_all(folder);
    }

    fs::path defaultsFile() const { return folder / "defaults.json"; }
    fs::path secureFolder() const { return folder / "secure"; }

    // Both stores as the app opens them.
    States open() const {
        auto& defaults = core::UserDefaults::standard();
        defaults.open(defaultsFile());
        const auto& text = defaults.object("state");
        core::FileSecureStore secure(secureFolder());
        return {stateOf(text.isText() ? std::optional(*text.text()) : std::nullopt),
                stateOf(secure.item("state"))};
    }

    // Files in the folders that are not the stores' own.
    std::vector<std::string> strayFiles() const {
        std::vector<std::string> stray;
        for (auto& entry : fs::recursive_directory_iterator(folder)) {
            auto name = entry.path().filename().string();
            bool own = entry.path() == defaultsFile() || entry.path() == secureFolder() ||
                       (entry.path().parent_path() == secureFolder() && name.starts_with("item-"));
            if (!own)
                stray.push_back(entry.path().string());
        }
        return stray;
    }

    // In a child: from the state the stores hold, writes the next states one after the other, telling the
    // pipe "n" before it begins state n. It never returns.
    [[noreturn]] void writeStatesForever(int pipe) const {
        auto next = open().keyValue + 1;
        auto& defaults = core::UserDefaults::standard();
        core::FileSecureStore secure(secureFolder());
        for (int i = 0; i < writesPerChild; ++i, ++next) {
            auto announcement = std::to_string(next) + "\n";
            if (::write(pipe, announcement.data(), announcement.size()) < 0)
                _exit(1);
            defaults.set("state", payload(next));
            secure.setItem("state", payload(next));
        }
        _exit(0);
    }

    fs::path folder;
};

// The first and the last state a child announced, from what the pipe holds.
std::pair<int64_t, int64_t> announced(int pipe) {
    std::string text;
    char buffer[4096];
    for (ssize_t count; (count = ::read(pipe, buffer, sizeof buffer)) > 0;)
        text.append(buffer, static_cast<size_t>(count));
    auto end = text.find_last_of('\n');
    if (end == std::string::npos)
        return {-1, -1};
    auto start = text.find_last_of('\n', end - 1);
    return {std::atoll(text.c_str()),
            std::atoll(text.c_str() + (start == std::string::npos ? 0 : start + 1))};
}

TEST_F(CrashSafetyTest, StoresKilledWhileWritingOpenInTheStateBeforeOrAfter) {
    std::mt19937 random(20240611);
    std::uniform_int_distribution<int> killDelayMicroseconds(0, 20000);
    States held;
    for (int kill = 0; kill < kills; ++kill) {
        SCOPED_TRACE("kill " + std::to_string(kill + 1));
        int ends[2];
        ASSERT_EQ(::pipe(ends), 0);
        pid_t child = ::fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            ::close(ends[0]);
            writeStatesForever(ends[1]);
        }
        ::close(ends[1]);
        // Waits for the first announcement (at most 10 s), then a random moment.
        pollfd announcement{ends[0], POLLIN, 0};
        ASSERT_EQ(::poll(&announcement, 1, 10000), 1) << "the child announced no write within 10 s";
        ::poll(nullptr, 0, killDelayMicroseconds(random) / 1000);
        ::kill(child, SIGKILL);
        int status = 0;
        ASSERT_EQ(::waitpid(child, &status, 0), child);
        ASSERT_TRUE(WIFSIGNALED(status)) << "the child ended before the kill: status " << status;
        auto [first, begun] = announced(ends[0]);
        ::close(ends[0]);

        // Each store holds the state the child was writing, or the one before: the child's previous state,
        // or for its first state what the store held before the child.
        auto states = open();
        for (auto [found, before] :
             {std::pair{states.keyValue, held.keyValue}, {states.secure, held.secure}}) {
            auto previous = begun > first ? begun - 1 : before;
            EXPECT_TRUE(found == begun || found == previous)
                << "began " << first << " to " << begun << ", found " << found << ", held " << before;
        }
        EXPECT_EQ(strayFiles(), std::vector<std::string>{});
        held = states;
        if (HasFailure())
            break;
    }
}

} // namespace
