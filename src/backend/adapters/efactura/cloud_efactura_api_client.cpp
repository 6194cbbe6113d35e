/*
 * Provides the e-Factura operations by calling the cloud's REST paths instead of ANAF itself.
 * Every request carries the Firebase token as bearer and the CIF as a query parameter. Each call
 * returns either a CloudFailure or a CloudReply, and each method maps these differently. Fetching
 * and status checks throw HTTPRequestError on any failure. A download logs every failure and
 * returns nullopt. An upload turns a non-200 status into an UploadAnswer but throws on transport
 * or parse failures. Reply bodies go to the same ANAF parsers the direct client uses.
 */
#include "adapters/efactura/cloud_efactura_api_client.h"

#include "adapters/efactura/anaf_message_list.h"
#include "adapters/efactura/anaf_upload_answers.h"
#include "common/log.h"
#include "domain/models/certificates/http_errors.h"

namespace quorvel {

CloudEFacturaAPIClient::CloudEFacturaAPIClient(std::string firebase_token, std::string cif,
                                               cloud::QuorvelCloudClient cloud)
    : firebase_token_(std::move(firebase_token)), cif_(std::move(cif)), cloud_(std::move(cloud)) {}

std::vector<MessageDTO> CloudEFacturaAPIClient::fetch_messages(int days) {
    log::info("Fetching eFactura messages via cloud (cif=" + cif_ + ", days=" + std::to_string(days) + ")");
    const auto outcome = cloud_.call({.path = "/efactura/messages",
                                      .query = {{"cif", cif_}, {"days", std::to_string(days)}},
                                      .bearer_token = firebase_token_,
                                      .timeout = cloud::timeouts::kEfacturaMessages});
    // A transport failure carries no HTTP status, so the exception is built from its message
    // alone.
    if (const auto* failure = std::get_if<cloud::CloudFailure>(&outcome))
        throw HTTPRequestError("Failed to process cloud API response: " + failure->message);
    const auto& reply = std::get<cloud::CloudReply>(outcome);
    // For a non-200 reply, the exception carries the status code, with the body as its message.
    if (reply.status != 200)
        throw HTTPRequestError("Cloud API returned error: " + reply.body, static_cast<int>(reply.status));
    // JSON syntax errors and shape errors from the adapter are both caught as std::exception and
    // rethrown as HTTPRequestError. Callers therefore see a single exception type.
    try {
        const json data = json::parse(reply.body);
        auto messages = adapt_fetch_messages_response(data);
        log::info("Successfully fetched " + std::to_string(messages.size()) + " messages via cloud");
        return messages;
    } catch (const std::exception& e) {
        throw HTTPRequestError(std::string("Failed to process cloud API response: ") + e.what());
    }
}

std::optional<std::string> CloudEFacturaAPIClient::download_message(const std::string& download_id) {
    log::info("Downloading eFactura message via cloud (id=" + download_id + ")");
    try {
        // The ID is passed through encode_path_segment before it goes into the path. Of these
        // calls, only the download follows redirects.
        const auto outcome = cloud_.call({.path = "/efactura/messages/" + cloud::encode_path_segment(download_id) +
                                                  "/download",
                                          .query = {{"cif", cif_}},
                                          .bearer_token = firebase_token_,
                                          .timeout = cloud::timeouts::kEfacturaDownload,
                                          .follow_redirects = true});
        if (const auto* failure = std::get_if<cloud::CloudFailure>(&outcome)) {
            log::error("Failed to download message " + download_id + " via cloud: " + failure->message);
            return std::nullopt;
        }
        const auto& reply = std::get<cloud::CloudReply>(outcome);
        // A 404 differs from other failures only in being logged as a warning; the caller gets
        // nullopt either way.
        if (reply.status == 404) {
            log::warning("Message " + download_id + " not found on cloud");
            return std::nullopt;
        }
        if (reply.status != 200) {
            log::error("Cloud API returned error " + std::to_string(reply.status) + ": " + reply.body);
            return std::nullopt;
        }
        // ZIP files start with the bytes "PK". Any other 200 body, such as a text page, is refused
        // here.
        if (reply.body.rfind("PK", 0) != 0) {
            log::error("Downloaded content is not a valid ZIP for message " + download_id);
            return std::nullopt;
        }
        log::info("Successfully downloaded message " + download_id + " (" + std::to_string(reply.body.size()) +
                  " bytes) via cloud");
        return reply.body;
    } catch (const std::exception& e) {
        log::error("Failed to download message " + download_id + " via cloud: " + e.what());
        return std::nullopt;
    }
}

// The cloud relays ANAF's own answers to uploads and status questions.
UploadAnswer CloudEFacturaAPIClient::upload_invoice(const std::string& xml) {
    log::info("Uploading invoice to e-Factura via cloud (cif=" + cif_ + ")");
    const auto outcome = cloud_.call({.method = "POST",
                                      .path = "/efactura/upload",
                                      .query = {{"cif", cif_}, {"standard", "UBL"}},
                                      .bearer_token = firebase_token_,
                                      .timeout = cloud::timeouts::kEfacturaUpload,
                                      .body = xml,
                                      .content_type = "text/plain"});
    if (const auto* failure = std::get_if<cloud::CloudFailure>(&outcome)) throw HTTPRequestError(failure->message);
    const auto& reply = std::get<cloud::CloudReply>(outcome);
    if (reply.status != 200) {
        log::error("Cloud refused the upload with HTTP " + std::to_string(reply.status) + ": " + reply.body);
        // A refusal does not throw. It returns an answer built from the HTTP status, with no
        // upload index and no errors, which the caller has to check.
        return UploadAnswer{static_cast<int>(reply.status), std::nullopt, {}};
    }
    try {
        return parse_upload_answer(reply.body);
    } catch (const std::exception& e) {
        throw HTTPRequestError(std::string("Failed to process cloud API response: ") + e.what());
    }
}

UploadStatusAnswer CloudEFacturaAPIClient::get_upload_status(const std::string& upload_index) {
    log::info("Checking e-Factura upload " + upload_index + " via cloud");
    // The upload index is passed through encode_path_segment before it goes into the path.
    const auto outcome = cloud_.call({.path = "/efactura/upload/" + cloud::encode_path_segment(upload_index) + "/status",
                                      .query = {{"cif", cif_}},
                                      .bearer_token = firebase_token_,
                                      .timeout = cloud::timeouts::kEfacturaStatus});
    if (const auto* failure = std::get_if<cloud::CloudFailure>(&outcome)) throw HTTPRequestError(failure->message);
    const auto& reply = std::get<cloud::CloudReply>(outcome);
    // Unlike upload_invoice, any non-200 status here throws, carrying the status code.
    if (reply.status != 200)
        throw HTTPRequestError("Cloud API returned error: " + reply.body, static_cast<int>(reply.status));
    try {
        return parse_upload_status_answer(reply.body);
    } catch (const std::exception& e) {
        throw HTTPRequestError(std::string("Failed to process cloud API response: ") + e.what());
    }
}

}  // namespace quorvel
