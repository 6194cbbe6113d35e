#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "application/stores/document_store.h"
#include "domain/interfaces/i_transaction_repository.h"

namespace quorvel {

struct AttachDocumentToTransactionCommand {
    std::int64_t transaction_id = 0;
    std::string filename;
    FileContent content;
};

struct LinkDocumentToTransactionCommand {
    std::int64_t transaction_id = 0;
    std::int64_t document_id = 0;
};

// Files a transaction carries. Links are written with the request's commit.
class TransactionDocumentCommandHandler {
public:
    TransactionDocumentCommandHandler(std::unique_ptr<ITransactionRepository> transactions,
                                      std::unique_ptr<ITransactionDocumentRepository> links, DocumentStore store)
        : transactions_(std::move(transactions)), links_(std::move(links)), store_(std::move(store)) {}

    // Stores the upload as a transaction attachment and links it.
    Document handle(const AttachDocumentToTransactionCommand& c);
    // Links a stored document. Statements, timesheets, e-Factura files and invoice documents
    // belong elsewhere: an invalid-value error names their category. A second link of the same
    // pair is an ConflictError.
    Document handle(const LinkDocumentToTransactionCommand& c);

private:
    void require(std::int64_t transaction_id);

    std::unique_ptr<ITransactionRepository> transactions_;
    std::unique_ptr<ITransactionDocumentRepository> links_;
    DocumentStore store_;
};

// "statement" becomes "Statement", "invoice_attachment" "Invoice_attachment".
std::string category_for_message(DocumentCategory category);

}  // namespace quorvel
