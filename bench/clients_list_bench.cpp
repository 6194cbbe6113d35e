// The client list with 1,000 clients through the real server: one request alone, and requests
// per second from a few kept-alive connections at once.
#include <benchmark/benchmark.h>
#include <httplib.h>

#include <atomic>
#include <chrono>
#include <memory>
#include <thread>
#include <vector>

#include "support/test_server.h"

using quorvel::testing::TestServer;
using json = nlohmann::json;

namespace {

constexpr int kClients = 1000;

// Every client carries the custom fields and contracts that the list reads with it: a fiscal
// code and a trade register number, and one to three contracts, some ended, some running.
class SeededServer {
public:
    SeededServer() {
        httplib::Client http("127.0.0.1", server_.port());
        http.set_keep_alive(true);
        for (int i = 0; i < kClients; ++i) {
            const std::string n = std::to_string(i);
            json client = {{"name", (i % 3 == 0 ? "client " : "Client ") + n + " SRL"},
                           {"address", "Str. Memorandumului nr. " + n + ", Cluj-Napoca"},
                           {"country", "România"},
                           {"county", "Cluj"},
                           {"city", "Cluj-Napoca"},
                           {"contact_person", "Ana Pop"},
                           {"email", "contact" + n + "@client.ro"},
                           {"phone", "+40 264 000 " + n},
                           {"hourly_rate", 45.5 + i % 40},
                           {"currency", i % 2 ? "EUR" : "RON"},
                           {"notes", "Factură lunară, plată prin transfer.\nContact: \"Ana\""},
                           {"custom_fields", {{"CUI", "RO" + std::to_string(10000000 + i)},
                                              {"reg_number", "J12/" + n + "/2020"}}}};
            auto made = http.Post("/api/clients", client.dump(), "application/json");
            if (!made || made->status != 200) throw std::runtime_error("client not created");
            const std::string id = std::to_string(json::parse(made->body)["id"].get<int64_t>());
            for (int c = 0; c <= i % 3; ++c) {
                json contract = {{"name", "Contract " + std::to_string(c)},
                                 {"start_date", "202" + std::to_string(c + 2) + "-01-01"},
                                 {"hourly_rate", 50.0 + c},
                                 {"currency", "EUR"},
                                 {"payment_due_days", 30},
                                 {"status", i % 5 == 0 ? "INACTIVE" : "ACTIVE"}};
                if (c == 0 && i % 3 != 0) contract["end_date"] = "2023-12-31";
                auto signed_ = http.Post("/api/clients/" + id + "/contracts", contract.dump(), "application/json");
                if (!signed_ || signed_->status != 200) throw std::runtime_error("contract not created");
            }
        }
    }
    int port() const { return server_.port(); }

private:
    TestServer server_;
};

SeededServer& seeded() {
    static SeededServer server;
    return server;
}

// One GET of the list. The answer goes into a buffer kept across requests: httplib's own body
// string grows from empty each time, and that copying and page faulting on the client's side
// would otherwise weigh on the figure as much as the server's work.
bool get_list(httplib::Client& http, std::string& body) {
    body.clear();
    auto res = http.Get("/api/clients", [&body](const char* data, size_t size) {
        body.append(data, size);
        return true;
    });
    return res && res->status == 200 && body.size() > 100000;
}

void BM_ClientList1000Alone(benchmark::State& state) {
    httplib::Client http("127.0.0.1", seeded().port());
    http.set_keep_alive(true);
    std::string body;
    body.reserve(1 << 20);
    for (auto _ : state) {
        if (!get_list(http, body)) {
            state.SkipWithError("list failed");
            break;
        }
    }
    state.counters["answer_kb"] = static_cast<double>(body.size()) / 1024.0;
}
BENCHMARK(BM_ClientList1000Alone)->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(2.0);

// Each iteration: `range(0)` connections, each sending a run of requests one after another.
void BM_ClientList1000Concurrent(benchmark::State& state) {
    const int connections = static_cast<int>(state.range(0));
    constexpr int kPerConnection = 25;
    std::vector<std::unique_ptr<httplib::Client>> clients;
    std::vector<std::string> bodies(static_cast<size_t>(connections));
    for (int c = 0; c < connections; ++c) {
        clients.push_back(std::make_unique<httplib::Client>("127.0.0.1", seeded().port()));
        clients.back()->set_keep_alive(true);
        bodies[static_cast<size_t>(c)].reserve(1 << 20);
        if (!get_list(*clients.back(), bodies[static_cast<size_t>(c)])) state.SkipWithError("list failed");
    }
    int64_t requests = 0;
    for (auto _ : state) {
        std::atomic<bool> failed = false;
        std::vector<std::thread> threads;
        for (size_t c = 0; c < clients.size(); ++c)
            threads.emplace_back([&client = *clients[c], &body = bodies[c], &failed] {
                for (int r = 0; r < kPerConnection; ++r)
                    if (!get_list(client, body)) failed = true;
            });
        for (auto& t : threads) t.join();
        if (failed) {
            state.SkipWithError("list failed");
            break;
        }
        requests += static_cast<int64_t>(connections) * kPerConnection;
    }
    state.counters["req_per_s"] = benchmark::Counter(static_cast<double>(requests), benchmark::Counter::kIsRate);
}
BENCHMARK(BM_ClientList1000Concurrent)->Arg(4)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(4);

}  // namespace
