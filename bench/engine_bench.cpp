// The request engine (JRTHttpEngine over HttpRequest and the libcurl transport) against plain libcurl, like
// for like: the same GET with the engine's settings and headers, a fresh connection each time, the reply's
// status, header lines and body kept in memory.
//
// The loopback server runs in a process of its own. Where the machine has the cores, the client and the
// server each run on a core of their own, the same for both sides: the calling thread shares its core with
// the engine's transfer worker, so that the engine's hand-overs between its two threads are counted, not
// the time a virtual machine takes to wake a halted processor for them.
// - Wall time: each request timed alone, the two sides in turn request by request (which goes first
//   alternates), so that a change of load falls on both; the ratio of the two medians, which a few requests
//   slowed by other work on the machine do not move, and the middle half of each side's times.
// - Instructions: the same requests counted by callgrind, which gives the same count whatever else the
//   machine runs; only the client's threads are counted. Skipped when valgrind is not installed.
// Goal: the engine costs at most 1.3 times plain libcurl.
#include "bench/BenchSupport.h"
#include "platform/core/Log.h"
#include "platform/core/MainLoop.h"
#include "platform/net/CurlTransport.h"
#include "server/engine/BRVDataWorld.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <curl/curl.h>
#include <filesystem>
#include <fstream>
#include <functional>
#include <httplib.h>
#include <optional>
#include <pthread.h>
#include <sched.h>
#include <signal.h>
#include <string>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>
#include <vector>

// Counted runs need callgrind's requests; without its header (valgrind not installed) nothing is counted.
#if __has_include(<valgrind/callgrind.h>)
#include <valgrind/callgrind.h>
#define BRV_COUNTS_INSTRUCTIONS 1
#else
#define CALLGRIND_ZERO_STATS
#define CALLGRIND_DUMP_STATS
#define BRV_COUNTS_INSTRUCTIONS 0
#endif

namespace {

constexpr double goal = 1.3;
constexpr int pairs = 4000;
constexpr int countedRequests = 200;
constexpr int warmUpRequests = 30;

// The cores of the client (the calling thread and the engine's worker) and of the server: the two least busy.
struct Cores {
    std::optional<int> client;
    std::optional<int> server;
};

Cores chooseCores() {
    auto cores = bench::quietestCores();
    if (cores.size() < 2)
        return {};
    return {cores[0], cores[1]};
}

// Later threads of the calling thread start on the same core.
void pinCallingThread(std::optional<int> core) {
    if (!core)
        return;
    cpu_set_t set;
    CPU_ZERO(&set);
    CPU_SET(*core, &set);
    pthread_setaffinity_np(pthread_self(), sizeof set, &set);
}

// The loopback server, in a child process that ends with its parent.
class ServerProcess {
public:
    explicit ServerProcess(std::optional<int> core) {
        int channel[2];
        if (pipe(channel) != 0)
            return;
        m_pid = fork();
        if (m_pid == 0) {
            close(channel[0]);
            serve(core, channel[1]);
        }
        close(channel[1]);
        if (m_pid < 0 || read(channel[0], &m_port, sizeof m_port) != sizeof m_port)
            m_port = 0;
        close(channel[0]);
    }
    ~ServerProcess() { bench::stop(m_pid); }
    ServerProcess(const ServerProcess&) = delete;
    ServerProcess& operator=(const ServerProcess&) = delete;

    int port() const { return m_port; }

private:
    [[noreturn]] static void serve(std::optional<int> core, int channel) {
        prctl(PR_SET_PDEATHSIG, SIGTERM);
        pinCallingThread(core);
        httplib::Server server;
        server.Get("/look", [](const httplib::Request&, httplib::Response& response) {
            response.set_content(std::string(2048, 'a'), "application/json; charset=utf-8");
        });
        int port = server.bind_to_any_port("127.0.0.1");
        if (write(channel, &port, sizeof port) != sizeof port)
            _exit(1);
        close(channel);
        server.listen_after_bind();
        _exit(0);
    }

    pid_t m_pid{-1};
    int m_port{0};
};

// A failed request would count as a fast one: both sides count their failures, which void the run.
struct Sink : core::Object {
    void finished(net::HttpRequestPtr request) {
        if (request->error() != net::HttpError::None || request->statusCode() != 200 ||
            request->responseData().size() != 2048)
            ++failures;
    }
    size_t failures{0};
};

class EngineSide {
public:
    explicit EngineSide(std::string url) : m_url(std::move(url)) {}

    void request() {
        m_engine->startDefaultAsynchronousRequestGetParams(m_url, &m_params, m_sink, m_action, m_action);
        core::MainLoop::main().runUntil([this] { return m_engine->m_mutArray_request().empty(); }, 10);
    }
    size_t failures() const { return m_sink->failures + m_engine->m_mutArray_request().size(); }

private:
    std::string m_url;
    std::shared_ptr<JRTHttpEngine> m_engine{BRVDataWorld::shareData()->httpEngineBRV()};
    std::shared_ptr<Sink> m_sink{std::make_shared<Sink>()};
    JRTHttpEngine::Action m_action{JRTHttpEngine::Action::of<&Sink::finished>("finished:")};
    core::Dictionary m_params{{"lookID", 12}, {"token", "abc"}};
};

size_t keep(char* data, size_t size, size_t count, void* text) {
    static_cast<std::string*>(text)->append(data, size * count);
    return size * count;
}

// What a person writes with libcurl for the engine's request.
class PlainSide {
public:
    explicit PlainSide(const std::string& url) : m_url(url + "?lookID=12&token=abc") {}

    void request() {
        std::string headerLines;
        std::string body;
        CURL* handle = curl_easy_init();
        curl_slist* headers =
            curl_slist_append(nullptr, (std::string("User-Agent: ") + BRVDataWorld::userAgent).c_str());
        headers = curl_slist_append(headers, "Expect:");
        curl_easy_setopt(handle, CURLOPT_URL, m_url.c_str());
        curl_easy_setopt(handle, CURLOPT_NOSIGNAL, 1L);
        curl_easy_setopt(handle, CURLOPT_PROTOCOLS_STR, "http,https");
        curl_easy_setopt(handle, CURLOPT_REDIR_PROTOCOLS_STR, "http,https");
        curl_easy_setopt(handle, CURLOPT_HTTPHEADER, headers);
        curl_easy_setopt(handle, CURLOPT_HTTPGET, 1L);
        curl_easy_setopt(handle, CURLOPT_TIMEOUT_MS, 15000L);
        curl_easy_setopt(handle, CURLOPT_FORBID_REUSE, 1L);
        curl_easy_setopt(handle, CURLOPT_FRESH_CONNECT, 1L);
        curl_easy_setopt(handle, CURLOPT_ACCEPT_ENCODING, "");
        curl_easy_setopt(handle, CURLOPT_WRITEFUNCTION, &keep);
        curl_easy_setopt(handle, CURLOPT_WRITEDATA, &body);
        curl_easy_setopt(handle, CURLOPT_HEADERFUNCTION, &keep);
        curl_easy_setopt(handle, CURLOPT_HEADERDATA, &headerLines);
        long status = 0;
        if (curl_easy_perform(handle) != CURLE_OK ||
            curl_easy_getinfo(handle, CURLINFO_RESPONSE_CODE, &status) != CURLE_OK || status != 200 ||
            body.size() != 2048)
            ++m_failures;
        curl_slist_free_all(headers);
        curl_easy_cleanup(handle);
    }
    size_t failures() const { return m_failures; }

private:
    std::string m_url;
    size_t m_failures{0};
};

struct Sides {
    Sides(const std::string& url, const Cores& cores) : engine(url), plain(url) {
        // The transport's worker thread starts on the core of the thread that makes it.
        pinCallingThread(cores.client);
        net::HttpRequest::setTransport(std::make_shared<net::CurlTransport>());
        for (int request = 0; request < warmUpRequests; ++request) {
            engine.request();
            plain.request();
        }
    }
    ~Sides() { net::HttpRequest::endTransfers(); }
    Sides(const Sides&) = delete;
    Sides& operator=(const Sides&) = delete;

    bool failed() const { return engine.failures() + plain.failures() > 0; }

    EngineSide engine;
    PlainSide plain;
};

double secondsFor(const std::function<void()>& request, int count) {
    auto start = std::chrono::steady_clock::now();
    for (int index = 0; index < count; ++index)
        request();
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

// The value at the share of the sorted values (0: least, 0.5: median, 1: most).
double quantile(std::vector<double> values, double share) {
    std::sort(values.begin(), values.end());
    return values[static_cast<size_t>(share * static_cast<double>(values.size() - 1) + 0.5)];
}

// "median (middle half: first quartile to third quartile)", each number in the format.
std::string spread(const std::vector<double>& values, double unit, const char* format) {
    auto number = [&](double share) {
        char text[32];
        std::snprintf(text, sizeof text, format, quantile(values, share) * unit);
        return std::string(text);
    };
    return number(0.5) + " (middle half " + number(0.25) + " to " + number(0.75) + ")";
}

// Wall time holds only on a quiet machine: the load says whether it was.
std::string loadAverage() {
    std::ifstream file("/proc/loadavg");
    std::string lastMinute;
    file >> lastMinute;
    return lastMinute.empty() ? "unknown" : lastMinute;
}

int measureWallTime(int port, const Cores& cores) {
    Sides sides("http://127.0.0.1:" + std::to_string(port) + "/look", cores);
    std::vector<double> engineTimes;
    std::vector<double> plainTimes;
    for (int pair = 0; pair < pairs; ++pair) {
        auto timeEngine = [&] { engineTimes.push_back(secondsFor([&] { sides.engine.request(); }, 1)); };
        auto timePlain = [&] { plainTimes.push_back(secondsFor([&] { sides.plain.request(); }, 1)); };
        if (pair % 2 == 0) {
            timeEngine();
            timePlain();
        } else {
            timePlain();
            timeEngine();
        }
    }
    if (sides.failed()) {
        std::printf("engine bench: some requests failed; no figure\n");
        return 1;
    }
    std::printf("wall time per request, %d of each side in turn (load average %s on %u cores):\n", pairs,
                loadAverage().c_str(), std::thread::hardware_concurrency());
    std::printf("  engine         %s\n", spread(engineTimes, 1e6, "%.1f us").c_str());
    std::printf("  plain libcurl  %s\n", spread(plainTimes, 1e6, "%.1f us").c_str());
    std::printf("engine / plain libcurl, wall time (median over median): %.2fx (goal: at most %.2fx)\n",
                quantile(engineTimes, 0.5) / quantile(plainTimes, 0.5), goal);
    return 0;
}

// Under callgrind: the instructions of each side's requests, each side in a profile dump of its own.
int countInstructions(int port) {
    Sides sides("http://127.0.0.1:" + std::to_string(port) + "/look", {});
    for (auto side : {std::function<void()>([&] { sides.engine.request(); }),
                      std::function<void()>([&] { sides.plain.request(); })}) {
        CALLGRIND_ZERO_STATS;
        for (int request = 0; request < countedRequests; ++request)
            side();
        CALLGRIND_DUMP_STATS;
    }
    return sides.failed() ? 1 : 0;
}

// The "totals:" line of a callgrind profile.
std::optional<double> totalOf(const std::filesystem::path& profile) {
    std::ifstream file(profile);
    std::string line;
    while (std::getline(file, line)) {
        if (line.starts_with("totals:"))
            return std::stod(line.substr(7));
    }
    return std::nullopt;
}

// Runs this program under callgrind against the same server and reads the two dumps.
int measureInstructions(int port) {
    auto valgrind = bench::findProgram("valgrind");
    if (valgrind.empty() || !BRV_COUNTS_INSTRUCTIONS) {
        std::printf("engine / plain libcurl, instructions: not measured (valgrind is not installed)\n");
        return 0;
    }
    bench::ScratchFolder folder("engine-bench");
    std::string self = std::filesystem::read_symlink("/proc/self/exe").string();
    pid_t pid = bench::spawn(valgrind,
                             {"--tool=callgrind", "--quiet",
                              "--callgrind-out-file=" + (folder.path() / "profile").string(), self,
                              "--instructions", "--port=" + std::to_string(port)},
                             -1);
    int status = -1;
    if (pid > 0)
        waitpid(pid, &status, 0);
    auto engine = totalOf(folder.path() / "profile.1");
    auto plain = totalOf(folder.path() / "profile.2");
    if (status != 0 || !engine || !plain || *plain <= 0) {
        std::printf("engine bench: the counted run failed; no figure\n");
        return 1;
    }
    std::printf("instructions per request, counted by callgrind over %d requests each:\n", countedRequests);
    std::printf("  engine         %.0f\n", *engine / countedRequests);
    std::printf("  plain libcurl  %.0f\n", *plain / countedRequests);
    std::printf("engine / plain libcurl, instructions: %.2fx (goal: at most %.2fx)\n", *engine / *plain,
                goal);
    return 0;
}

} // namespace

int main(int argc, char** argv) {
    std::optional<int> port;
    bool counting = false;
    for (int index = 1; index < argc; ++index) {
        std::string_view argument(argv[index]);
        if (argument == "--instructions")
            counting = true;
        else if (argument.starts_with("--port="))
            port = std::atoi(argv[index] + 7);
    }
    curl_global_init(CURL_GLOBAL_DEFAULT);
    core::Log::setSink([](std::string_view) {}); // the engine's diagnostic lines are formatted, not shown
    core::MainLoop::main().reset(core::MainLoop::ClockMode::Real);
    if (counting)
        return port ? countInstructions(*port) : 1;

    Cores cores = chooseCores();
    ServerProcess server(cores.server);
    if (server.port() == 0) {
        std::printf("engine bench: the loopback server did not start\n");
        return 1;
    }
    if (cores.client)
        std::printf("cores: client (calling thread and engine worker) %d, server %d\n", *cores.client,
                    *cores.server);
    int failed = measureWallTime(server.port(), cores);
    failed |= measureInstructions(server.port());
    return failed;
}
