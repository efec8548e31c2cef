// Reading JSON objects into ordered values: one object of many keys (goal: as fast per key as a small
// reply), and a typical page reply of 20 looks.
#include "platform/core/Value.h"

#include <benchmark/benchmark.h>
#include <string>

namespace {

// Builds {"key0":0,"key1":1,...}. Every pair is followed by a comma, and the last comma is
// overwritten by the closing brace, so count 2 gives {"key0":0,"key1":1}. The benches only pass
// 10, 1000 or 80000.
std::string objectOfKeys(int count) {
    std::string text = "{";
    for (int i = 0; i < count; ++i)
        text += "\"key" + std::to_string(i) + "\":" + std::to_string(i) + ",";
    text.back() = '}';
    return text;
}

std::string pageOfLooks() {
    std::string looks;
    for (int i = 0; i < 20; ++i) {
        // Only the first look has no leading comma, and the looks differ only in their Id.
        looks += (i ? "," : "") + std::string(R"({"Id":)") + std::to_string(i) +
                 R"(,"Title":"春日妆容","Summary":"清透底妆与柔和眼影","ImageUrl":"/media/look.jpg",)"
                 R"("LikeCount":12,"IsLiked":false,"CreateDate":"2014-05-01T10:00:00","Steps":[]})";
    }
    return R"({"Status":1,"TotalCount":200,"Looks":[)" + looks + "]}";
}

void readObjectOfKeys(benchmark::State& state) {
    auto text = objectOfKeys(static_cast<int>(state.range(0)));
    for (auto _ : state) {
        auto value = core::Value::fromJSON(text);
        benchmark::DoNotOptimize(value);
    }
    // Counting keys rather than objects makes the rate comparable across 10, 1000 and 80000 keys,
    // which is what the goal compares.
    state.SetItemsProcessed(state.iterations() * state.range(0));
    state.SetLabel("goal: as many keys a second as at 10 keys");
}

void readPageOfLooks(benchmark::State& state) {
    auto text = pageOfLooks();
    for (auto _ : state) {
        auto value = core::Value::fromJSON(text);
        benchmark::DoNotOptimize(value);
    }
    state.SetBytesProcessed(state.iterations() * static_cast<int64_t>(text.size()));
    state.SetLabel("no goal: a typical reply");
}

void lookUpEveryKey(benchmark::State& state) {
    // Parsed once, outside the timed loop, so only the lookups by each of the object's own keys
    // are measured; the dereference takes the parse to have succeeded.
    auto value = *core::Value::fromJSON(objectOfKeys(static_cast<int>(state.range(0))));
    std::vector<std::string> keys = value.dictionary()->keys();
    for (auto _ : state) {
        for (auto& key : keys)
            benchmark::DoNotOptimize(value[key]);
    }
    state.SetItemsProcessed(state.iterations() * state.range(0));
    state.SetLabel("goal: as many keys a second as at 10 keys");
}

} // namespace

BENCHMARK(readObjectOfKeys)->Arg(10)->Arg(1000)->Arg(80000)->Unit(benchmark::kMicrosecond);
BENCHMARK(readPageOfLooks)->Unit(benchmark::kMicrosecond);
BENCHMARK(lookUpEveryKey)->Arg(10)->Arg(80000)->Unit(benchmark::kMicrosecond);

BENCHMARK_MAIN();
