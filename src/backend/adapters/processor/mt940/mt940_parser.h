#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "adapters/processor/mt940/mt940_tag_parser.h"
#include "domain/interfaces/bank_statement_parser.h"

namespace quorvel {

// SWIFT MT940 statements, as a plain text file or a ZIP archive of such files.
class MT940Parser : public BankStatementParser {
public:
    bool can_parse(const std::filesystem::path& file_path) const override;
    std::vector<BankTransaction> parse(const std::filesystem::path& file_path) const override;
    // A plain file's rows are handed over without being made transactions first; an archive's
    // go through parse.
    void parse_rows(const std::filesystem::path& file_path, const StatementRowSink& sink) const override;
    std::string get_parser_name() const override { return "mt940"; }

    // The transactions of one MT940 text; source_name names it in messages. Throws
    // InvalidValueError "Invalid MT940 format in {source_name}: {e}" when the text cannot be read.
    static std::vector<BankTransaction> parse_text(std::string_view text, const std::string& source_name);

    // The text after the first ":25:" up to a line break or ":", trimmed; absent when there is none.
    static std::optional<std::string> account_number(std::string_view text);

private:
    std::vector<BankTransaction> parse_zip(const std::filesystem::path& file_path) const;
};

// MT940 bytes that arrive in pieces of any size, as a ZIP member's do while it unpacks: cut into
// lines (CR LF, CR or LF), each decoded as UTF-8 with invalid bytes dropped and read into
// statements at once. It holds one line and one field at most besides the statement lines, and
// gives what parse_text gives for the whole decoded text.
class MT940PieceReader {
public:
    // Larger than any real statement line or its details; a longer one is a format error.
    static constexpr std::size_t kMaxFieldBytes = std::size_t{1} << 20;

    MT940PieceReader();
    // Throws mt940::Mt940FormatError at the first field that breaks the grammar.
    void add(std::string_view bytes);
    // Throws InvalidValueError "Invalid MT940 format in {source_name}: {e}" as parse_text does.
    std::vector<BankTransaction> finish(const std::string& source_name);

private:
    void append(std::string_view bytes);
    void end_line();

    mt940::StatementReader statements_;
    std::string line_;
    bool after_cr_ = false;
    std::optional<std::string> account_;
};

}  // namespace quorvel
