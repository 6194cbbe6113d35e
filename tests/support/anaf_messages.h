#pragma once

#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "efactura/constants.h"
#include "support/zip_fixture.h"

namespace quorvel::testing {

// One message as ANAF lists it; `n` makes its ids and its creation minute.
inline nlohmann::json anaf_message(int n, const std::string& type = "FACTURA PRIMITA",
                                   const std::string& seller = "87654321", const std::string& buyer = "12345678") {
    char minute[3];
    std::snprintf(minute, sizeof minute, "%02d", n % 60);
    return {{"data_creare", std::string("2025092318") + minute},
            {"cif", buyer},
            {"id_solicitare", "55" + std::to_string(n)},
            {"detalii", "Factura cu id_incarcare=55" + std::to_string(n) + " emisa de cif_emitent=" + seller +
                            " pentru cif_beneficiar=" + buyer},
            {"tip", type},
            {"id", "30" + std::to_string(n)}};
}

inline std::string anaf_list(const std::vector<nlohmann::json>& messages) {
    return nlohmann::json{{"mesaje", messages},
                          {"serial", "1234AA456"},
                          {"cui", "12345678"},
                          {"titlu", "Lista Mesaje disponibile din ultimele 40 zile"}}
        .dump();
}

// A UBL invoice holding just what the synchronisation reads from it.
inline std::string ubl_invoice(const std::string& number, const std::string& currency, const std::string& total) {
    using namespace efactura::UBLNamespace;
    return "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<Invoice xmlns=\"" + std::string(INVOICE) +
           "\" xmlns:cbc=\"" + std::string(CBC) + "\" xmlns:cac=\"" + std::string(CAC) + "\"><cbc:ID>" + number +
           "</cbc:ID><cbc:DocumentCurrencyCode>" + currency +
           "</cbc:DocumentCurrencyCode><cac:LegalMonetaryTotal><cbc:TaxInclusiveAmount currencyID=\"" + currency +
           "\">" + total + "</cbc:TaxInclusiveAmount></cac:LegalMonetaryTotal></Invoice>\n";
}

// A message's archive as ANAF serves it: the invoice named after the request, and its signature.
inline std::string message_zip(const nlohmann::json& message, const std::string& invoice_xml) {
    const std::string request_id = message["id_solicitare"];
    return zip_bytes({{request_id + ".xml", invoice_xml},
                      {"semnatura_" + request_id + ".xml", "<Signature>not an invoice</Signature>"}});
}

}  // namespace quorvel::testing
