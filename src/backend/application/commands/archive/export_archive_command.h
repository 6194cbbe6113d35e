#pragma once

#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "application/stores/document_store.h"
#include "common/json.h"
#include "common/temp_file.h"
#include "domain/interfaces/i_archive_writer.h"
#include "domain/interfaces/i_bank_statement_import_repository.h"

namespace quorvel {

struct ArchiveTransaction {
    std::string transaction_id;  // as sent, for the log only
    std::vector<std::int64_t> attached_documents;
};

struct ArchiveInvoiceDocument {
    std::int64_t id = 0;
    std::string file_type;
    std::string as_sent;  // the object as sent, for the log
};

// One month's papers for the accountant, chosen on screen.
struct ExportArchiveCommand {
    std::vector<ArchiveTransaction> transactions;
    std::vector<std::string> invoices;  // counted in the log only
    // Folder name to its documents, in the order sent.
    std::vector<std::pair<std::string, std::vector<ArchiveInvoiceDocument>>> invoice_documents;
    int selected_month = 0;
    int selected_year = 0;
    std::string generated_at;
    json summary;
    bool include_generated_statements = false;  // statements go in whatever it says
};

struct ExportArchiveResult {
    std::unique_ptr<TempFile> zip;  // removed when the result goes
    std::string filename;           // "2026.Mar.zip"
    int total_files = 0;
};

// Opens an archive writer over a file.
using ArchiveWriterFactory = std::function<std::unique_ptr<IArchiveWriter>(const std::filesystem::path&)>;

// Packs the month's statement files, the chosen invoice documents (a folder per invoice) and the
// chosen transactions' attachments into one ZIP written to a temporary file, so that a large
// month never sits in memory.
class ExportArchiveCommandHandler {
public:
    ExportArchiveCommandHandler(DocumentStore store, std::unique_ptr<IBankStatementImportRepository> imports,
                                ArchiveWriterFactory writers)
        : store_(std::move(store)), imports_(std::move(imports)), writers_(std::move(writers)) {}

    // Fails (nothing returned) on a missing statement or transaction document and on a month
    // outside 1 to 12; an invoice document that cannot be added is skipped and logged.
    ExportArchiveResult handle(const ExportArchiveCommand& c);

private:
    // False when a file of that name is already in the archive.
    bool add_document(IArchiveWriter& writer, std::int64_t document_id, const std::string& folder);

    DocumentStore store_;
    std::unique_ptr<IBankStatementImportRepository> imports_;
    ArchiveWriterFactory writers_;
    std::set<std::string> added_names_;
};

// "<year>.<Mon>.zip" with the English three-letter month.
std::string archive_filename(int year, int month);

}  // namespace quorvel
