/*
 * Looks companies up by fiscal code through the cloud client's /business endpoints and turns the
 * JSON answers into KnownBusiness records. Each public method wraps its work in one try block. The
 * helpers throw LookupFailure, and JSON or cloud code may throw too. The catch logs the message
 * and returns an empty answer, so a caller sees a failure the same way as an unknown company.
 */
#include "adapters/known_business/cloud_business_api_client.h"

#include <stdexcept>

#include "common/json.h"
#include "common/log.h"

namespace quorvel {
namespace {

// Thrown inside the client only, to reach the one place that logs the failure.
struct LookupFailure : std::runtime_error {
    using std::runtime_error::runtime_error;
};

// Gives a field as text. Strings stay as they are, integers become their digits, and null or
// absent fields give nothing. Booleans, arrays and objects make the whole record fail.
std::optional<std::string> text_of(const json& object, const char* key) {
    auto it = object.find(key);
    if (it == object.end() || it->is_null()) return std::nullopt;
    if (it->is_string()) return it->get<std::string>();
    if (it->is_number_integer() || it->is_number_unsigned()) return it->dump();
    if (it->is_number()) {
        // A fiscal code is whole; 12345678.0 still names 12345678.
        const double value = it->get<double>();
        // A whole-valued double prints without a fraction, so 12345678.0 gives "12345678". Other
        // doubles keep JSON's own notation from dump().
        if (value == static_cast<double>(static_cast<long long>(value))) return std::to_string(static_cast<long long>(value));
        return it->dump();
    }
    throw LookupFailure(std::string("unexpected value for '") + key + "': " + it->dump());
}

KnownBusiness to_known_business(const json& object) {
    if (!object.is_object()) throw LookupFailure("company record is not an object: " + object.dump());
    // The fields "denumire", "cui" and "nr_reg_com" fill the record's three fields in that order.
    return KnownBusiness{text_of(object, "denumire"), text_of(object, "cui"), text_of(object, "nr_reg_com")};
}

// The body of a 200 answer; absent for 404; any other outcome is a failure.
std::optional<std::string> body_of(const cloud::CloudOutcome& outcome) {
    const auto* reply = std::get_if<cloud::CloudReply>(&outcome);
    // The 404 check comes first so that it means "not found" rather than an error. A transport
    // failure (no CloudReply) and any non-2xx status both throw, with the cloud client's
    // description of the outcome.
    if (reply != nullptr && reply->status == 404) return std::nullopt;
    if (reply == nullptr || reply->status < 200 || reply->status >= 300)
        throw LookupFailure(cloud::describe_failure(outcome));
    return reply->body;
}

json parse_object(const std::string& body) {
    // Parsing without exceptions lets malformed text become a LookupFailure with a fixed message
    // instead of the library's own exception.
    json value = json::parse(body, nullptr, /*allow_exceptions=*/false);
    if (value.is_discarded()) throw LookupFailure("answer is not JSON");
    if (!value.is_object()) throw LookupFailure("answer is not a JSON object");
    return value;
}

cloud::CloudCall business_call(const std::string& cui) {
    cloud::CloudCall call;
    call.path = "/business/" + cloud::encode_path_segment(cui);
    call.timeout = cloud::timeouts::kBusiness;
    return call;
}

}  // namespace

std::optional<KnownBusiness> CloudBusinessApiClient::get_by_cui(const std::string& cui) {
    try {
        const auto body = body_of(cloud_.call(business_call(cui)));
        if (!body) return std::nullopt;
        KnownBusiness found = to_known_business(parse_object(*body));
        return found;
    } catch (const std::exception& e) {
        log::error("CloudBusinessApiClient.get_by_cui(" + cui + ") failed: " + e.what());
        return std::nullopt;
    }
}

std::optional<std::string> CloudBusinessApiClient::get_full_by_cui(const std::string& cui) {
    try {
        const auto body = body_of(cloud_.call(business_call(cui)));
        if (!body) return std::nullopt;
        // The body is parsed only to check that it is a JSON object; the raw text is returned
        // unchanged.
        parse_object(*body);
        return body;
    } catch (const std::exception& e) {
        log::error("CloudBusinessApiClient.get_full_by_cui(" + cui + ") failed: " + e.what());
        return std::nullopt;
    }
}

std::map<std::string, KnownBusiness> CloudBusinessApiClient::get_by_cuis_batch(const std::set<std::string>& codes) {
    if (codes.empty()) return {};
    try {
        cloud::CloudCall call;
        call.path = "/business";
        // Sends one lista_cui query parameter per code. The set makes the codes unique and sorted.
        for (const auto& code : codes) call.query.emplace_back("lista_cui", code);
        call.timeout = cloud::timeouts::kBusinessBatch;
        const auto outcome = cloud_.call(call);
        // Unlike the single lookups, a 404 here gets no special case; it ends as a logged failure
        // and an empty map.
        const auto* reply = std::get_if<cloud::CloudReply>(&outcome);
        if (reply == nullptr || reply->status < 200 || reply->status >= 300)
            throw LookupFailure(cloud::describe_failure(outcome));
        const json answer = parse_object(reply->body);
        auto found = answer.find("found");
        // A missing or null "found" means none of the codes is known.
        if (found == answer.end() || found->is_null()) return {};
        if (!found->is_object()) throw LookupFailure("'found' is not an object");
        std::map<std::string, KnownBusiness> out;
        // Records are keyed by the code as the answer spells it. One malformed record discards the
        // whole batch.
        for (const auto& [code, record] : found->items()) out[code] = to_known_business(record);
        return out;
    } catch (const std::exception& e) {
        log::error(std::string("CloudBusinessApiClient.get_by_cuis_batch failed: ") + e.what());
        return {};
    }
}

}  // namespace quorvel
