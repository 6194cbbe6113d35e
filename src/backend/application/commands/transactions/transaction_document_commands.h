#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "application/stores/document_store.h"
#include "domain/interfaces/i_invoice_document_repository.h"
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

struct DetachDocumentFromTransactionCommand {
    std::int64_t transaction_id = 0;
    std::int64_t document_id = 0;
    bool delete_document = false;
};

// Files a transaction carries. Links are written with the request's commit.
class TransactionDocumentCommandHandler {
public:
    TransactionDocumentCommandHandler(std::unique_ptr<ITransactionRepository> transactions,
                                      std::unique_ptr<ITransactionDocumentRepository> links,
                                      std::unique_ptr<IInvoiceDocumentRepository> invoice_links, DocumentStore store)
        : transactions_(std::move(transactions)),
          links_(std::move(links)),
          invoice_links_(std::move(invoice_links)),
          store_(std::move(store)) {}

    // Stores the upload as a transaction attachment and links it.
    Document handle(const AttachDocumentToTransactionCommand& c);
    // Links a stored document. Statements, timesheets, e-Factura files and invoice documents
    // belong elsewhere: an invalid-value error names their category. A second link of the same
    // pair is an ConflictError.
    Document handle(const LinkDocumentToTransactionCommand& c);
    // Unlinks. An uploaded attachment nothing links any more is kept as a loose document,
    // whatever delete_document says; otherwise delete_document deletes the document unless
    // other transactions still link it (an invalid-value error).
    void handle(const DetachDocumentFromTransactionCommand& c);

private:
    void require(std::int64_t transaction_id);

    std::unique_ptr<ITransactionRepository> transactions_;
    std::unique_ptr<ITransactionDocumentRepository> links_;
    std::unique_ptr<IInvoiceDocumentRepository> invoice_links_;
    DocumentStore store_;
};

}  // namespace quorvel
