/*
 * Adapts UBLInvoiceParser to the synchronisation's reader interface, turning the exact Decimal
 * total into a double through its text form.
 */
#include "adapters/invoice_parsers/ubl_invoice_xml_reader.h"

#include <charconv>
#include <stdexcept>

namespace quorvel {

InvoiceXmlFacts UBLInvoiceXmlReader::parse_content(std::string_view xml_content) const {
    ParsedInvoiceData parsed = parser_.parse_content(xml_content);
    const std::string total = parsed.total_amount.to_string();
    double amount = 0;
    // The whole string must parse: "1190.50" gives 1190.5. Anything left over throws
    // runtime_error.
    const auto [end, ec] = std::from_chars(total.data(), total.data() + total.size(), amount);
    if (ec != std::errc() || end != total.data() + total.size())
        throw std::runtime_error("Invalid total amount: " + total);
    return {std::move(parsed.invoice_number), amount, std::move(parsed.currency), std::move(parsed.xml_hash)};
}

}  // namespace quorvel
