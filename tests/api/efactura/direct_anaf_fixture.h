#pragma once

#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "persistence/database/sqlite.h"
#include "support/anaf_messages.h"
#include "support/softhsm_token.h"
#include "support/test_server.h"
#include "support/tls_stand_in_server.h"

namespace quorvel::testing {

using quorvel::db::Connection;

constexpr const char* kListPath = "/prod/FCTEL/rest/listaMesajeFactura";
constexpr const char* kDownloadPath = "/prod/FCTEL/rest/descarcare";
constexpr const char* kUploadPath = "/prod/FCTEL/rest/upload";
constexpr const char* kStatusPath = "/prod/FCTEL/rest/stareMesaj";

// The direct path: the program presents the token's certificate to a stand-in ANAF that demands it.
// The stand-in answers the list, downloads, uploads and status questions from what the test sets.
class DirectAnafTest : public ::testing::Test {
protected:
    DirectAnafTest()
        : token({.subjects = {"/CN=Firma Mea Semnatura/O=Firma Mea SRL"}}),
          anaf(token.server_cert(), token.server_key(), token.client_root_ca(),
               [this](const TlsStandInRequest& r) { return answer(r); }) {}

    TlsStandInServer::Reply answer(const TlsStandInRequest& r) {
        std::lock_guard lock(mutex);
        // Every list request gets the same reply until list is called again.
        if (r.http.path == kListPath) return list_reply;
        if (r.http.path == kUploadPath) return upload_reply;
        if (r.http.path == kStatusPath) {
            // The status reply is chosen by the id_incarcare query value; a missing or unknown id
            // gets a 200 whose XML carries an Errors element.
            const auto ids = r.http.values("id_incarcare");
            auto it = ids.empty() ? statuses.end() : statuses.find(ids[0]);
            if (it != statuses.end()) return it->second;
            return {200, "<header xmlns=\"mfp:anaf:dgti:efactura:stareMesajFactura:v1\"><Errors errorMessage=\"Nu exista "
                         "factura cu id_incarcare=" + (ids.empty() ? "" : ids[0]) + "\"/></header>", "application/xml"};
        }
        if (r.http.path == kDownloadPath) {
            const auto ids = r.http.values("id");
            auto it = ids.empty() ? archives.end() : archives.find(ids[0]);
            // An unknown or missing download id answers 404 with a JSON error body.
            if (it == archives.end()) return {404, "{\"eroare\": \"nu exista\"}"};
            return it->second;
        }
        // Any other path answers 404 with an empty body.
        return {404, "", "text/plain"};
    }

    void list(const std::vector<json>& messages) {
        std::lock_guard lock(mutex);
        list_reply = {200, anaf_list(messages)};
    }
    void archive(const json& message, TlsStandInServer::Reply reply) {
        std::lock_guard lock(mutex);
        archives[message["id"].get<std::string>()] = std::move(reply);
    }
    static TlsStandInServer::Reply zip(const std::string& bytes) { return {200, bytes, "application/zip"}; }

    TestServer& start(bool with_pin = true, const std::string& cui = "RO12345678",
                      const std::map<std::string, std::string>& env_changes = {}) {
        auto env = token.env(with_pin);
        env["QUORVEL_ANAF_BASE_URL"] = anaf.url();
        env["QUORVEL_CA_FILE"] = token.server_ca().string();
        env["QUORVEL_RETRY_SCALE"] = "0";
        for (const auto& [name, value] : env_changes) env[name] = value;
        // Replaces any earlier server, so a test can restart with different settings.
        server = std::make_unique<TestServer>(TestServer::Options{.env = env});
        // reg_number receives the cui argument, RO12345678 unless the test passes another.
        EXPECT_EQ(server->put("/api/business-settings", {{"company_name", "Firma Mea SRL"}, {"reg_number", cui}}).status,
                  200);
        return *server;
    }

    HttpResult sync(const json& body = {{"cert_label", "Firma Mea"}}) { return server->post("/api/efactura/sync", body); }

    int requests_to(const std::string& path) const {
        int n = 0;
        for (const auto& r : anaf.requests()) n += r.http.path == path;
        return n;
    }

    // Each call opens a new connection on the default business's file.
    Connection db() const { return Connection(server->base_dir() / "data/default/quorvel.db"); }

    // request_id -> status, invoice_number, currency, total, xml_hash ("-" for null)
    std::map<std::string, std::vector<std::string>> stored_messages() const {
        std::map<std::string, std::vector<std::string>> out;
        auto conn = db();
        auto stmt = conn.prepare("SELECT request_id, status, invoice_number, currency, total_amount, xml_hash, "
                                 "updated_at, processed_at FROM efactura_messages");
        while (stmt.step()) {
            auto& row = out[stmt.get_text(0)];
            // Columns 1 to 7 are kept in select order, with NULL as "-"; a repeated request_id
            // would append to the same vector.
            for (int c = 1; c < 8; ++c) row.push_back(stmt.is_null(c) ? "-" : stmt.get_text(c));
        }
        return out;
    }

    // filename -> file hash of the message's documents
    std::map<std::string, std::string> documents_of(const std::string& message_id) const {
        std::map<std::string, std::string> out;
        auto conn = db();
        auto stmt = conn.prepare("SELECT filename, file_hash FROM documents WHERE category = 'efactura' AND entity_id = ?");
        stmt.bind(1, message_id);
        while (stmt.step()) out[stmt.get_text(0)] = stmt.get_text(1);
        return out;
    }

    SoftHsmToken token;
    std::mutex mutex;
    // By default the list is empty, and any upload gets a 500.
    TlsStandInServer::Reply list_reply{200, anaf_list({})};
    TlsStandInServer::Reply upload_reply{500, "not expected"};
    std::map<std::string, TlsStandInServer::Reply> statuses;  // by upload index
    std::map<std::string, TlsStandInServer::Reply> archives;
    TlsStandInServer anaf;
    std::unique_ptr<TestServer> server;
};

}  // namespace quorvel::testing
