/*
 * Checks how adapt_fetch_messages_response turns a parsed message list into records, and what it
 * throws on bad input. The helpers build the list's JSON shape, so each test changes only the
 * field it is about. failure_of turns a throw into its text, so one table can compare exact error
 * messages. The first test checks each field of the records and the local-time offset on creation
 * dates. The second checks that a single bad entry, or one missing top-level key, rejects the
 * whole list.
 */
#include <gtest/gtest.h>

#include "adapters/efactura/anaf_message_list.h"
#include "application/errors/errors.h"

using quorvel::adapt_fetch_messages_response;
using quorvel::json;

namespace {

// One list entry with every key the adapter reads; request id is "5001" + id, so id "3001" yields
// "50013001" as checked below.
json message(const std::string& id, const std::string& created, const std::string& details,
             const std::string& type = "FACTURA PRIMITA") {
    return {{"data_creare", created}, {"cif", "12345678"}, {"id_solicitare", "5001" + id},
            {"detalii", details},     {"tip", type},       {"id", id}};
}

json message_list(json messages) {
    return {{"mesaje", std::move(messages)},
            {"serial", "1234AA456"},
            {"cui", "12345678"},
            {"titlu", "Lista Mesaje disponibile din ultimele 40 zile"}};
}

// Returns the thrown text, or an empty string when nothing is thrown, so a case that expects a
// message fails visibly if the adapter accepts the data.
std::string failure_of(const json& data) {
    try {
        adapt_fetch_messages_response(data);
    } catch (const std::exception& e) {
        return e.what();
    }
    return "";
}

}  // namespace

TEST(AnafMessageList, EntriesBecomeRecordsInBucharestTime) {
    // The second entry separates its parts with a tab and a newline, and the record still gets
    // "11" and "22": whitespace between the tokens is not fixed.
    const auto messages = adapt_fetch_messages_response(message_list(json::array({
        message("3001", "202509231832",
                "Factura cu id_incarcare=5001 emisa de cif_emitent=12345678 pentru cif_beneficiar=87654321"),
        message("3002", "202501151205", "cif_emitent=11\t pentru \n cif_beneficiar=22 mai departe", "ERORI FACTURA"),
    })));
    ASSERT_EQ(messages.size(), 2u);
    EXPECT_EQ(messages[0].message_id, "3001");
    EXPECT_EQ(messages[0].request_id, "50013001");
    EXPECT_EQ(messages[0].seller_fiscal_code, "12345678");
    EXPECT_EQ(messages[0].beneficiary_fiscal_code, "87654321");
    EXPECT_EQ(messages[0].type, "FACTURA PRIMITA");
    // "202509231832" is read as local wall-clock time, so the hour stays 18:32 and only the offset
    // changes with the season (+03:00 here, +02:00 in January).
    EXPECT_EQ(messages[0].creation_date.to_iso(), "2025-09-23T18:32:00+03:00") << "summer time";
    EXPECT_EQ(messages[1].creation_date.to_iso(), "2025-01-15T12:05:00+02:00") << "winter time";
    EXPECT_EQ(messages[1].seller_fiscal_code, "11");
    EXPECT_EQ(messages[1].beneficiary_fiscal_code, "22");
    // An empty "mesaje" array is a valid, empty result, not an error.
    EXPECT_TRUE(adapt_fetch_messages_response(message_list(json::array())).empty());
}

TEST(AnafMessageList, OneBadEntryFailsTheWholeList) {
    const std::string parties = "cif_emitent=1 pentru cif_beneficiar=2";
    json without_title = message_list(json::array());
    without_title.erase("titlu");
    json number_id = message("3001", "202509231832", parties);
    // A numeric id is rejected even though it has the same digits; ids must be JSON strings.
    number_id["id"] = 3001;
    struct Case {
        json data;
        std::string failure;
    };
    // In order: 11 digits, a letter, 30 February, hour 24, details using "catre" where "pentru" is
    // expected, no "titlu", a numeric id. The last is a reply with "eroare" and "titlu" but no
    // "serial", which fails on "serial".
    const Case cases[] = {
        {message_list(json::array({message("1", "20250923183", parties)})),
         "Invalid ANAF date format: '20250923183'. Expected YYYYMMDDHHmm (12 digits)"},
        {message_list(json::array({message("1", "2025092318a2", parties)})),
         "Invalid ANAF date format: '2025092318a2'. Expected YYYYMMDDHHmm (12 digits)"},
        {message_list(json::array({message("1", "202502301200", parties)})),
         "Failed to parse ANAF date '202502301200': day is out of range for month"},
        {message_list(json::array({message("1", "202509232460", parties)})),
         "Failed to parse ANAF date '202509232460': hour must be in 0..23"},
        {message_list(json::array({message("7", "202509231832", "cif_emitent=1 catre cif_beneficiar=2")})),
         "message 7: its details name no seller and buyer: cif_emitent=1 catre cif_beneficiar=2"},
        {without_title, "missing key 'titlu' in the message list"},
        {message_list(json::array({number_id})), "'id' in a message is not a text"},
        {json{{"eroare", "Nu exista mesaje in ultimele 40 zile"}, {"titlu", "Lista Mesaje"}},
         "missing key 'serial' in the message list"},
    };
    // On mismatch the offending JSON is printed to show which case failed.
    for (const auto& c : cases) EXPECT_EQ(failure_of(c.data), c.failure) << c.data.dump();
}
