/*
 * Wires invoice file generation and retrieval. The generate handler receives
 * get_invoice_file_generator itself as a function, so the generator is picked from the requested
 * format each time the handler runs, not fixed when it is built. The get-file handler reads the
 * storage config and uses its data_dir both as the root of LocalFileStorageRepository and as a
 * plain string.
 */
#include "api/rest/dependencies/invoice_files.h"

#include "adapters/invoice_generators/pdf/pdf_invoice_file_generator.h"
#include "adapters/invoice_generators/ubl/ubl_invoice_file_generator.h"
#include "api/rest/dependencies/dependencies.h"
#include "persistence/file_storage/local_file_storage_repository.h"
#include "persistence/repositories/bank_accounts/bank_account_repository.h"
#include "persistence/repositories/business_settings/business_settings_repository.h"
#include "persistence/repositories/clients/client_repository.h"
#include "persistence/repositories/efactura/efactura_message_repository.h"
#include "persistence/repositories/invoices/invoice_repository.h"

namespace quorvel::deps {

// The comparison is exact and case-sensitive, so "PDF" or " pdf" fall through to nullptr.
std::unique_ptr<IInvoiceFileGenerator> get_invoice_file_generator(const std::string& format) {
    if (format == "xml") return std::make_unique<UBLInvoiceFileGenerator>();
    if (format == "pdf") return std::make_unique<PDFInvoiceFileGenerator>();
    return nullptr;
}

GenerateInvoiceFileCommandHandler get_generate_invoice_file_command_handler(db::Session& session) {
    return GenerateInvoiceFileCommandHandler(
        std::make_unique<InvoiceRepository>(session), std::make_unique<ClientRepository>(session),
        std::make_unique<BusinessSettingsRepository>(session), std::make_unique<BankAccountRepository>(session),
        get_document_store(session), get_invoice_file_generator);
}

GetInvoiceFileQueryHandler get_get_invoice_file_query_handler(db::Session& session) {
    // Read on every call of this factory rather than held here.
    const StorageConfig storage = get_storage_config();
    return GetInvoiceFileQueryHandler(get_document_store(session),
                                      std::make_unique<LocalFileStorageRepository>(storage.data_dir),
                                      storage.data_dir.string(), std::make_unique<EFacturaMessageRepository>(session));
}

}  // namespace quorvel::deps
