// Requests per second through JRTHttpEngine and through plain libcurl easy handles, against one
// loopback server, with the engine's GET settings on both sides.
#include "platform/core/Log.h"
#include "platform/core/MainLoop.h"
#include "server/engine/BRVDataWorld.h"

#include <benchmark/benchmark.h>
#include <curl/curl.h>
#include <httplib.h>
#include <thread>

namespace {

struct Loopback {
    Loopback() {
        server.Get("/look", [](const httplib::Request&, httplib::Response& response) {
            response.set_content(std::string(2048, 'a'), "application/json; charset=utf-8");
        });
        port = server.bind_to_any_port("127.0.0.1");
        thread = std::thread([this] { server.listen_after_bind(); });
        while (!server.is_running())
            std::this_thread::yield();
    }
    ~Loopback() {
        server.stop();
        thread.join();
    }
    std::string url() const { return "http://127.0.0.1:" + std::to_string(port) + "/look"; }

    httplib::Server server;
    std::thread thread;
    int port{0};
};

Loopback& loopback() {
    static Loopback instance;
    return instance;
}

// A failed request would count as a fast one; both sides count their failures and void the run.
struct Sink : core::Object {
    void finished(net::HttpRequestPtr request) {
        bytes += request->responseData().size();
        if (request->error() != net::HttpError::None || request->statusCode() != 200)
            ++failures;
    }
    size_t bytes{0};
    size_t failures{0};
};

double engineTime = 0;
double curlTime = 0;

void BM_Engine(benchmark::State& state) {
    auto& loop = core::MainLoop::main();
    loop.reset(core::MainLoop::ClockMode::Real);
    auto engine = BRVDataWorld::shareData()->httpEngineBRV();
    auto sink = std::make_shared<Sink>();
    auto action = JRTHttpEngine::Action::of<&Sink::finished>("finished:");
    core::Dictionary params{{"lookID", 12}, {"token", "abc"}};
    for (auto _ : state) {
        engine->startDefaultAsynchronousRequestGetParams(loopback().url(), &params, sink, action, action);
        loop.runUntil([&] { return engine->m_mutArray_request().empty(); }, 10);
    }
    if (sink->failures > 0)
        state.SkipWithError("some engine requests failed");
    state.SetItemsProcessed(state.iterations());
    benchmark::DoNotOptimize(sink->bytes);
}

size_t discard(char*, size_t size, size_t count, void* total) {
    *static_cast<size_t*>(total) += size * count;
    return size * count;
}

void BM_PlainCurl(benchmark::State& state) {
    std::string url = loopback().url() + "?lookID=12&token=abc";
    size_t total = 0;
    size_t failures = 0;
    for (auto _ : state) {
        CURL* handle = curl_easy_init();
        curl_slist* headers = curl_slist_append(nullptr, "User-Agent: iphone");
        headers = curl_slist_append(headers, "Expect:");
        curl_easy_setopt(handle, CURLOPT_URL, url.c_str());
        curl_easy_setopt(handle, CURLOPT_NOSIGNAL, 1L);
        curl_easy_setopt(handle, CURLOPT_HTTPHEADER, headers);
        curl_easy_setopt(handle, CURLOPT_TIMEOUT_MS, 15000L);
        curl_easy_setopt(handle, CURLOPT_FORBID_REUSE, 1L);
        curl_easy_setopt(handle, CURLOPT_FRESH_CONNECT, 1L);
        curl_easy_setopt(handle, CURLOPT_ACCEPT_ENCODING, "");
        curl_easy_setopt(handle, CURLOPT_WRITEFUNCTION, &discard);
        curl_easy_setopt(handle, CURLOPT_WRITEDATA, &total);
        long status = 0;
        if (curl_easy_perform(handle) != CURLE_OK ||
            curl_easy_getinfo(handle, CURLINFO_RESPONSE_CODE, &status) != CURLE_OK || status != 200)
            ++failures;
        curl_slist_free_all(headers);
        curl_easy_cleanup(handle);
    }
    if (failures > 0)
        state.SkipWithError("some plain requests failed");
    state.SetItemsProcessed(state.iterations());
    benchmark::DoNotOptimize(total);
}

} // namespace

BENCHMARK(BM_Engine)->UseRealTime()->MinTime(2);
BENCHMARK(BM_PlainCurl)->UseRealTime()->MinTime(2);

int main(int argc, char** argv) {
    curl_global_init(CURL_GLOBAL_DEFAULT);
    benchmark::Initialize(&argc, argv);
    loopback();
    core::Log::setSink([](std::string_view) {}); // the engine's diagnostic lines are formatted, not shown

    struct RateReporter : benchmark::ConsoleReporter {
        void ReportRuns(const std::vector<Run>& runs) override {
            ConsoleReporter::ReportRuns(runs);
            for (const auto& run : runs) {
                if (run.error_occurred)
                    continue;
                double perRequest = run.GetAdjustedRealTime();
                if (run.benchmark_name().starts_with("BM_Engine"))
                    engineTime = perRequest;
                else if (run.benchmark_name().starts_with("BM_PlainCurl"))
                    curlTime = perRequest;
            }
        }
    } reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    if (engineTime > 0 && curlTime > 0)
        std::printf("engine cost per request / plain libcurl: %.2fx (goal: at most 1.30x)\n",
                    engineTime / curlTime);
    benchmark::Shutdown();
    return 0;
}
