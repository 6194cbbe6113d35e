/*
 * Talks to ANAF's e-Factura REST service directly through an authenticated HTTP client. Every URL
 * is built from a base of the form ANAF base, then environment, then "/FCTEL/rest/". Listing
 * messages is tried up to five times and downloading up to three, with a doubling backoff between
 * attempts. The backoff is scaled by retry_scale and slept through an injectable Sleep, so a zero
 * scale or a recording sleep can replace real waits. Upload and status checks are made once.
 * Bodies may arrive as text or bytes and are flattened to one string before parsing.
 */
#include "adapters/efactura/efactura_api_client.h"

#include <thread>

#include "adapters/efactura/anaf_message_list.h"
#include "adapters/efactura/anaf_upload_answers.h"
#include "common/json.h"
#include "common/log.h"
#include "config/settings.h"

namespace quorvel {
namespace {

// Both counts include the first attempt.
constexpr int kFetchAttempts = 5;
constexpr int kDownloadAttempts = 3;
constexpr const char* kDownloadAccept =
    "text/html,application/xhtml+xml,application/xml;q=0.9,image/avif,image/webp,image/apng,*/*;q=0.8,"
    "application/signed-exchange;v=b3;q=0.7";

// 1 s before the second attempt, doubling, at most `cap`.
std::chrono::milliseconds backoff(int failed_attempts, std::chrono::milliseconds cap) {
    // With cap 8 s, the waits after failed attempts 1 to 4 are 1, 2, 4 and 8 s. With cap 4 s, the
    // waits are 1 s and then 2 s.
    std::chrono::milliseconds wait{1000};
    for (int i = 1; i < failed_attempts; ++i) wait *= 2;
    return std::min(wait, cap);
}

std::string body_bytes(const HTTPResponse& response) {
    // A text body is returned as its text. A byte body is copied byte for byte, so a ZIP reaches
    // the caller unchanged.
    if (response.is_text()) return response.text();
    const auto& bytes = response.bytes();
    return std::string(bytes.begin(), bytes.end());
}

}  // namespace

// Takes the ANAF base URL and the retry scale from settings, and waits for real with sleep_for.
EFacturaAPIClient::EFacturaAPIClient(std::shared_ptr<IAuthenticatedHTTPClient> http, std::string cif,
                                     std::string environment)
    : EFacturaAPIClient(std::move(http), std::move(cif), std::move(environment), settings().anaf_base_url,
                        settings().retry_scale, [](std::chrono::milliseconds d) { std::this_thread::sleep_for(d); }) {}

EFacturaAPIClient::EFacturaAPIClient(std::shared_ptr<IAuthenticatedHTTPClient> http, std::string cif,
                                     std::string environment, std::string anaf_base_url, double retry_scale,
                                     Sleep sleep)
    : http_(std::move(http)),
      cif_(std::move(cif)),
      environment_(environment),
      retry_scale_(retry_scale),
      sleep_(std::move(sleep)) {
    while (!anaf_base_url.empty() && anaf_base_url.back() == '/') anaf_base_url.pop_back();
    // Trailing slashes are trimmed first, so a base ending in "/api//" with environment "test"
    // gives ".../api/test/FCTEL/rest/". environment is copied into environment_ rather than moved,
    // because it is still read here.
    base_url_ = anaf_base_url + "/" + environment + "/FCTEL/rest/";
}

void EFacturaAPIClient::wait(std::chrono::milliseconds nominal) const {
    // Multiplies the nominal wait by retry_scale and truncates toward zero. For example, 2000 ms
    // at scale 0.5 sleeps 1000 ms, and scale 0 does not wait.
    sleep_(std::chrono::milliseconds(static_cast<long long>(static_cast<double>(nominal.count()) * retry_scale_)));
}

std::vector<MessageDTO> EFacturaAPIClient::fetch_once(int days) {
    log::info("Fetching eFactura messages from ANAF API (days=" + std::to_string(days) + ", cif=" + cif_ + ")");
    const HTTPResponse response = http_->request(
        base_url_ + "listaMesajeFactura?zile=" + std::to_string(days) + "&cif=" + cif_, "GET", {}, std::nullopt,
        std::chrono::seconds(30));
    // A non-200 status throws HTTPRequestError with its code, which fetch_messages retries.
    if (response.status_code != 200)
        throw HTTPRequestError("ANAF API returned error: " + body_bytes(response), response.status_code);
    try {
        auto messages = adapt_fetch_messages_response(json::parse(body_bytes(response)));
        log::info("Successfully fetched " + std::to_string(messages.size()) + " messages from ANAF");
        return messages;
    } catch (const std::exception& e) {
        // Parse and shape failures also become HTTPRequestError, so fetch_messages retries them
        // too.
        throw HTTPRequestError(std::string("Failed to process ANAF API response: ") + e.what());
    }
}

std::vector<MessageDTO> EFacturaAPIClient::fetch_messages(int days) {
    // Only HTTPRequestError is caught below; any other exception type leaves at once without a
    // retry.
    for (int attempt = 1;; ++attempt) {
        try {
            return fetch_once(days);
        } catch (const HTTPRequestError&) {
            // Every failure is tried again, a 4xx included; the last one goes to the caller.
            if (attempt == kFetchAttempts) throw;
            // Five attempts wait 1, 2, 4 and 8 s nominally between them, 15 s in total before
            // scaling.
            wait(backoff(attempt, std::chrono::seconds(8)));
        }
    }
}

std::optional<std::string> EFacturaAPIClient::download_message(const std::string& download_id) {
    log::info("Downloading eFactura message from ANAF (download_id=" + download_id + ")");
    try {
        std::optional<HTTPResponse> response;
        // The loop ends as soon as any response arrives. Only a thrown HTTPRequestError leads to
        // another try, so a non-200 response is never retried.
        for (int attempt = 1; !response; ++attempt) {
            try {
                response = http_->get(base_url_ + "descarcare?id=" + download_id,
                                      {{"Accept", kDownloadAccept}, {"Accept-Encoding", "gzip, deflate, br, zstd"}});
            } catch (const HTTPRequestError& e) {
                if (attempt == kDownloadAttempts) {
                    log::error("Failed to download message " + download_id + ": " + e.what());
                    return std::nullopt;
                }
                // With three attempts, the waits are 1 s and then 2 s nominally.
                wait(backoff(attempt, std::chrono::seconds(4)));
            }
        }
        if (response->status_code != 200) {
            log::error("ANAF API returned error " + std::to_string(response->status_code) + ": " +
                       body_bytes(*response));
            return std::nullopt;
        }
        std::string bytes = body_bytes(*response);
        // ZIP files start with "PK". Any other body sent with status 200 is refused.
        if (bytes.rfind("PK", 0) != 0) {
            log::error("Downloaded content is not a valid ZIP file for message " + download_id);
            return std::nullopt;
        }
        log::info("Successfully downloaded message " + download_id + " (" + std::to_string(bytes.size()) +
                  " bytes)");
        return bytes;
    } catch (const std::exception& e) {
        log::error("Unexpected error downloading message " + download_id + ": " + e.what());
        return std::nullopt;
    }
}

UploadAnswer EFacturaAPIClient::upload_invoice(const std::string& xml) {
    log::info("Uploading invoice to ANAF e-Factura (environment=" + environment_ + ", cif=" + cif_ + ")");
    // Sent once, with a 60 s timeout and the XML as a text/plain body.
    const HTTPResponse response = http_->request(base_url_ + "upload?standard=UBL&cif=" + cif_, "POST",
                                                 {{"Content-Type", "text/plain"}}, xml, std::chrono::seconds(60));
    if (response.status_code != 200) {
        log::error("ANAF refused the upload with HTTP " + std::to_string(response.status_code) + ": " +
                   body_bytes(response));
        // A refusal does not throw. It returns an answer holding the HTTP status, with no upload
        // index and no errors.
        return UploadAnswer{response.status_code, std::nullopt, {}};
    }
    try {
        return parse_upload_answer(body_bytes(response));
    } catch (const std::exception& e) {
        throw HTTPRequestError(std::string("Failed to process ANAF API response: ") + e.what());
    }
}

UploadStatusAnswer EFacturaAPIClient::get_upload_status(const std::string& upload_index) {
    log::info("Checking e-Factura upload " + upload_index + " at ANAF");
    // Made once with a 30 s timeout; the upload index is appended to the query as given.
    const HTTPResponse response = http_->request(base_url_ + "stareMesaj?id_incarcare=" + upload_index, "GET", {},
                                                 std::nullopt, std::chrono::seconds(30));
    if (response.status_code != 200)
        throw HTTPRequestError("ANAF API returned error: " + body_bytes(response), response.status_code);
    try {
        return parse_upload_status_answer(body_bytes(response));
    } catch (const std::exception& e) {
        throw HTTPRequestError(std::string("Failed to process ANAF API response: ") + e.what());
    }
}

}  // namespace quorvel
