/*
 * Builds one month's ZIP in three passes: the month's imported statement files, then the chosen
 * invoice documents in their folders, then the chosen transactions' attachments. handle makes the
 * temporary file, opens a writer on it through the injected factory and sends every file through
 * add_document. add_document loads the row and content from the store and skips any bare file name
 * already written. The set of written names is member state cleared by each handle, so one handler
 * must not run two exports at once.
 */
#include "application/commands/archive/export_archive_command.h"

#include <array>
#include <cstdio>
#include <stdexcept>

#include "application/errors/errors.h"
#include "common/log.h"

namespace quorvel {
namespace {

// HTML previews and archives already hold what the archive gets from elsewhere.
bool left_out_of_archive(const std::string& file_type) { return file_type == "html" || file_type == "zip"; }

// Throws before the month indexes kMonths, so 0 or 13 never reads outside the array.
void check_month(int month) {
    if (month < 1 || month > 12) throw InvalidValueError("Month must be between 1 and 12, not " + std::to_string(month));
}

}  // namespace

// For year 2026 and month 3 this gives "2026.Mar.zip"; the year is written without padding.
std::string archive_filename(int year, int month) {
    static constexpr std::array<const char*, 12> kMonths = {"Jan", "Feb", "Mar", "Apr", "May", "Jun",
                                                            "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};
    check_month(month);
    return std::to_string(year) + "." + kMonths[month - 1] + ".zip";
}

bool ExportArchiveCommandHandler::add_document(IArchiveWriter& writer, std::int64_t document_id,
                                               const std::string& folder) {
    const auto doc = store_.documents().get_by_id(document_id);
    if (!doc) throw NotFoundError(ResourceType::DOCUMENT, document_id);
    // The bare file name counts, whatever folder it would go in.
    if (added_names_.count(doc->filename)) {
        log::info("File " + doc->filename + " already added.");
        return false;
    }
    // The name is recorded only after writer.add returns, so a file whose read or write throws is
    // not marked as written.
    FileContent content = store_.files().content_of(doc->file_path);
    // An empty folder puts the file at the archive root.
    writer.add(folder.empty() ? doc->filename : folder + "/" + doc->filename, content);
    added_names_.insert(doc->filename);
    return true;
}

ExportArchiveResult ExportArchiveCommandHandler::handle(const ExportArchiveCommand& c) {
    log::info("Creating archive for " + std::to_string(c.selected_month) + "/" + std::to_string(c.selected_year));
    log::info("  Transactions: " + std::to_string(c.transactions.size()));
    log::info("  Invoices: " + std::to_string(c.invoices.size()));
    log::info("  Generated at: " + c.generated_at);

    ExportArchiveResult result;
    result.filename = archive_filename(c.selected_year, c.selected_month);
    result.zip = std::make_unique<TempFile>(result.filename);
    result.zip->close();
    // Without this, names left from an earlier export on this handler would make this archive skip
    // files.
    added_names_.clear();
    auto writer = writers_(result.zip->path());
    int added = 0;

    // For 2026 and 3 this gives "2026-03"; snprintf cuts a longer result to the 16 bytes instead
    // of overrunning them.
    char month_year[16];
    std::snprintf(month_year, sizeof month_year, "%04d-%02d", c.selected_year, c.selected_month);
    // A statement with no document id is passed over, but a missing document row throws and ends
    // the whole export.
    for (const auto& statement : imports_->list_for_month(month_year))
        if (statement.document_id && add_document(*writer, *statement.document_id, "")) ++added;

    // Only this pass catches errors per document, so a bad invoice document is logged and skipped
    // while the rest still go in. html and zip files are skipped before any lookup.
    if (!c.invoice_documents.empty()) {
        log::info("Processing invoice documents for " + std::to_string(c.invoice_documents.size()) + " invoices");
        int invoice_files = 0;
        for (const auto& [folder, documents] : c.invoice_documents) {
            for (const auto& doc : documents) {
                if (left_out_of_archive(doc.file_type)) continue;
                try {
                    if (add_document(*writer, doc.id, folder)) ++invoice_files;
                } catch (const std::exception& e) {
                    log::warning("Error adding invoice document " + doc.as_sent + ": " + e.what());
                }
            }
        }
        log::info("Added " + std::to_string(invoice_files) + " invoice documents");
        added += invoice_files;
    }

    log::info("Processing " + std::to_string(c.transactions.size()) + " transactions for documents");
    int transaction_files = 0;
    // Attachments go to the root, so one whose file name was already written as a statement or
    // invoice document is left out.
    for (const auto& t : c.transactions) {
        if (t.attached_documents.empty()) continue;
        log::info("Transaction " + t.transaction_id + ": " + std::to_string(t.attached_documents.size()) +
                  " documents");
        for (const auto id : t.attached_documents)
            if (add_document(*writer, id, "")) ++transaction_files;
    }
    log::info("Added " + std::to_string(transaction_files) + " transaction documents");
    added += transaction_files;

    writer->finish();
    // Counts files actually written across the three passes, not documents asked for.
    log::info("Total files in archive: " + std::to_string(added));
    result.total_files = added;
    return result;
}

}  // namespace quorvel
