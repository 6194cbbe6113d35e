/*
 * Turns ANAF's JSON message list into MessageDTO records and checks the shape strictly. The
 * top-level object must hold text values for serial, cui and titlu and an array named mesaje, and
 * each entry must hold six text fields. Seller and buyer tax numbers are not separate fields: a
 * regular expression pulls them out of the details text. The creation time is read as a Bucharest
 * local minute.
 */
#include "adapters/efactura/anaf_message_list.h"

#include <algorithm>
#include <regex>
#include <stdexcept>

#include "application/errors/errors.h"
#include "common/bucharest_time.h"

namespace quorvel {
namespace {

// Returns a reference into the JSON object, which stays valid only while that object lives.
const std::string& text_at(const json& object, const char* key, const char* where) {
    auto it = object.find(key);
    if (it == object.end()) throw std::runtime_error(std::string("missing key '") + key + "' in " + where);
    if (!it->is_string()) throw std::runtime_error(std::string("'") + key + "' in " + where + " is not a text");
    return it->get_ref<const std::string&>();
}

OffsetDateTime parse_anaf_date(const std::string& date_str) {
    // all_of is true for an empty string, so the size check is what rejects empty input.
    const bool digits = std::all_of(date_str.begin(), date_str.end(), [](char c) { return c >= '0' && c <= '9'; });
    if (date_str.size() != 12 || !digits)
        throw InvalidValueError("Invalid ANAF date format: '" + date_str + "'. Expected YYYYMMDDHHmm (12 digits)");
    // Every character is a digit, so stoi cannot fail on format. For example, "202403151430"
    // becomes 2024, 03, 15, 14, 30.
    auto part = [&](size_t from, size_t count) { return std::stoi(date_str.substr(from, count)); };
    try {
        return bucharest_time(part(0, 4), part(4, 2), part(6, 2), part(8, 2), part(10, 2));
    } catch (const std::exception& e) {
        // Whatever bucharest_time throws for these numbers is reported again as InvalidValueError,
        // naming the original text.
        throw InvalidValueError("Failed to parse ANAF date '" + date_str + "': " + e.what());
    }
}

}  // namespace

std::vector<MessageDTO> adapt_fetch_messages_response(const json& data) {
    if (!data.is_object()) throw std::runtime_error("the message list is not a JSON object");
    // These three keys are only checked for being present and holding text; their values are not
    // used.
    for (const char* key : {"serial", "cui", "titlu"}) text_at(data, key, "the message list");
    auto list = data.find("mesaje");
    if (list == data.end()) throw std::runtime_error("missing key 'mesaje' in the message list");
    if (!list->is_array()) throw std::runtime_error("'mesaje' in the message list is not an array");

    // Built once because it is static. Example: "... cif_emitent=123 pentru cif_beneficiar=456"
    // yields seller 123 and buyer 456. regex_search allows other text around the match, and \s+
    // requires at least one whitespace character between the words.
    static const std::regex kParties(R"(cif_emitent=(\d+)\s+pentru\s+cif_beneficiar=(\d+))");
    std::vector<MessageDTO> messages;
    messages.reserve(list->size());
    for (const json& entry : *list) {
        if (!entry.is_object()) throw std::runtime_error("a message is not a JSON object");
        // All six fields are checked before use, so the get<std::string> calls below cannot fail
        // on type. cif is checked here but never read.
        for (const char* key : {"cif", "id_solicitare", "detalii", "tip", "id", "data_creare"})
            text_at(entry, key, "a message");
        const std::string& details = text_at(entry, "detalii", "a message");
        std::smatch parties;
        if (!std::regex_search(details, parties, kParties))
            throw std::runtime_error("message " + entry["id"].get<std::string>() +
                                     ": its details name no seller and buyer: " + details);
        // Fields in aggregate order: id, the parsed creation time, id_solicitare, then seller and
        // buyer from the regex groups, then tip.
        messages.push_back({entry["id"].get<std::string>(), parse_anaf_date(entry["data_creare"].get<std::string>()),
                            entry["id_solicitare"].get<std::string>(), parties[1].str(), parties[2].str(),
                            entry["tip"].get<std::string>()});
    }
    return messages;
}

}  // namespace quorvel
