// Time from process start until the port answers, and the round trip of a small GET.
#include <benchmark/benchmark.h>
#include <httplib.h>

#include "support/test_server.h"

using quorvel::testing::TestServer;

static void BM_StartUntilPortAnswers(benchmark::State& state) {
    for (auto _ : state) {
        TestServer server;  // returns once the program reports its port answering
        state.PauseTiming();
        server.stop();
        state.ResumeTiming();
    }
}
BENCHMARK(BM_StartUntilPortAnswers)->Unit(benchmark::kMillisecond)->Iterations(10)->UseRealTime();

static void BM_SmallGetRoundTrip(benchmark::State& state) {
    TestServer server;
    httplib::Client client("127.0.0.1", server.port());
    client.set_keep_alive(true);
    const char* path = state.range(0) == 0 ? "/api/businesses" : "/api/app-settings";
    for (auto _ : state) {
        auto res = client.Get(path);
        if (!res || res->status != 200) state.SkipWithError("request failed");
    }
}
BENCHMARK(BM_SmallGetRoundTrip)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond)->UseRealTime();

BENCHMARK_MAIN();
