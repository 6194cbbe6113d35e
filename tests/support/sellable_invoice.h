#pragma once

#include <cstdint>
#include <stdexcept>
#include <string>

#include "support/test_server.h"

namespace quorvel::testing {

// A business that can issue e-Factura invoices: its settings, a bank account, a Romanian and a
// German client and a series. Invoices made here have everything their XML needs.
class SellableInvoices {
public:
    explicit SellableInvoices(TestServer& server) : server_(server) {
        expect_ok(server.put("/api/business-settings",
                             {{"company_name", "Firma Mea SRL"}, {"address", "Str. Memorandumului 28"},
                              {"country", "Romania"}, {"county", "Cluj"}, {"city", "Cluj-Napoca"},
                              {"reg_number", "RO12345678"}, {"tax_id", "J12/345/2020"}, {"vat_code", "RO12345678"},
                              {"vat_payer", true}, {"contact", "Ana Pop"}}));
        expect_ok(server.post("/api/bank-accounts", {{"account_name", "Main"}, {"bank_name", "ING Bank"},
                                                     {"bank_type", "ING Bank"}, {"iban", kIban},
                                                     {"swift_code", "INGBROBU"}, {"is_default", true}}));
        romanian_client = client("Client Exemplu SA", "Romania", "RO18547290");
        german_client = client("Kunde GmbH", "DE", "DE811907980");
        series_ = expect_ok(server.post("/api/invoice-series", {{"name", "F"}, {"prefix", "F"}, {"separator", "-"}}))
                      .json_body()["id"]
                      .get<int64_t>();
    }

    // An outgoing invoice of 10 hours at 100 lei plus 19% VAT; `extra` overrides any field.
    int64_t create(const std::string& number, const json& extra = json::object()) {
        json body = {{"client_id", romanian_client}, {"invoice_series_id", series_}, {"invoice_number", number},
                     {"issue_date", "2025-01-15"}, {"bank_account_iban", kIban},
                     {"items", json::array({{{"description", "Dezvoltare"}, {"quantity", 10}, {"unit_price", 100},
                                             {"unit", "hours"}, {"vat_rate", 0.19}}})}};
        for (const auto& [key, value] : extra.items()) body[key] = value;
        return expect_ok(server_.post("/api/invoices", body)).json_body()["invoice"]["id"].get<int64_t>();
    }

    int64_t romanian_client = 0;
    int64_t german_client = 0;

private:
    static constexpr const char* kIban = "RO49 AAAA 1B31 0075 9384 0000";

    int64_t client(const std::string& name, const std::string& country, const std::string& cui) {
        return expect_ok(server_.post("/api/clients", {{"name", name}, {"address", "Str. Exemplu 1"},
                                                       {"country", country}, {"county", "București"},
                                                       {"city", "Sector 3"}, {"custom_fields", {{"CUI", cui}}}}))
            .json_body()["id"]
            .get<int64_t>();
    }

    static HttpResult expect_ok(HttpResult res) {
        if (res.status != 200) throw std::runtime_error("set-up request failed: " + res.body);
        return res;
    }

    TestServer& server_;
    int64_t series_ = 0;
};

}  // namespace quorvel::testing
