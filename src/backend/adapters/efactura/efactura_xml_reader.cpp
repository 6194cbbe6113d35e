/*
 * Reads the facts of one e-Factura invoice and the error reasons in ANAF's reports. parse_content
 * lets the UBL parser do the reading and only turns the total into a double. error_messages loads
 * the XML with pugixml and collects the errorMessage attributes of elements named Error or Errors.
 */
#include "adapters/efactura/efactura_xml_reader.h"

#include <pugixml.hpp>

#include <charconv>
#include <cstring>
#include <stdexcept>

namespace quorvel {

InvoiceXmlFacts EFacturaXmlReader::parse_content(std::string_view xml_content) const {
    ParsedInvoiceData parsed = parser_.parse_content(xml_content);
    // The decimal total goes through its text form so that from_chars can read it; for example,
    // "1234.50" becomes 1234.5.
    const std::string total = parsed.total_amount.to_string();
    double amount = 0;
    const auto [end, ec] = std::from_chars(total.data(), total.data() + total.size(), amount);
    // The whole text must be consumed; a number followed by anything else, such as "12.5x", throws
    // instead of giving 12.5.
    if (ec != std::errc() || end != total.data() + total.size())
        throw std::runtime_error("Invalid total amount: " + total);
    return {std::move(parsed.invoice_number), amount, std::move(parsed.currency), std::move(parsed.xml_hash)};
}

// ANAF's reports put each reason in an errorMessage attribute of an <Error> element, whatever
// the namespace prefix and nesting.
std::vector<std::string> EFacturaXmlReader::error_messages(std::string_view xml_content) const {
    pugi::xml_document doc;
    std::vector<std::string> out;
    // XML that does not parse gives an empty list, the same as a report with no errors.
    if (!doc.load_buffer(xml_content.data(), xml_content.size())) return out;
    for (const auto& node : doc.select_nodes("//*[@errorMessage]")) {
        const char* name = node.node().name();
        const char* colon = std::strrchr(name, ':');
        const std::string local = colon ? colon + 1 : name;
        if (local == "Error" || local == "Errors") out.emplace_back(node.node().attribute("errorMessage").value());
    }
    return out;
}

}  // namespace quorvel
