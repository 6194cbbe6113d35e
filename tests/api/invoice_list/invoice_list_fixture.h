/*
 * Test helper around one test server's default-business SQLite database: it opens fresh
 * connections to that file, writes e-Factura message rows directly as a synchronisation would,
 * creates external invoices through the HTTP API and runs single-value count queries. Issued
 * invoices come from the embedded SellableInvoices, which is built on the same server. Only a
 * reference to the server is kept, so the server must outlive the fixture.
 */
#pragma once

#include <string>

#include "persistence/database/sqlite.h"
#include "support/sellable_invoice.h"
#include "support/test_server.h"

namespace quorvel::testing {

// A business with issued invoices, e-Factura messages and external invoices side by side.
class InvoiceListFixture {
public:
    explicit InvoiceListFixture(TestServer& server) : server_(server), invoices(server) {}

    // Each call opens a new connection to the file, so fixture writes reach the server only
    // through the shared database file.
    db::Connection db() { return db::Connection(server_.base_dir() / "data/default/quorvel.db"); }

    // A message as a synchronisation stores it; `number` empty leaves the invoice number null.
    void message(const std::string& id, const std::string& type, const std::string& created,
                 const std::string& number, const std::string& seller = "87654321",
                 const std::string& buyer = "12345678") {
        auto conn = db();
        // Status, fetch time, total (119.0) and a NULL currency are fixed, and request_id is the
        // message id behind a 'req-' prefix; only the bound values vary per message.
        conn.prepare("INSERT INTO efactura_messages (request_id, message_id, creation_date, seller_fiscal_code, "
                     "beneficiary_fiscal_code, message_type, status, fetched_at, total_amount, currency, "
                     "invoice_number, created_at, updated_at) VALUES (?, ?, ?, ?, ?, ?, 'downloaded', "
                     "'2026-12-01 08:00:00.000000', 119.0, NULL, ?, 'x', 'x')")
            .bind_all("req-" + id, id, created, seller, buyer, type,
                      number.empty() ? std::optional<std::string>() : std::optional<std::string>(number))
            .run();
    }

    int64_t external(const std::string& number, const std::string& date) {
        auto res = server_.post("/api/external-invoices", {{"counterpart_name", "Hetzner Online GmbH"},
                                                          {"invoice_number", number},
                                                          {"invoice_date", date},
                                                          {"currency", "EUR"},
                                                          {"amount", 45.5}});
        // Any answer other than 201 throws with the response body, which aborts the calling test
        // at setup.
        if (res.status != 201) throw std::runtime_error(res.body);
        return res.json_body()["id"].get<int64_t>();
    }

    // Reads only column 0 of the first row, so sql must be a query that always yields one row,
    // such as a count(*).
    long long count(const std::string& sql) {
        auto conn = db();
        auto stmt = conn.prepare(sql);
        stmt.step();
        return stmt.get_int(0);
    }

private:
    TestServer& server_;

public:
    SellableInvoices invoices;
};

}  // namespace quorvel::testing
