/*
 * Answers questions about one invoice row: whether it has a tag name, whether its counterpart
 * country reads as Romania, and whether its e-Factura message is overdue. The overdue check first
 * requires an outgoing, locally issued invoice to a Romanian counterpart with no message, then
 * counts weekdays from the creation date.
 */
#include "domain/models/invoices/unified_invoice.h"

#include <algorithm>
#include <chrono>

#include "domain/services/text_rules.h"

namespace quorvel {
namespace {

std::chrono::sys_days day_of(const LocalDateTime& t) {
    return std::chrono::sys_days{std::chrono::year{t.year} / t.month / t.day};
}

// ASCII letters lower-cased, and the two forms of "Â" that "România" may be written with.
std::string lower_country(std::string text) {
    for (auto& c : text)
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    // Both byte sequences are two bytes long, so each replacement keeps the length and the search
    // can resume at the same position.
    for (std::size_t at = 0; (at = text.find("\xC3\x82", at)) != std::string::npos;) text.replace(at, 2, "\xC3\xA2");
    return text;
}

}  // namespace

bool UnifiedInvoice::has_tag_by_name(const std::string& name) const {
    return std::any_of(tags.begin(), tags.end(), [&](const InvoiceTag& t) { return t.name == name; });
}

bool UnifiedInvoice::is_romanian_counterpart() const {
    if (!counterpart_country) return false;
    const std::string c = lower_country(trim_blanks(*counterpart_country));
    if (c.empty()) return false;
    return c == "ro" || c == "romania" || c == "rom\xC3\xA2nia" || c.find("roman") != std::string::npos;
}

int count_business_days(const LocalDateTime& from, const LocalDateTime& to) {
    using namespace std::chrono;
    const sys_days start = day_of(from), end = day_of(to);
    if (end <= start) return 0;
    const int total = static_cast<int>((end - start).count());
    // Any seven consecutive days hold exactly five weekdays. Example: Monday to the Thursday
    // eleven days later is 10 days, one full week gives 5, and the remaining Mon, Tue, Wed add 3,
    // for 8.
    int count = (total / 7) * 5;
    weekday wd{start + days{(total / 7) * 7}};
    for (int i = 0; i < total % 7; ++i, wd = wd + days{1})
        if (wd != Saturday && wd != Sunday) ++count;
    return count;
}

bool UnifiedInvoice::is_efactura_overdue(const LocalDateTime& today, int business_days) const {
    if (!is_outgoing() || !is_from_local() || !is_romanian_counterpart()) return false;
    if (has_efactura()) return false;
    // Reaching exactly `business_days` already counts as overdue.
    return count_business_days(creation_date, today) >= business_days;
}

bool UnifiedInvoice::is_efactura_overdue(int business_days) const {
    return is_efactura_overdue(LocalDateTime::now(), business_days);
}

}  // namespace quorvel
