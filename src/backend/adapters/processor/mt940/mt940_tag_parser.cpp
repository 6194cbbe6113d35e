/*
 * Reads MT940 text line by line into statement lines and a final closing balance. StatementReader
 * recognises tag lines, gathers continuation lines for :61: and :86: fields, and parses each field
 * when the next tag or a terminator closes it. A :61: becomes a StatementLine through
 * parse_statement_line, the :86: text that follows attaches to the last such line, and :62F: is
 * read by parse_balance. Each :20: closes a statement and gives its lines the currency its first
 * balance named. parse splits a whole text on line breaks and drives one reader; streamed callers
 * call add_line themselves and finish once at the end.
 */
#include "adapters/processor/mt940/mt940_tag_parser.h"

#include <charconv>
#include <chrono>
#include <cstdio>

namespace quorvel::mt940 {
namespace {

bool is_digit(char c) { return c >= '0' && c <= '9'; }
bool is_upper(char c) { return c >= 'A' && c <= 'Z'; }
bool is_alnum(char c) { return is_digit(c) || is_upper(c) || (c >= 'a' && c <= 'z'); }

bool digits_at(std::string_view s, std::size_t pos, std::size_t count) {
    if (pos + count > s.size()) return false;
    for (std::size_t i = pos; i < pos + count; ++i) {
        if (!is_digit(s[i])) return false;
    }
    return true;
}

// Expects digits_at to have passed for the same range, since it does no checking of its own.
int number_at(std::string_view s, std::size_t pos, std::size_t count) {
    int value = 0;
    for (std::size_t i = pos; i < pos + count; ++i) value = value * 10 + (s[i] - '0');
    return value;
}

// std::chrono checks the month range and the day of the month, including leap years. For example,
// 2023-02-29 is rejected and 2024-02-29 accepted.
bool valid_date(const Date& date) {
    using namespace std::chrono;
    return year_month_day(year(date.year), month(static_cast<unsigned>(date.month)),
                          day(static_cast<unsigned>(date.day)))
        .ok();
}

// Years are written with two digits; statements are not older than 1980.
int full_year(int two_digits) { return two_digits < 80 ? 2000 + two_digits : 1900 + two_digits; }

// Trims spaces, tabs and CR from the end. trim_both then trims only spaces and tabs from the
// front.
std::string_view trim_right(std::string_view s) {
    while (!s.empty() && (s.back() == ' ' || s.back() == '\t' || s.back() == '\r')) s.remove_suffix(1);
    return s;
}

std::string_view trim_both(std::string_view s) {
    s = trim_right(s);
    while (!s.empty() && (s.front() == ' ' || s.front() == '\t')) s.remove_prefix(1);
    return s;
}

// Long fields are cut in messages so that a damaged file cannot flood the log.
std::string quoted(std::string_view content) {
    constexpr std::size_t kMax = 80;
    std::string out = "'" + std::string(content.substr(0, kMax));
    if (content.size() > kMax) out += "...";
    return out + "'";
}

// Reads "123,45" (or "123.45", or "123"); pos moves past it.
std::optional<double> read_amount(std::string_view s, std::size_t& pos) {
    // For example, "1234,5X" collects "1234", turns the comma into ".", and adds "5", giving
    // 1234.5 with pos on 'X'. "12," becomes "12" with pos after the comma, and no sign is
    // accepted.
    std::string number;
    while (pos < s.size() && is_digit(s[pos])) number.push_back(s[pos++]);
    if (number.empty()) return std::nullopt;
    if (pos < s.size() && (s[pos] == ',' || s[pos] == '.')) {
        ++pos;
        number.push_back('.');
        while (pos < s.size() && is_digit(s[pos])) number.push_back(s[pos++]);
        if (number.back() == '.') number.pop_back();
    }
    double value = 0.0;
    // from_chars reads the normalised text with '.' as the decimal point regardless of locale. A
    // rejected or partly read number gives nullopt.
    const auto [end, ec] = std::from_chars(number.data(), number.data() + number.size(), value);
    if (ec != std::errc() || end != number.data() + number.size()) return std::nullopt;
    return value;
}

// Empty lines are dropped and the rest are joined with one newline, so "" plus "a" gives "a", and
// then "b" gives "a\nb".
void append_line(std::string& text, std::string_view line) {
    if (line.empty()) return;
    if (!text.empty()) text.push_back('\n');
    text.append(line);
}

// Accepts ":NN:" and ":NNX:" with X an uppercase letter, and returns the tag without its colons.
// For example, ":28C:00001" gives tag "28C" and content "00001", while ":2:" and ":28c:" are not
// tags.
bool read_tag(std::string_view line, std::string_view& tag, std::string_view& content) {
    if (line.size() < 4 || line[0] != ':' || !is_digit(line[1]) || !is_digit(line[2])) return false;
    if (line[3] == ':') {
        tag = line.substr(1, 2);
        content = line.substr(4);
        return true;
    }
    if (line.size() >= 5 && is_upper(line[3]) && line[4] == ':') {
        tag = line.substr(1, 3);
        content = line.substr(5);
        return true;
    }
    return false;
}

// "-" closes a message; "-}" closes one inside a SWIFT envelope.
bool is_terminator(std::string_view line) {
    line = trim_both(line);
    return line == "-" || line.starts_with("-}");
}

// All these share the layout of mark, six-digit date, currency and amount that currency_of and
// parse_balance read.
bool is_balance_tag(std::string_view tag) {
    return tag == "60F" || tag == "60M" || tag == "62F" || tag == "62M" || tag == "64" || tag == "65";
}

// The currency a balance-like field names in its first line, or "".
std::string currency_of(std::string_view tag, std::string_view content) {
    std::size_t pos;
    if (is_balance_tag(tag)) {
        // Balance fields put the currency after the mark and the date, :34F: starts with it, and
        // :90D:/:90C: put it after the entry count. For example, "C230131EUR100,00" gives "EUR".
        if (content.empty() || (content[0] != 'C' && content[0] != 'D') || !digits_at(content, 1, 6)) return {};
        pos = 7;
    } else if (tag == "34F") {
        pos = 0;
    } else if (tag == "90D" || tag == "90C") {
        pos = 0;
        while (pos < content.size() && is_digit(content[pos])) ++pos;
    } else {
        return {};
    }
    // A field without three uppercase letters at that spot gives "" rather than an error, so it
    // never sets the currency.
    if (pos + 3 > content.size()) return {};
    for (std::size_t i = pos; i < pos + 3; ++i) {
        if (!is_upper(content[i])) return {};
    }
    return std::string(content.substr(pos, 3));
}

}  // namespace

std::string Date::iso() const {
    // Dates read from a statement always have four-digit years and two-digit months and days.
    if (year >= 0 && year <= 9999 && month >= 0 && month <= 99 && day >= 0 && day <= 99) {
        // The fast path writes the digits directly. For example, year 2024, month 3 and day 7 give
        // "2024-03-07".
        char out[10] = {static_cast<char>('0' + year / 1000), static_cast<char>('0' + year / 100 % 10),
                        static_cast<char>('0' + year / 10 % 10), static_cast<char>('0' + year % 10), '-',
                        static_cast<char>('0' + month / 10), static_cast<char>('0' + month % 10), '-',
                        static_cast<char>('0' + day / 10), static_cast<char>('0' + day % 10)};
        return std::string(out, sizeof out);
    }
    // Out-of-range values fall back to snprintf, which widens the fields or adds signs as needed.
    // 40 bytes hold three ints and the dashes.
    char out[40];
    std::snprintf(out, sizeof out, "%04d-%02d-%02d", year, month, day);
    return out;
}

// For example, "2301310131C100,00NTRFREF1//BANK1" gives value date 2023-01-31, entry date
// 2023-01-31, mark "C", no funds code, +100.00, type "NTRF", customer reference "REF1" and bank
// reference "BANK1". fail throws, so nothing after a failed check runs.
StatementLine parse_statement_line(std::string_view content) {
    const auto fail = [&](const char* why) {
        throw Mt940FormatError("invalid :61: statement line " + quoted(content) + ": " + why);
    };
    StatementLine line;
    if (!digits_at(content, 0, 6)) fail("no value date");
    line.date = Date{full_year(number_at(content, 0, 2)), number_at(content, 2, 2), number_at(content, 4, 2)};
    if (!valid_date(line.date)) fail("the value date is not a calendar date");
    std::size_t pos = 6;

    if (digits_at(content, pos, 4)) {
        // The entry date has no year: it takes the value date's year and moves by one when the
        // months are more than six apart. A value date of 2024-01-02 with entry "1231" gives
        // 2023-12-31.
        Date entry{line.date.year, number_at(content, pos, 2), number_at(content, pos + 2, 2)};
        // The entry date may fall in the next or previous year around New Year.
        if (entry.month - line.date.month > 6) --entry.year;
        if (line.date.month - entry.month > 6) ++entry.year;
        // An entry date that is not a calendar date is dropped rather than failing the line, but
        // its four digits are still consumed.
        if (valid_date(entry)) line.entry_date = entry;
        pos += 4;
    }

    // A two-letter mark starting with R or E is tried first, then a single C or D; anything else
    // fails the line.
    if (pos + 1 < content.size() && (content[pos] == 'R' || content[pos] == 'E') &&
        (content[pos + 1] == 'C' || content[pos + 1] == 'D')) {
        line.debit_credit_mark = std::string(content.substr(pos, 2));
        pos += 2;
    } else if (pos < content.size() && (content[pos] == 'C' || content[pos] == 'D')) {
        line.debit_credit_mark = std::string(content.substr(pos, 1));
        pos += 1;
    } else {
        fail("no debit/credit mark");
    }

    // One uppercase letter between the mark and the amount is the funds code. For example,
    // "DX25,00" gives mark "D", funds code "X" and -25.00.
    if (pos < content.size() && is_upper(content[pos])) line.funds_code = std::string(content.substr(pos++, 1));

    const auto amount = read_amount(content, pos);
    if (!amount) fail("no amount");
    // A debit, or the reversal of a credit, takes money out of the account.
    const char direction = line.debit_credit_mark.back();
    const bool reversal = line.debit_credit_mark.front() == 'R';
    // So C gives +, D gives -, RC gives - and RD gives +. A leading E is not a reversal, so it
    // keeps the sign of its second letter.
    const bool outgoing = (direction == 'D') != reversal;
    line.amount.amount = outgoing ? -*amount : *amount;

    // The type is four characters, an uppercase letter followed by three letters or digits, such
    // as "NTRF". Fewer than four left fails the line.
    if (pos + 4 > content.size() || !is_upper(content[pos]) || !is_alnum(content[pos + 1]) ||
        !is_alnum(content[pos + 2]) || !is_alnum(content[pos + 3])) {
        fail("no transaction type");
    }
    line.id = std::string(content.substr(pos, 4));
    pos += 4;

    // References: the account owner's (at most 16 characters), then "//" and the bank's. Some banks
    // write more text on the same line; it is kept with the supplementary details.
    std::string_view rest = content.substr(pos);
    std::string_view remainder;
    const std::size_t slashes = rest.find("//");
    if (slashes != std::string_view::npos) {
        line.customer_reference = std::string(trim_both(rest.substr(0, slashes)));
        const std::string_view bank = rest.substr(slashes + 2);
        line.bank_reference = std::string(trim_both(bank.substr(0, 16)));
        // The bank reference is capped at 16 characters. For example, "A//0123456789ABCDEFXYZ"
        // gives bank reference "0123456789ABCDEF" and leaves "XYZ" for the details.
        if (bank.size() > 16) remainder = bank.substr(16);
    } else {
        line.customer_reference = std::string(trim_both(rest.substr(0, 16)));
        if (rest.size() > 16) remainder = rest.substr(16);
    }
    append_line(line.extra_details, trim_both(remainder));
    return line;
}

// For example, "D240229EUR1500,50" gives date 2024-02-29, currency EUR and -1500.5.
Balance parse_balance(std::string_view content) {
    const auto fail = [&](const char* why) {
        throw Mt940FormatError("invalid balance " + quoted(content) + ": " + why);
    };
    Balance balance;
    if (content.empty() || (content[0] != 'C' && content[0] != 'D')) fail("no debit/credit mark");
    if (!digits_at(content, 1, 6)) fail("no date");
    balance.date = Date{full_year(number_at(content, 1, 2)), number_at(content, 3, 2), number_at(content, 5, 2)};
    if (!valid_date(balance.date)) fail("the date is not a calendar date");
    if (content.size() < 10 || !is_upper(content[7]) || !is_upper(content[8]) || !is_upper(content[9]))
        fail("no currency");
    balance.amount.currency = std::string(content.substr(7, 3));
    std::size_t pos = 10;
    const auto amount = read_amount(content, pos);
    if (!amount) fail("no amount");
    // Any trailing text other than blanks fails the balance, unlike :61:, where extra text is
    // kept.
    if (!trim_both(content.substr(pos)).empty()) fail("unexpected text after the amount");
    balance.amount.amount = content[0] == 'D' ? -*amount : *amount;
    return balance;
}

StatementReader::StatementReader(std::size_t max_field_bytes) : max_field_bytes_(max_field_bytes) {}

void StatementReader::add_line(std::string_view line) {
    // Every line given is counted, tagged or not, so error messages name the first line of the
    // failing field.
    ++line_number_;
    // The three marker bytes are stripped from the very first line only, so the first tag still
    // starts at column 0.
    if (line_number_ == 1 && line.starts_with("\xEF\xBB\xBF")) line.remove_prefix(3);
    std::string_view tag, content;
    if (read_tag(line, tag, content)) {
        // A new tag first closes the previous field, so that field's parse errors surface here. A
        // :20: then ends the statement, so the previous lines get their currency before the new
        // statement begins.
        close_field();
        if (tag == "20") end_statement();
        field_.tag.assign(tag);
        field_.line_number = line_number_;
        field_.text.clear();
        // keep appends lines back to back in text and records where each one ends in ends.
        field_.ends.clear();
        field_.bytes = 0;
        // Only statement lines and their details read past the first line.
        field_.keeps_lines = tag == "61" || tag == "86";
        keep(content);
        // Only the first field in a statement that names a currency sets it; later balances do not
        // change it.
        if (statement_currency_.empty()) statement_currency_ = currency_of(tag, content);
        open_ = true;
    } else if (is_terminator(line)) {
        close_field();
    } else if (open_ && field_.keeps_lines) {
        keep(line);
    }
}

void StatementReader::keep(std::string_view line) {
    // bytes counts only this field's kept text, so the cap is per field. Going over it throws
    // before the text grows.
    field_.bytes += line.size();
    if (field_.bytes > max_field_bytes_) {
        throw Mt940FormatError("line " + std::to_string(field_.line_number) + ": field :" + field_.tag +
                               ": is longer than " + std::to_string(max_field_bytes_) + " bytes");
    }
    field_.text.append(line);
    field_.ends.push_back(field_.text.size());
}

void StatementReader::close_field() {
    // open_ is cleared first, so a field is parsed at most once, even when parsing throws.
    if (!open_) return;
    open_ = false;
    const OpenField& field = field_;
    try {
        if (field.tag == "61") {
            // Only the first line is parsed as the statement line; the field's later lines are
            // added to its extra details.
            StatementLine line = parse_statement_line(trim_right(field.line(0)));
            for (std::size_t i = 1; i < field.line_count(); ++i) append_line(line.extra_details, trim_both(field.line(i)));
            result_.lines.push_back(std::move(line));
            // While details_open_ is set, the :86: fields that follow attach to this line. Any
            // other tag clears it, so a :86: after a :62F: is dropped.
            details_open_ = true;
        } else if (field.tag == "86") {
            if (!details_open_) return;  // information about the whole statement
            // Several :86: fields after one :61: are joined with newlines. Their lines are trimmed
            // on the right only, so leading blanks are kept.
            auto& details = result_.lines.back().transaction_details;
            std::string text_86;
            for (std::size_t i = 0; i < field.line_count(); ++i) append_line(text_86, trim_right(field.line(i)));
            if (!details) {
                details = std::move(text_86);
            } else {
                append_line(*details, text_86);
            }
        } else {
            details_open_ = false;
            // Each :62F: overwrites the one before, so over several statements the last closing
            // balance is kept. Other balance tags are not parsed here.
            if (field.tag == "62F") result_.final_closing_balance = parse_balance(trim_right(field.line(0)));
        }
    } catch (const Mt940FormatError& e) {
        throw Mt940FormatError("line " + std::to_string(field_.line_number) + ": " + e.what());
    }
}

// Each statement's currency is the one its first balance names, wherever that balance stands;
// a statement without one keeps the currency of the statement before it.
void StatementReader::end_statement() {
    if (!statement_currency_.empty()) known_currency_ = statement_currency_;
    // Lines from statement_first_line_ on belong to the current statement; afterwards the index
    // moves past them.
    for (std::size_t i = statement_first_line_; i < result_.lines.size(); ++i)
        result_.lines[i].amount.currency = known_currency_;
    statement_first_line_ = result_.lines.size();
    statement_currency_.clear();
}

Statements StatementReader::finish() {
    // close_field must come first, so the last :61: is in result_ before end_statement gives it a
    // currency.
    close_field();
    end_statement();
    return std::move(result_);
}

// Line breaks are CR LF, CR or LF. For example, "a\r\n\r\nb" feeds "a", "" and "b", and a trailing
// break adds no empty line.
Statements parse(std::string_view text) {
    StatementReader reader;
    std::size_t pos = 0;
    while (pos < text.size()) {
        const std::size_t end = text.find_first_of("\r\n", pos);
        reader.add_line(text.substr(pos, end == std::string_view::npos ? std::string_view::npos : end - pos));
        if (end == std::string_view::npos) {
            pos = text.size();
        } else {
            pos = end + ((text[end] == '\r' && end + 1 < text.size() && text[end + 1] == '\n') ? 2 : 1);
        }
    }
    return reader.finish();
}

}  // namespace quorvel::mt940
