#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "application/stores/document_store.h"
#include "common/json.h"
#include "domain/interfaces/i_bank_account_repository.h"
#include "domain/interfaces/i_business_settings_repository.h"
#include "domain/interfaces/i_client_repository.h"
#include "domain/interfaces/i_invoice_file_generator.h"
#include "domain/interfaces/i_invoice_repository.h"

namespace quorvel {

struct GenerateInvoiceFileCommand {
    int64_t invoice_id = 0;
    std::string format;
};

struct GenerateInvoiceFileDTO {
    std::string message;
    std::string file_path;
    std::string invoice_number;
    std::string content;  // the file as stored, for a caller that sends it on
    json to_dict() const {
        return json{{"message", message}, {"file_path", file_path}, {"invoice_number", invoice_number}};
    }
};

// The generator of a format, or null when the format has none.
using InvoiceFileGeneratorFactory = std::function<std::unique_ptr<IInvoiceFileGenerator>(const std::string& format)>;

// Writes the PDF or XML of an invoice through a temporary file and keeps it in the document
// store under invoices/<number>/; the XML's SHA-256 becomes the invoice's xml_hash.
class GenerateInvoiceFileCommandHandler {
public:
    GenerateInvoiceFileCommandHandler(std::unique_ptr<IInvoiceRepository> invoices,
                                      std::unique_ptr<IClientRepository> clients,
                                      std::unique_ptr<IBusinessSettingsRepository> business_settings,
                                      std::unique_ptr<IBankAccountRepository> bank_accounts, DocumentStore store,
                                      InvoiceFileGeneratorFactory generators);

    GenerateInvoiceFileDTO handle(const GenerateInvoiceFileCommand& c);

private:
    std::unique_ptr<IInvoiceRepository> invoices_;
    std::unique_ptr<IClientRepository> clients_;
    std::unique_ptr<IBusinessSettingsRepository> business_settings_;
    std::unique_ptr<IBankAccountRepository> bank_accounts_;
    DocumentStore store_;
    InvoiceFileGeneratorFactory generators_;
};

}  // namespace quorvel
