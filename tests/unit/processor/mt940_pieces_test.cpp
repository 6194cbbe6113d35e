// MT940 read a piece at a time, as a ZIP member is while it unpacks, must read exactly as the
// whole decoded text does, wherever the pieces happen to end.
#include <gtest/gtest.h>

#include "adapters/processor/mt940/mt940_parser.h"
#include "adapters/processor/text/statement_text.h"
#include "application/errors/errors.h"

namespace quorvel {
namespace {

// Joins the compared fields of each transaction, the hash included, into one string so a mismatch
// shows every differing value at once.
std::string describe(const std::vector<BankTransaction>& transactions) {
    std::string out;
    for (const auto& t : transactions) {
        out += t.account_number + "|" + t.processing_date + "|" + std::to_string(t.amount) + "|" + t.currency + "|" +
               t.transaction_type + "|" + t.transaction_details + "|" + std::to_string(t.intermediate_balance) + "|" +
               t.transaction_hash + "\n";
    }
    return out;
}

// Feeds the bytes to MT940PieceReader in chunks of piece bytes, the last possibly shorter, and
// parses once at finish under the member name.
std::vector<BankTransaction> read_in_pieces(const std::string& bytes, std::size_t piece) {
    MT940PieceReader reader;
    for (std::size_t at = 0; at < bytes.size(); at += piece) reader.add(std::string_view(bytes).substr(at, piece));
    return reader.finish("member.sta");
}

// Four transactions are expected: two in statement A and one each in B and C. The same text is
// tried with LF, CRLF and lone CR endings and with invalid bytes inserted. Every chunk size must
// give what decoding and then parsing the whole text gives, so splits inside a CR LF pair or a
// multibyte sequence change nothing.
TEST(MT940PieceReader, AnySplitGivesWhatTheWholeDecodedTextGives) {
    const std::string lf =
        "\xEF\xBB\xBF:20:A\n:25:\n:25:RO49BTRL0000000000000001\n:28C:1/1\n:60F:C250301EUR10,00\n"
        ":61:250302D1,50NTRFNONREF\n:86:Cafea\ncu lapte\n:61:250303C2,00NMSCNONREF//BANKREF\nmore text\n"
        ":62F:C250331EUR10,50\n-\n:20:B\n:61:250304D3,00NTRFNONREF\n:86:no balances: EUR carries over\n"
        ":20:C\n:61:250305C4,00NTRFNONREF\n:62F:C250331RON4,00\n-}\ntrailing text\n";
    std::string crlf, cr, damaged;
    for (char c : lf) {
        crlf += c == '\n' ? std::string("\r\n") : std::string(1, c);
        cr += c == '\n' ? '\r' : c;
    }
    damaged = lf;
    damaged.insert(damaged.find("Cafea"), "\xFF\xC3");        // a stray byte and a cut sequence
    damaged.insert(damaged.find("\n:61:250303"), "\xE2\x82");  // cut at the line's end

    for (const std::string* text : std::initializer_list<const std::string*>{&lf, &crlf, &cr, &damaged}) {
        const auto whole = MT940Parser::parse_text(statement_text::decode_utf8_dropping_invalid(*text), "member.sta");
        ASSERT_EQ(whole.size(), 4u);
        for (std::size_t piece : {1, 2, 3, 5, 7, 64}) {
            EXPECT_EQ(describe(read_in_pieces(*text, piece)), describe(whole)) << "pieces of " << piece;
        }
    }
}

// For a bad value date, the piece reader must throw the same message as the whole-text parse, file
// name and line included.
TEST(MT940PieceReader, GrammarErrorsReadAsTheyDoInTheWholeText) {
    const std::string bad = ":20:A\n:25:X\n:60F:C250301RON1,00\n:61:2503XXD1,00NTRFNONREF\n";
    try {
        MT940Parser::parse_text(bad, "member.sta");
        FAIL();
    } catch (const InvalidValueError& whole) {
        try {
            read_in_pieces(bad, 3);
            FAIL();
        } catch (const InvalidValueError& pieces) {
            EXPECT_STREQ(pieces.what(), whole.what());
        }
    }
}

// Chunks are 4096 bytes. A single line longer than kMaxFieldBytes, or :86: details whose
// continuation lines total more than twice the bound, must throw during add or finish instead of
// growing without limit; any std::exception is accepted.
TEST(MT940PieceReader, ALineOrFieldPastTheBoundIsRefusedInsteadOfHeld) {
    const std::size_t bound = MT940PieceReader::kMaxFieldBytes;
    const std::string long_line = ":20:A\n" + std::string(bound + 1, 'x');
    const std::string long_details = ":20:A\n:61:250302D1,50NTRFNONREF\n:86:x\n" + [&] {
        std::string lines;
        while (lines.size() <= 2 * bound) lines += std::string(999, 'y') + "\n";
        return lines;
    }();
    for (const std::string* text : {&long_line, &long_details}) {
        MT940PieceReader reader;
        EXPECT_THROW(
            {
                for (std::size_t at = 0; at < text->size(); at += 4096)
                    reader.add(std::string_view(*text).substr(at, 4096));
                reader.finish("member.sta");
            },
            std::exception);
    }
    // Lines after the end mark are not kept, so any number of them costs nothing.
    std::string tail = ":20:A\n:25:X\n:60F:C250301RON1,00\n:61:250302D1,50NTRFNONREF\n-\n";
    while (tail.size() <= 2 * bound) tail += std::string(99, 'z') + "\n";
    // Only the one :61: line before the end mark is returned, although the tail after it totals
    // more than twice the bound and raises nothing.
    EXPECT_EQ(read_in_pieces(tail, 4096).size(), 1u);
}

}  // namespace
}  // namespace quorvel
