// Creating and reading back a 50-line invoice through the API, and the amounts of a 1,000-line invoice.
#include <benchmark/benchmark.h>
#include <httplib.h>

#include "domain/models/invoices/invoice.h"
#include "support/test_server.h"

using quorvel::testing::TestServer;
using json = nlohmann::json;

namespace {

// Builds count item objects whose quantity cycles 1.5 to 7.5 by i % 7 and whose price rises by 1
// per line, e.g. i = 10 gives quantity 4.5 at 43.333; VAT is 0.19 throughout.
json lines(int count) {
    json items = json::array();
    for (int i = 0; i < count; ++i)
        items.push_back({{"description", "Line " + std::to_string(i)},
                         {"quantity", 1.5 + i % 7},
                         {"unit_price", 33.333 + i},
                         {"unit", "hours"},
                         {"vat_rate", 0.19}});
    return items;
}

void BM_CreateAndReadInvoice50Lines(benchmark::State& state) {
    TestServer server;
    // The client and series are created once through the test server; their ids are reused by
    // every invoice below.
    const int64_t client_id =
        server.post("/api/clients", {{"name", "Bench SRL"}, {"address", "Str. Lunga 1"}, {"currency", "EUR"}})
            .json_body()["id"];
    const int64_t series_id = server.post("/api/invoice-series", {{"name", "Bench"}}).json_body()["id"];
    httplib::Client client("127.0.0.1", server.port());
    client.set_keep_alive(true);
    client.set_tcp_nodelay(true);  // headers and body go out at once, as a browser sends them
    json body = {{"client_id", client_id},
                 {"invoice_series_id", series_id},
                 {"invoice_currency", "RON"},
                 {"exchange_rate", 4.97},
                 {"items", lines(50)},
                 {"issue_date", "2025-01-15"},
                 {"bank_account_iban", "RO49AAAA1B31007593840000"}};
    int n = 0;
    for (auto _ : state) {
        // Each iteration sets a fresh number, B-1, B-2 and so on, so no two created invoices share
        // one.
        body["invoice_number"] = "B-" + std::to_string(++n);
        auto created = client.Post("/api/invoices", body.dump(), "application/json");
        if (!created || created->status != 200) {
            state.SkipWithError("create failed");
            // Breaking after SkipWithError ends the run at the first failure.
            break;
        }
        // The new id is read from the invoice object in the response and used for the read-back.
        const auto id = json::parse(created->body)["invoice"]["id"].get<int64_t>();
        auto read = client.Get("/api/invoices-db/" + std::to_string(id));
        if (!read || read->status != 200) {
            state.SkipWithError("read failed");
            break;
        }
    }
}
BENCHMARK(BM_CreateAndReadInvoice50Lines)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_InvoiceAmounts1000Lines(benchmark::State& state) {
    using namespace quorvel;
    std::vector<InvoiceLineItem> items;
    // The same cycling quantities and rising prices as lines(), here for 1,000 items built
    // directly as domain objects, with no server involved.
    for (int i = 0; i < 1000; ++i) items.emplace_back("Line", 1.5 + i % 7, 33.333 + i, "hours", 0.19);
    // The invoice is created once; only the amount calls below are timed.
    Invoice inv = Invoice::create({.invoice_number = "X-1",
                                   .client_id = 1,
                                   .invoice_series_id = 1,
                                   .issue_date = *LocalDateTime::from_date(2025, 1, 15),
                                   .client_currency = "EUR",
                                   .invoice_currency = "RON",
                                   .exchange_rate = 4.97,
                                   .items = std::move(items)});
    for (auto _ : state) {
        // Each iteration calls all three converted amounts; DoNotOptimize keeps their results from
        // being dropped as unused.
        benchmark::DoNotOptimize(inv.subtotal_converted());
        benchmark::DoNotOptimize(inv.total_vat_converted());
        benchmark::DoNotOptimize(inv.total_amount_converted());
    }
}
BENCHMARK(BM_InvoiceAmounts1000Lines)->Unit(benchmark::kMillisecond);

}  // namespace
