/*
 * Turns MT940 statement files, plain or zipped, into bank transactions. can_parse looks at the
 * first 200 characters of a plain file, or of each statement-named archive member, for one of a
 * few tags. parse reads a plain file whole, checks its UTF-8 and hands it to parse_text, which
 * finds the :25: account and lets mt940::parse build the statement lines. parse_rows takes the
 * same steps but passes each line to the sink as views instead of building transactions. Archive
 * members are streamed through MT940PieceReader, which cuts the inflating bytes into lines for a
 * StatementReader, and its finish converts the result the same way.
 */
#include "adapters/processor/mt940/mt940_parser.h"

#include <array>

#include "adapters/processor/mt940/mt940_tag_parser.h"
#include "adapters/archive/zip_archive.h"
#include "adapters/processor/text/statement_text.h"
#include "application/errors/errors.h"
#include "common/log.h"

namespace quorvel {
namespace {

// One match of any of these anywhere in the head is enough. It is a substring search, so the tag
// need not start a line.
constexpr std::array<std::string_view, 5> kTags = {":20:", ":25:", ":28C:", ":60F:", ":61:"};
// Plain files are cut to this many UTF-8 characters. For archive members it is the head length
// asked of ZipArchive::read.
constexpr std::size_t kHeadLength = 200;
// Larger than any real statement; stops an archive that inflates without end.
constexpr std::size_t kMaxMemberBytes = std::size_t{256} << 20;


bool has_mt940_tag(std::string_view head) {
    for (auto tag : kTags) {
        if (head.find(tag) != std::string_view::npos) return true;
    }
    return false;
}

// The check is by extension only, and ".txt" is included, so can_parse still looks for a tag
// before it claims such a file.
bool is_plain_mt940_name(const std::filesystem::path& path) {
    return statement_text::has_extension(path, {".mt940", ".sta", ".txt", ".940"});
}

// Folders and hidden members ("." first) are never statements.
bool is_statement_member(const std::string& name) {
    return !name.empty() && name.back() != '/' && name.front() != '.' && is_plain_mt940_name(name);
}

// The first count characters of UTF-8 text (fewer when it is shorter).
std::string_view first_characters(std::string_view text, std::size_t count) {
    // Each step moves past one lead byte and then any continuation bytes (10xxxxxx), so a
    // character is never split. For example, "aé" with count 1 gives "a", and with count 2 gives
    // all three bytes.
    std::size_t i = 0;
    while (i < text.size() && count > 0) {
        ++i;
        while (i < text.size() && (static_cast<unsigned char>(text[i]) & 0xC0) == 0x80) ++i;
        --count;
    }
    return text.substr(0, i);
}

// The text without its blanks at either end, moved rather than copied when it has none.
std::string trimmed(std::string& text) {
    const std::string_view inner = statement_text::trim(text);
    // When trim removed nothing, the whole buffer is moved out and the source string is left
    // moved-from. Otherwise the source is untouched and a copy of the inner part is returned.
    if (inner.size() == text.size()) return std::move(text);
    return std::string(inner);
}

// Only the date, amount, currency, type code and details come from the :61: line. The counterpart
// fields stay empty, and every transaction gets the same closing balance.
BankTransaction to_transaction(mt940::StatementLine& line, const std::string& account, double closing_balance) {
    std::string details;
    // The :86: details win when they hold any non-blank text. Otherwise the text after the
    // references on the :61: line and its continuation lines is used.
    if (line.transaction_details && !statement_text::trim(*line.transaction_details).empty()) {
        details = trimmed(*line.transaction_details);
    } else {
        details = trimmed(line.extra_details);
    }
    // The currency and the trimmed texts are moved out of line, so the statement line no longer
    // holds them afterwards.
    return BankTransaction(StatementFields{
        .account_number = account,
        .processing_date = line.date.iso(),
        .amount = line.amount.amount,
        .currency = std::move(line.amount.currency),
        .transaction_type = trimmed(line.id),
        .beneficiary_name = "",
        .beneficiary_address = "",
        .beneficiary_account = "",
        .beneficiary_bank = "",
        .transaction_details = std::move(details),
        .intermediate_balance = closing_balance,
        .counterpart_cui = "",
    });
}

// The statement lines are used up: their texts move into the transactions.
std::vector<BankTransaction> to_transactions(mt940::Statements& statements, const std::string& account,
                                            const std::string& source_name) {
    // Without a :62F: field the balance is 0.0 for every transaction. With several, the last one
    // wins, because close_field overwrites it each time.
    const double closing_balance =
        statements.final_closing_balance ? statements.final_closing_balance->amount.amount : 0.0;
    std::vector<BankTransaction> transactions;
    transactions.reserve(statements.lines.size());
    for (auto& line : statements.lines) {
        // A failure in one line is logged and skipped so the rest still convert. The count logged
        // below counts only the successes.
        try {
            transactions.push_back(to_transaction(line, account, closing_balance));
        } catch (const std::exception& e) {
            log::warning("Error parsing transaction in " + source_name + ": " + e.what());
        }
    }
    log::info("Parsed " + std::to_string(transactions.size()) + " transactions from " + source_name);
    return transactions;
}

}  // namespace

// statements_ gets the same byte cap that append applies to one raw line, so a field spread over
// many lines is bounded too.
MT940PieceReader::MT940PieceReader() : statements_(kMaxFieldBytes) {}

void MT940PieceReader::add(std::string_view bytes) {
    std::size_t pos = 0;
    // A CR that ended the previous piece may have its LF at the start of this one. Skipping that
    // LF keeps a CR LF split across two pieces from counting as two breaks.
    if (after_cr_ && !bytes.empty()) {
        after_cr_ = false;
        if (bytes.front() == '\n') pos = 1;
    }
    while (pos < bytes.size()) {
        // For example, pieces "ab\r" and "\ncd": the first ends the line "ab" and sets after_cr_;
        // the second skips the LF and buffers "cd" until another break or finish.
        const std::size_t end = bytes.find_first_of("\r\n", pos);
        if (end == std::string_view::npos) {
            // A tail with no break stays buffered in line_ so the next piece can continue it.
            append(bytes.substr(pos));
            return;
        }
        append(bytes.substr(pos, end - pos));
        end_line();
        pos = end + 1;
        // A lone CR, CR LF, or LF alone each ends exactly one line.
        if (bytes[end] == '\r') {
            if (pos == bytes.size()) after_cr_ = true;
            else if (bytes[pos] == '\n') ++pos;
        }
    }
}

void MT940PieceReader::append(std::string_view bytes) {
    // The check covers the buffered line plus the new bytes, so an endless line fails before line_
    // grows past kMaxFieldBytes.
    if (line_.size() + bytes.size() > kMaxFieldBytes)
        throw mt940::Mt940FormatError("a line is longer than " + std::to_string(kMaxFieldBytes) + " bytes");
    line_.append(bytes);
}

// Invalid UTF-8 never spans a line break, so decoding line by line drops what decoding the
// whole text would.
void MT940PieceReader::end_line() {
    const std::string text = statement_text::decode_utf8_dropping_invalid(line_);
    line_.clear();
    // Only the first line with a non-empty :25: value sets the account. Later :25: fields are
    // ignored, as account_number does on a whole text.
    if (!account_) account_ = MT940Parser::account_number(text);
    statements_.add_line(text);
}

std::vector<BankTransaction> MT940PieceReader::finish(const std::string& source_name) {
    mt940::Statements statements;
    try {
        // A last line with no trailing break is still in line_ and must be ended before the reader
        // finishes, or its field would be lost.
        if (!line_.empty()) end_line();
        statements = statements_.finish();
    } catch (const mt940::Mt940FormatError& e) {
        // Errors from the last line or the closing field get parse_text's wording. Errors thrown
        // earlier by add are wrapped by the caller instead.
        throw InvalidValueError("Invalid MT940 format in " + source_name + ": " + e.what());
    }
    if (!account_) log::warning("Could not find :25: field in MT940 content");
    return to_transactions(statements, account_.value_or(""), source_name);
}

std::optional<std::string> MT940Parser::account_number(std::string_view text) {
    std::size_t pos = 0;
    // A ":25:" followed at once by a break or ':' gives an empty value, and the search resumes one
    // byte further. For example, ":25:\n:25: X1 \n" skips the first and returns "X1".
    while ((pos = text.find(":25:", pos)) != std::string_view::npos) {
        const std::size_t start = pos + 4;
        const std::size_t end = text.find_first_of("\r\n:", start);
        const std::string_view value =
            text.substr(start, end == std::string_view::npos ? std::string_view::npos : end - start);
        if (!value.empty()) return std::string(statement_text::trim(value));
        pos += 1;
    }
    return std::nullopt;
}

std::vector<BankTransaction> MT940Parser::parse_text(std::string_view text, const std::string& source_name) {
    // The account is searched in the raw text before parsing. A missing :25: only warns, and the
    // transactions get an empty account.
    const std::optional<std::string> account = account_number(text);
    if (!account) log::warning("Could not find :25: field in MT940 content");
    mt940::Statements statements;
    try {
        statements = mt940::parse(text);
    } catch (const std::exception& e) {
        throw InvalidValueError("Invalid MT940 format in " + source_name + ": " + e.what());
    }
    return to_transactions(statements, account.value_or(""), source_name);
}

bool MT940Parser::can_parse(const std::filesystem::path& file_path) const {
    // A .zip is recognised by extension. It counts only if the archive opens and has a
    // statement-named member whose head shows a tag, and any error while opening or reading means
    // false.
    if (statement_text::has_extension(file_path, {".zip"})) {
        try {
            ZipArchive archive(file_path);
            for (std::size_t i = 0; i < archive.size(); ++i) {
                const std::string name = archive.name(i);
                if (!is_statement_member(name)) continue;
                // Only a head of kHeadLength is asked for. Invalid bytes are dropped before the
                // tag search, whereas the plain-file path below rejects them.
                const std::string head = archive.read(i, kHeadLength, false);
                if (has_mt940_tag(statement_text::decode_utf8_dropping_invalid(head))) return true;
            }
        } catch (const std::exception& e) {
            log::debug(std::string("Error checking MT940 zip format: ") + e.what());
        }
        return false;
    }
    if (!is_plain_mt940_name(file_path)) return false;
    try {
        // 200 characters take at most 800 bytes.
        const std::string bytes = statement_text::read_file_head(file_path, 4 * kHeadLength);
        const std::string_view head = first_characters(bytes, kHeadLength);
        // An encoding error is forgiven only when the head spans the whole 800-byte read, that is,
        // when the characters run right up to the limit where one may have been cut.
        if (auto error = statement_text::utf8_error(head)) {
            // A character cut by the read limit is not an error of the file.
            if (!(head.size() == bytes.size() && bytes.size() == 4 * kHeadLength)) throw std::runtime_error(*error);
        }
        return has_mt940_tag(head);
    } catch (const std::exception& e) {
        log::debug(std::string("Error checking MT940 format: ") + e.what());
        return false;
    }
}

std::vector<BankTransaction> MT940Parser::parse(const std::filesystem::path& file_path) const {
    // An archive takes the streamed path, while a plain file is read whole into memory.
    if (statement_text::has_extension(file_path, {".zip"})) return parse_zip(file_path);

    const std::string bytes = statement_text::read_file(file_path);
    try {
        // Invalid UTF-8 rejects a plain file outright, whereas archive members drop bad bytes.
        // Errors, including parse_text's own, are wrapped once more, so messages read "Invalid
        // MT940 format: Invalid MT940 format in ...".
        if (auto error = statement_text::utf8_error(bytes)) throw InvalidValueError(*error);
        return parse_text(bytes, file_path.string());
    } catch (const std::exception& e) {
        throw InvalidValueError(std::string("Invalid MT940 format: ") + e.what());
    }
}

void MT940Parser::parse_rows(const std::filesystem::path& file_path, const StatementRowSink& sink) const {
    // Archives have no view-based path here and are handed to the base implementation.
    if (statement_text::has_extension(file_path, {".zip"})) return BankStatementParser::parse_rows(file_path, sink);

    // As parse and parse_text, up to the statement lines.
    const std::string bytes = statement_text::read_file(file_path);
    const std::string source_name = file_path.string();
    std::optional<std::string> account;
    mt940::Statements statements;
    try {
        if (auto error = statement_text::utf8_error(bytes)) throw InvalidValueError(*error);
        account = account_number(bytes);
        if (!account) log::warning("Could not find :25: field in MT940 content");
        try {
            statements = mt940::parse(bytes);
        } catch (const std::exception& e) {
            throw InvalidValueError("Invalid MT940 format in " + source_name + ": " + e.what());
        }
    } catch (const std::exception& e) {
        throw InvalidValueError(std::string("Invalid MT940 format: ") + e.what());
    }

    // Then each line as the row to_transaction makes of it, in views.
    const double closing_balance =
        statements.final_closing_balance ? statements.final_closing_balance->amount.amount : 0.0;
    StatementFieldsView row;
    // The views in row point into account, date and the statement lines, all of which outlive each
    // sink call, so the sink must copy whatever it keeps.
    row.account_number = account ? std::string_view(*account) : std::string_view();
    row.intermediate_balance = closing_balance;
    // date is reused on each iteration, so the processing_date view stays valid until the next
    // line overwrites it.
    std::string date;
    // The counterpart name, address, account, bank and cui are never assigned, so they keep what
    // the default-constructed row held, as to_transaction leaves them empty.
    for (const auto& line : statements.lines) {
        if (line.transaction_details && !statement_text::trim(*line.transaction_details).empty()) {
            row.transaction_details = statement_text::trim(*line.transaction_details);
        } else {
            row.transaction_details = statement_text::trim(line.extra_details);
        }
        date = line.date.iso();
        row.processing_date = date;
        row.amount = line.amount.amount;
        row.currency = line.amount.currency;
        row.transaction_type = statement_text::trim(line.id);
        sink(row);
    }
    // Unlike to_transactions, no line is skipped on error here: a sink exception propagates, so
    // the logged count is every statement line.
    log::info("Parsed " + std::to_string(statements.lines.size()) + " transactions from " + source_name);
}

std::vector<BankTransaction> MT940Parser::parse_zip(const std::filesystem::path& file_path) const {
    std::unique_ptr<ZipArchive> archive;
    try {
        // NotAZipError becomes an invalid-value error, and any other opening failure becomes a
        // read error.
        archive = std::make_unique<ZipArchive>(file_path);
    } catch (const NotAZipError&) {
        throw InvalidValueError("Invalid zip file: " + file_path.string());
    } catch (const std::exception&) {
        throw FileReadError("Cannot read zip file: " + file_path.string());
    }

    std::vector<BankTransaction> transactions;
    for (std::size_t i = 0; i < archive->size(); ++i) {
        const std::string name = archive->name(i);
        if (!is_statement_member(name)) continue;
        log::info("Processing MT940 file from zip: " + name);
        try {
            // Read as it unpacks: a member never sits in memory whole, however large it is.
            MT940PieceReader reader;
            try {
                // Format errors from add surface here mid-stream and are given the member name.
                // finish words its own errors the same way.
                archive->read_pieces(i, kMaxMemberBytes, [&](std::string_view piece) { reader.add(piece); });
            } catch (const mt940::Mt940FormatError& e) {
                throw InvalidValueError("Invalid MT940 format in " + name + ": " + e.what());
            }
            auto member = reader.finish(name);
            transactions.insert(transactions.end(), std::make_move_iterator(member.begin()),
                                std::make_move_iterator(member.end()));
        } catch (const std::exception& e) {
            log::warning("Error parsing MT940 file " + name + " from zip: " + e.what());
        }
    }
    return transactions;
}

}  // namespace quorvel
