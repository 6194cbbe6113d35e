/*
 * Reads the day's BNR exchange rates from an HTML page without an HTML parser. A small
 * hand-written scanner finds the div headed "Curs Bnr Azi", takes the text of the body div that
 * follows it, and a regex pulls out the "1 CODE = number Lei" lines. BnrRatesPage fetches the page
 * over HTTP and hands the body to parse_bnr_rates_page. fetch_bnr_rates turns any failure into an
 * empty result and a log entry.
 */
#include "adapters/exchange_rates/bnr_rates_page.h"

#include <chrono>
#include <optional>
#include <regex>

#include "adapters/http/http_client.h"
#include "common/log.h"
#include "config/settings.h"

namespace quorvel {
namespace {

constexpr std::chrono::seconds kPageTimeout{10};

bool is_space(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\f' || c == '\v'; }

char lower(char c) { return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c; }

// Position of `needle` in `text` from `from`, ignoring ASCII case; npos when absent.
size_t find_icase(std::string_view text, std::string_view needle, size_t from) {
    // An empty needle gives npos rather than a match at `from`, so callers that loop on the result
    // cannot spin in place.
    if (needle.empty() || text.size() < needle.size()) return std::string_view::npos;
    for (size_t i = from; i + needle.size() <= text.size(); ++i) {
        size_t k = 0;
        while (k < needle.size() && lower(text[i + k]) == lower(needle[k])) ++k;
        if (k == needle.size()) return i;
    }
    return std::string_view::npos;
}

struct Tag {
    size_t begin = 0;  // at '<'
    size_t end = 0;    // just past '>'
    std::string class_value;
};

// The value of the class attribute of an opening tag's text ("<div class='a b' id=x>").
std::string class_attribute(std::string_view tag) {
    size_t at = 0;
    while ((at = find_icase(tag, "class", at)) != std::string_view::npos) {
        // "class" counts only after whitespace, so "data-class=x" is skipped; position 0 can never
        // qualify, because the tag text always begins with "<div".
        const bool word_start = at > 0 && (is_space(tag[at - 1]));
        size_t p = at + 5;
        while (p < tag.size() && is_space(tag[p])) ++p;
        if (!word_start || p >= tag.size() || tag[p] != '=') {
            at += 5;
            continue;
        }
        ++p;
        while (p < tag.size() && is_space(tag[p])) ++p;
        if (p >= tag.size()) return "";
        if (tag[p] == '"' || tag[p] == '\'') {
            const char quote = tag[p];
            const size_t close = tag.find(quote, p + 1);
            // An unclosed quote takes everything up to the end of the tag text.
            return std::string(tag.substr(p + 1, close == std::string_view::npos ? std::string_view::npos : close - p - 1));
        }
        size_t stop = p;
        while (stop < tag.size() && !is_space(tag[stop]) && tag[stop] != '>') ++stop;
        return std::string(tag.substr(p, stop - p));
    }
    return "";
}

// The `div` opening tag that starts at or after `from`.
std::optional<Tag> next_div(std::string_view html, size_t from) {
    size_t at = from;
    while ((at = find_icase(html, "<div", at)) != std::string_view::npos) {
        const size_t after = at + 4;
        // The name must end right after "div", so "<divider" is not taken as a div.
        if (after < html.size() && (is_space(html[after]) || html[after] == '>' || html[after] == '/')) {
            const size_t close = html.find('>', after);
            // A tag with no closing '>' ends the search for the whole page.
            if (close == std::string_view::npos) return std::nullopt;
            return Tag{at, close + 1, class_attribute(html.substr(at, close + 1 - at))};
        }
        at = after;
    }
    return std::nullopt;
}

bool has_class(const std::string& classes, std::string_view wanted) {
    size_t i = 0;
    while (i < classes.size()) {
        while (i < classes.size() && is_space(classes[i])) ++i;
        size_t j = i;
        while (j < classes.size() && !is_space(classes[j])) ++j;
        // Classes are matched as whole blank-separated words: "panel-heading-x" does not count as
        // "panel-heading".
        if (std::string_view(classes).substr(i, j - i) == wanted) return true;
        i = j;
    }
    return false;
}

// Text of markup with its tags removed and blanks at both ends dropped.
std::string text_of(std::string_view markup) {
    std::string out;
    bool in_tag = false;
    for (char c : markup) {
        // A '<' in text starts a tag and a '>' ends it, so for example "<b>Curs</b> Bnr" yields
        // "Curs Bnr".
        if (c == '<') in_tag = true;
        else if (c == '>') in_tag = false;
        else if (!in_tag) out += c;
    }
    size_t b = 0, e = out.size();
    while (b < e && is_space(out[b])) ++b;
    while (e > b && is_space(out[e - 1])) --e;
    return out.substr(b, e - b);
}

// What lies inside the rates panel's body; empty when the page has no such panel.
std::string_view panel_content(std::string_view html) {
    size_t from = 0;
    // The scan moves past each div it inspects, so every div on the page is tried at most once as
    // a heading.
    while (auto heading = next_div(html, from)) {
        from = heading->end;
        if (!has_class(heading->class_value, "panel-heading")) continue;
        // The heading ends at the first "</div" after its opening tag, so a div nested inside the
        // heading would cut its text short.
        const size_t heading_close = find_icase(html, "</div", heading->end);
        if (heading_close == std::string_view::npos) break;
        // The heading text must match exactly after its tags and outer blanks are removed,
        // including its letter case.
        if (text_of(html.substr(heading->end, heading_close - heading->end)) != "Curs Bnr Azi") continue;
        size_t p = html.find('>', heading_close);
        if (p == std::string_view::npos) break;
        ++p;
        while (p < html.size() && is_space(html[p])) ++p;
        auto body = next_div(html, p);
        // The body div must follow the heading's closing tag with nothing but blanks in between.
        // Its class attribute must begin with "panel-body"; unlike has_class, this checks only the
        // start of the string.
        if (!body || body->begin != p || body->class_value.rfind("panel-body", 0) != 0) continue;
        const size_t body_close = find_icase(html, "</div", body->end);
        // An unclosed body runs to the end of the page.
        const size_t end = body_close == std::string_view::npos ? html.size() : body_close;
        return html.substr(body->end, end - body->end);
    }
    return {};
}

}  // namespace

ExchangeRates parse_bnr_rates_page(std::string_view html) {
    // For example, "1 EUR = 4.9767 Lei" gives code EUR and the text 4.9767; the code may have
    // three to five capital letters.
    static const std::regex kRate(R"(1\s+([A-Z]{3,5})\s*=\s*([0-9.,]+)\s*Lei)");
    const std::string content(panel_content(html));
    ExchangeRates rates;
    for (std::sregex_iterator it(content.begin(), content.end(), kRate), end; it != end; ++it) {
        // Only the first three letters are kept, so two longer codes that share them write to the
        // same entry.
        const std::string code = (*it)[1].str().substr(0, 3);
        const std::string number = (*it)[2].str();
        try {
            // Assignment rather than insertion, so a later line for the same code replaces an
            // earlier one.
            rates[code] = Decimal::parse(number);
        } catch (const std::exception&) {
            throw ExchangeRatePageError("Rate of " + code + " does not read as a number: '" + number + "'");
        }
    }
    return rates;
}

BnrRatesPage::BnrRatesPage() : BnrRatesPage(settings().exchange_rates_url) {}

ExchangeRates BnrRatesPage::current_rates() {
    net::HttpRequest request;
    request.url = url_;
    request.timeout = kPageTimeout;
    // Redirects are followed so that a page that has moved still answers with its content.
    request.follow_redirects = true;
    request.headers.emplace_back("Accept", "text/html");
    const auto outcome = net::perform(request);
    if (const auto* failure = std::get_if<net::HttpFailure>(&outcome))
        throw std::runtime_error("Exchange rate page " + url_ + " could not be fetched: " + failure->message);
    const auto& reply = std::get<net::HttpReply>(outcome);
    // Any status outside 2xx counts as a failure, and its body is never parsed.
    if (reply.status < 200 || reply.status >= 300)
        throw std::runtime_error("Exchange rate page " + url_ + " answered HTTP " + std::to_string(reply.status));
    return parse_bnr_rates_page(reply.body);
}

ExchangeRates fetch_bnr_rates() {
    BnrRatesPage page;
    return fetch_bnr_rates(page);
}

ExchangeRates fetch_bnr_rates(IExchangeRateSource& source) {
    // Any std::exception, whether from the fetch or the parse, becomes an empty map after a
    // warning. Callers cannot tell "no rates" apart from "the page failed".
    try {
        return source.current_rates();
    } catch (const std::exception& e) {
        log::warning(std::string("BNR exchange rates unavailable: ") + e.what());
        return {};
    }
}

}  // namespace quorvel
