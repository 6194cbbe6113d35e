// Time from process start until the port answers, and the round trip of a small GET.
#include <benchmark/benchmark.h>
#include <httplib.h>
#include <spawn.h>
#include <sys/wait.h>

#include <string>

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

// What loading the libraries alone costs: an empty program linked against all of the program's
// libraries (0), or only those of serving HTTP over SQLite (1), started and waited for.
static void BM_LibraryFloor(benchmark::State& state) {
    std::string program = state.range(0) == 0 ? QUORVEL_LIBRARY_FLOOR : QUORVEL_CORE_LIBRARY_FLOOR;
    char* argv[] = {program.data(), nullptr};
    for (auto _ : state) {
        pid_t pid = 0;
        if (posix_spawn(&pid, program.c_str(), nullptr, nullptr, argv, environ) != 0) {
            state.SkipWithError("cannot start the floor program");
            break;
        }
        int status = 0;
        waitpid(pid, &status, 0);
    }
}
BENCHMARK(BM_LibraryFloor)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->Iterations(30)->UseRealTime();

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
