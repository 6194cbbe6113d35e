/*
 * Builds the statement import views. The overview lists months by accounts, one status per pair.
 * Another query gives the import status of one account's month, and a third the bytes of an
 * import's attached PDF. The overview reads recent import rows once, keys them by account, month
 * and document type, and matches each account's policy slots against them. The first
 * transaction-source row found decides is_imported.
 */
#include "application/queries/statement_imports/statement_import_queries.h"

#include <chrono>
#include <cstdio>
#include <ctime>
#include <set>
#include <tuple>

#include "application/errors/errors.h"
#include "common/ascii.h"
#include "domain/models/statement_import/bank_account_policy.h"

namespace quorvel {
namespace {

template <typename T>
json nullable(const std::optional<T>& value) {
    return value ? json(*value) : json(nullptr);
}

}  // namespace

json SlotStatusDTO::to_dict() const {
    json out = json::object();
    out["document_format"] = document_format;
    out["roles"] = roles;
    out["required"] = required;
    out["is_filled"] = is_filled;
    out["document_id"] = nullable(document_id);
    out["filename"] = nullable(filename);
    out["parser_used"] = nullable(parser_used);
    out["uploaded_at"] = nullable(uploaded_at);
    return out;
}

json ImportStatusDTO::to_dict() const {
    json out = json::object();
    out["bank_account_iban"] = bank_account_iban;
    out["month_year"] = month_year;
    out["is_imported"] = is_imported;
    out["is_archive_ready"] = is_archive_ready;
    out["import_id"] = nullable(import_id);
    out["transaction_count"] = nullable(transaction_count);
    out["import_date"] = nullable(import_date);
    out["import_source"] = nullable(import_source);
    out["filename"] = nullable(filename);
    out["parser_used"] = nullable(parser_used);
    out["pdf_document_id"] = nullable(pdf_document_id);
    out["pdf_filename"] = nullable(pdf_filename);
    // Set to an empty array first, so an account without a policy still serialises slots as []
    // rather than null.
    out["slots"] = json::array();
    for (const auto& slot : slots) out["slots"].push_back(slot.to_dict());
    return out;
}

// Each month becomes a key holding its statuses as an array.
json StatementImportsOverviewDTO::to_dict() const {
    json months = json::object();
    for (const auto& [month, statuses] : imports_by_month) {
        json list = json::array();
        for (const auto& status : statuses) list.push_back(status.to_dict());
        months[month] = std::move(list);
    }
    json out = json::object();
    out["imports_by_month"] = std::move(months);
    return out;
}

// Counts months as year*12 plus the zero-based month, so stepping back crosses years by plain
// subtraction. For example, February 2024 gives 24289, and i=2 gives 24287, which prints as
// "2023-12".
std::vector<std::string> recent_months(int months) {
    const std::time_t now = std::chrono::system_clock::to_time_t(std::chrono::system_clock::now());
    std::tm local{};
    // localtime_r uses the process's local time zone, so the current month is the local one.
    localtime_r(&now, &local);
    const int current = (local.tm_year + 1900) * 12 + local.tm_mon;
    std::vector<std::string> out;
    // A months value of zero or less yields an empty list.
    for (int i = 0; i < months; ++i) {
        const int m = current - i;
        char buf[16];
        std::snprintf(buf, sizeof buf, "%04d-%02d", m / 12, m % 12 + 1);
        out.emplace_back(buf);
    }
    return out;
}

StatementImportsOverviewDTO ListStatementImportsQueryHandler::handle(const ListStatementImportsQuery& query) {
    StatementImportsOverviewDTO overview;
    const auto accounts = accounts_->get_all(true);
    // Without accounts the overview has no months at all, rather than empty months.
    if (accounts.empty()) return overview;

    // emplace keeps the first row met for a given (iban, month, document_type) key, so later rows
    // with the same key are ignored.
    std::map<std::tuple<std::string, std::string, std::string>, BankStatementImport> rows;
    // Caches each document's filename by id, so each document is fetched once. A document that no
    // longer exists is cached as absent.
    std::map<std::int64_t, std::optional<std::string>> filenames;
    for (auto& row : imports_->list_recent_imports(query.months, 10000)) {
        if (row.document_id && !filenames.count(*row.document_id)) {
            auto doc = documents_->get_by_id(*row.document_id);
            filenames[*row.document_id] = doc ? std::optional<std::string>(doc->filename) : std::nullopt;
        }
        rows.emplace(std::make_tuple(row.bank_account_iban, row.month_year, row.document_type), row);
    }
    // Every row's document id was added to filenames in the loop above, so operator[] finds an
    // entry rather than inserting one.
    auto filename_of = [&](const BankStatementImport& row) -> std::optional<std::string> {
        if (!row.document_id) return std::nullopt;
        return filenames[*row.document_id];
    };

    // Every month of the range gets a status for every account, whether or not anything was
    // imported.
    for (const auto& month : recent_months(query.months)) {
        std::vector<ImportStatusDTO> statuses;
        for (const auto& account : accounts) {
            ImportStatusDTO status;
            status.bank_account_iban = account.iban;
            status.month_year = month;
            // An account whose bank has no policy gets a bare status: not imported, not archive
            // ready, no slots.
            const BankAccountPolicy* policy = policy_for_bank(account.bank_type);
            if (policy) {
                std::set<DocumentFormat> filled;
                const BankStatementImport* transaction_row = nullptr;
                for (const auto& slot : policy->slots()) {
                    SlotStatusDTO s;
                    s.document_format = std::string(document_format_value(slot.format));
                    for (auto role : slot.roles) s.roles.emplace_back(document_role_value(role));
                    s.required = slot.required;
                    // A slot is filled only when a row exists whose document_type equals the
                    // slot's format text, for this account and month.
                    auto found = rows.find({account.iban, month, s.document_format});
                    if (found != rows.end()) {
                        const auto& row = found->second;
                        s.is_filled = true;
                        s.document_id = row.document_id;
                        s.filename = filename_of(row);
                        s.parser_used = row.parser_used;
                        s.uploaded_at = row.import_date;
                        filled.insert(slot.format);
                        // The first filled slot, in the policy's slot order, that is a transaction
                        // source supplies the import details.
                        if (!transaction_row && slot.is_transaction_source()) transaction_row = &row;
                    }
                    status.slots.push_back(std::move(s));
                }
                status.is_imported = transaction_row != nullptr;
                status.is_archive_ready = policy->is_archive_ready(filled);
                if (transaction_row) {
                    status.import_id = transaction_row->id;
                    status.transaction_count = transaction_row->transaction_count;
                    status.import_date = transaction_row->import_date;
                    status.import_source = transaction_row->import_source;
                    status.parser_used = transaction_row->parser_used;
                    // The filename is that of the transaction row's document, which may differ
                    // from other slots' files.
                    status.filename = filename_of(*transaction_row);
                }
            }
            statuses.push_back(std::move(status));
        }
        overview.imports_by_month.emplace_back(month, std::move(statuses));
    }
    return overview;
}

// Uses no policy. A row counts as the transaction import when its document_type is neither "pdf"
// nor "xml", and slots stay empty.
ImportStatusDTO GetImportStatusQueryHandler::handle(const GetImportStatusQuery& query) {
    ImportStatusDTO status;
    status.bank_account_iban = query.bank_account_iban;
    status.month_year = query.month_year;
    const auto rows = imports_->list_for_account_month(query.bank_account_iban, query.month_year);
    // Rows come in id order, so the first transaction row is the oldest.
    for (const auto& row : rows) {
        if (row.document_type == "pdf" || row.document_type == "xml") continue;
        status.is_imported = true;
        status.import_id = row.id;
        status.transaction_count = row.transaction_count;
        status.import_date = row.import_date;
        status.import_source = row.import_source;
        status.parser_used = row.parser_used;
        break;
    }
    return status;
}

// Checks in order that the import row exists, that it is of type pdf with a document, that the
// document record exists, and that its filename ends in .pdf. Each failure gets its own status and
// message.
StatementPdfDTO GetStatementPdfQueryHandler::handle(const GetStatementPdfQuery& query) {
    auto row = imports_->get_by_id(query.import_id);
    if (!row) throw HttpError(404, "Import record not found");
    if (row->document_type != "pdf" || !row->document_id) throw HttpError(404, "No PDF attached to this import");
    auto doc = store_.documents().get_by_id(*row->document_id);
    if (!doc) throw HttpError(404, "PDF document not found");
    // Lower-casing first makes "SCAN.PDF" pass. A name shorter than four characters cannot end in
    // ".pdf" and is refused.
    const std::string name = ascii_lower(doc->filename);
    if (name.size() < 4 || name.compare(name.size() - 4, 4, ".pdf") != 0)
        throw HttpError(400, "Document " + std::to_string(*row->document_id) +
                                 " is not a PDF (filename: " + doc->filename + ")");
    auto [stored, content] = store_.retrieve_document(*row->document_id);
    // The answer's filename is the one retrieve_document returns, not doc->filename.
    return {stored.filename, std::move(content)};
}

}  // namespace quorvel
