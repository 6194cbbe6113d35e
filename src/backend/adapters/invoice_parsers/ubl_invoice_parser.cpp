/*
 * Pulls an invoice's number, currency and tax-inclusive total out of UBL XML, and fingerprints the
 * raw bytes. parse_content hashes first. It then parses with pugixml in fragment mode and checks
 * the top level by hand for exactly one root element and no loose text. Fields are found by
 * namespace URI and local name through first_child and namespace_of, so any prefix bound to the
 * CBC or CAC namespace matches. Every missing or malformed field ends in InvalidValueError.
 */
#include "adapters/invoice_parsers/ubl_invoice_parser.h"

#include <openssl/evp.h>

#include <pugixml.hpp>
#include <stdexcept>

#include "application/errors/errors.h"
#include "efactura/constants.h"

namespace quorvel {
namespace {

// Strips leading and trailing ASCII whitespace. An all-blank text becomes empty, so a field
// holding only spaces reads as missing.
std::string_view trimmed(std::string_view text) {
    constexpr std::string_view kBlank = " \t\r\n\f\v";
    auto first = text.find_first_not_of(kBlank);
    if (first == std::string_view::npos) return {};
    auto last = text.find_last_not_of(kBlank);
    return text.substr(first, last - first + 1);
}

// The namespace URI an element's prefix is bound to, looking at the element and its ancestors.
std::string_view namespace_of(const pugi::xml_node& element, std::string_view* local_name) {
    std::string_view name = element.name();
    // Without a prefix, the namespace comes from the default declaration, plain "xmlns". With
    // prefix "cbc", the attribute looked for is "xmlns:cbc".
    std::string attribute = "xmlns";
    auto colon = name.find(':');
    if (colon != std::string_view::npos) {
        attribute += ':';
        attribute += name.substr(0, colon);
        *local_name = name.substr(colon + 1);
    } else {
        *local_name = name;
    }
    // The nearest declaration wins, as XML scoping requires. The walk ends at the document node,
    // and an unbound prefix yields an empty URI.
    for (auto node = element; node; node = node.parent()) {
        if (node.type() != pugi::node_element) break;
        if (auto declared = node.attribute(attribute.c_str())) return declared.value();
    }
    return {};
}

// The first direct child of `parent` with this namespace and local name, whatever its prefix.
pugi::xml_node first_child(const pugi::xml_node& parent, std::string_view ns, std::string_view local) {
    // Only direct children are searched, so a cbc:ID nested inside a party or a line is never
    // taken for the invoice's own.
    for (auto child = parent.first_child(); child; child = child.next_sibling()) {
        if (child.type() != pugi::node_element) continue;
        std::string_view child_local;
        if (namespace_of(child, &child_local) == ns && child_local == local) return child;
    }
    return {};
}

// A missing element reads as empty text, which the callers treat as "not found".
std::string_view text_of(const pugi::xml_node& element) {
    return element ? trimmed(element.text().get()) : std::string_view{};
}

}  // namespace

std::string UBLInvoiceParser::compute_xml_hash(std::string_view xml_content) {
    unsigned char digest[EVP_MAX_MD_SIZE];
    unsigned int length = 0;
    // EVP_Digest stores the digest length in `length`, which is 32 bytes for SHA-256.
    if (EVP_Digest(xml_content.data(), xml_content.size(), digest, &length, EVP_sha256(), nullptr) != 1)
        throw std::runtime_error("SHA-256 failed");
    static constexpr char kHex[] = "0123456789abcdef";
    std::string hex;
    hex.reserve(length * 2);
    // Each byte becomes two digits, high nibble first: 0xA7 gives "a7".
    for (unsigned int i = 0; i < length; ++i) {
        hex += kHex[digest[i] >> 4];
        hex += kHex[digest[i] & 0x0F];
    }
    return hex;
}

ParsedInvoiceData UBLInvoiceParser::parse_content(std::string_view xml_content) const {
    ParsedInvoiceData data;
    // The hash is taken before parsing, over the bytes exactly as received, so any change in
    // whitespace or encoding changes it.
    data.xml_hash = compute_xml_hash(xml_content);

    pugi::xml_document document;
    auto result = document.load_buffer(xml_content.data(), xml_content.size(),
                                       pugi::parse_default | pugi::parse_fragment);
    if (!result)
        throw InvalidValueError(std::string("Invalid XML: ") + result.description() + " at offset " +
                                std::to_string(result.offset));
    // Parsed as a fragment so that stray content around the root shows; a document has none.
    int elements = 0;
    // Only top-level text and CDATA are rejected; comments and processing instructions beside the
    // root are allowed.
    for (auto node = document.first_child(); node; node = node.next_sibling()) {
        if (node.type() == pugi::node_element) ++elements;
        if (node.type() == pugi::node_pcdata || node.type() == pugi::node_cdata)
            throw InvalidValueError("Invalid XML: text outside the root element");
    }
    if (elements == 0) throw InvalidValueError("Invalid XML: no root element");
    if (elements > 1) throw InvalidValueError("Invalid XML: more than one root element");
    auto root = document.document_element();
    const auto cbc = efactura::UBLNamespace::CBC;
    const auto cac = efactura::UBLNamespace::CAC;

    auto number = text_of(first_child(root, cbc, "ID"));
    if (number.empty()) throw InvalidValueError("Invoice number (cbc:ID) not found in XML");
    data.invoice_number = number;

    auto currency = text_of(first_child(root, cbc, "DocumentCurrencyCode"));
    if (currency.empty()) throw InvalidValueError("Currency (cbc:DocumentCurrencyCode) not found in XML");
    data.currency = currency;

    auto totals = first_child(root, cac, "LegalMonetaryTotal");
    if (!totals) throw InvalidValueError("LegalMonetaryTotal not found in XML");
    auto total = text_of(first_child(totals, cbc, "TaxInclusiveAmount"));
    if (total.empty()) throw InvalidValueError("TaxInclusiveAmount not found in XML");
    // Any exception from Decimal::parse is rewrapped, so callers of parse_content see only
    // InvalidValueError for bad input.
    try {
        data.total_amount = efactura::Decimal::parse(total);
    } catch (const std::exception& e) {
        throw InvalidValueError(std::string("Invalid total amount: ") + e.what());
    }
    return data;
}

}  // namespace quorvel
