#include "application/commands/invoices/invoice_documents.h"

#include <exception>

#include "common/log.h"

namespace quorvel {

void discard_generated_files(IInvoiceDocuments* documents, const std::string& invoice_number,
                             const std::string& failure_prefix) {
    if (!documents) return;
    for (int64_t id : documents->find_ids("invoice", invoice_number)) {
        try {
            documents->delete_document(id);
        } catch (const std::exception& e) {
            log::line(failure_prefix + std::to_string(id) + ": " + e.what());
        }
    }
}

}  // namespace quorvel
