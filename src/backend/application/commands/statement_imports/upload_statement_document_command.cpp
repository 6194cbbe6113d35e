/*
 * Handles a statement upload for one bank account: it checks the filename, content, format,
 * account and the bank's policy, then takes one of two paths. A non-transaction format needs an
 * explicit month and is only stored and recorded. A transaction source is parsed first to learn
 * its month from the first row's processing date, then stored, recorded, imported and recorded
 * again with the import count. Before storing, statement_filename picks a name that leaves alone
 * any file another account or slot keeps under the same month and name.
 */
#include "application/commands/statement_imports/upload_statement_document_command.h"

#include "application/commands/statement_imports/record_statement_import_command.h"
#include "application/errors/errors.h"
#include "common/ascii.h"
#include "common/log.h"
#include "common/temp_file.h"
#include "domain/constants/bank_integrations.h"
#include "domain/models/statement_import/bank_account_policy.h"
#include "domain/services/document_path_builder.h"

namespace quorvel {
namespace {

// The text forms of the formats, used only to list valid or accepted values in error messages.
std::vector<std::string> format_values(const std::vector<DocumentFormat>& formats) {
    std::vector<std::string> out;
    for (auto f : formats) out.emplace_back(document_format_value(f));
    return out;
}

// Whether the statement filed at `name` for the month belongs to another account or another
// document format of this account (its metadata or an import row naming it says so).
bool filed_for_another_slot(DocumentStore& store, IBankStatementImportRepository& imports, const std::string& month,
                            const std::string& name, const std::string& iban, const std::string& format) {
    // Looks for a document at the path the store would file this name under; with nothing there,
    // the name is free.
    const auto doc =
        store.documents().get_by_path(DocumentPathBuilder().build_path(DocumentCategory::STATEMENT, month, name));
    if (!doc || !doc->id) return false;
    // The metadata value for the key as text; a missing or non-text value reads as empty.
    auto text = [&](const char* key) -> std::string {
        const auto it = doc->metadata.find(key);
        if (it == doc->metadata.end()) return {};
        const auto* value = std::get_if<std::string>(&it->second);
        return value ? *value : std::string();
    };
    const std::string owner = text("bank_account_iban");
    // A document with no owner in its metadata is not settled here; the import rows that name it
    // decide instead.
    if (!owner.empty() && (owner != iban || text("document_format") != format)) return true;
    // Any row from another account or with another document type marks the file as taken, even
    // when the metadata matches.
    for (const auto& row : imports.list_for_document(*doc->id))
        if (row.bank_account_iban != iban || row.document_type != format) return true;
    return false;
}

// Statements are filed by month and file name, so another account (or another slot of this
// one) may already keep a file of the same name for the month. Its content must survive: this
// upload then takes a name marked with its own account, and with its format if need be.
std::string statement_filename(DocumentStore& store, IBankStatementImportRepository& imports,
                               const std::string& month, const std::string& filename, const std::string& iban,
                               const std::string& format) {
    if (!filed_for_another_slot(store, imports, month, filename, iban, format)) return filename;
    // For "may.pdf" the stem is "may" and the extension ".pdf"; for ".pdf" the dot sits at 0, so
    // the whole name is the stem and there is no extension.
    const auto dot = filename.find_last_of('.');
    const bool has_ext = dot != std::string::npos && dot > 0;
    const std::string stem = has_ext ? filename.substr(0, dot) : filename;
    const std::string ext = has_ext ? filename.substr(dot) : std::string();
    // For "may.pdf" the names tried run may_<iban>.pdf, may_<iban>_pdf.pdf, then
    // may_<iban>_pdf_2.pdf through may_<iban>_pdf_100.pdf, 101 in all.
    std::vector<std::string> candidates{stem + "_" + iban + ext, stem + "_" + iban + "_" + format + ext};
    for (int n = 2; n <= 100; ++n) candidates.push_back(stem + "_" + iban + "_" + format + "_" + std::to_string(n) + ext);
    for (const auto& candidate : candidates)
        if (!filed_for_another_slot(store, imports, month, candidate, iban, format)) return candidate;
    // All 101 names are filed for other slots, so the upload is refused with a conflict rather
    // than overwriting one.
    throw HttpError(409, "Too many statements named " + filename + " for " + month);
}

}  // namespace

json UploadStatementDocumentCommandHandler::handle(const UploadStatementDocumentCommand& cmd) {
    // These checks run before any lookup or storage, so a refused upload changes nothing.
    if (cmd.filename.empty()) throw HttpError(400, "No filename provided");
    if (cmd.content.empty()) throw HttpError(400, "Empty file");

    // Unknown format text gets a 400 that lists every known format, with the given value echoed in
    // lower case.
    auto format = document_format_from_text(cmd.document_format);
    if (!format) {
        throw HttpError(400, "Invalid document_format '" + ascii_lower(cmd.document_format) +
                                 "'. Valid values: " + quoted_list(format_values({kDocumentFormats.begin(),
                                                                                  kDocumentFormats.end()})));
    }
    const std::string fmt(document_format_value(*format));

    auto account = accounts_->get_by_iban(cmd.bank_account_iban);
    if (!account) throw HttpError(404, "Bank account " + cmd.bank_account_iban + " not found");
    const std::string bank(supported_bank_value(account->bank_type));

    const BankAccountPolicy* policy = policy_for_bank(account->bank_type);
    if (!policy) throw HttpError(400, "No policy defined for bank type '" + bank + "'");
    // The policy decides both whether the bank takes this format and whether its slot feeds
    // transactions.
    auto slot = policy->slot_for_format(*format);
    if (!slot)
        throw HttpError(400, "Bank '" + bank + "' does not accept " + fmt +
                                 " documents. Accepted formats: " + quoted_list(format_values(policy->accepted_formats())));

    // With no integration entry for the bank, allowed stays empty and parser detection below runs
    // unrestricted.
    std::vector<std::string> allowed;
    if (auto integration = BANK_INTEGRATIONS.find(account->bank_type); integration != BANK_INTEGRATIONS.end())
        allowed = integration->second.parsers_for_format(*format);

    // Stored with the file so that filed_for_another_slot can later tell whose file it is and in
    // which format.
    const DocumentMetadata metadata{{"bank_account_iban", cmd.bank_account_iban}, {"document_format", fmt}};

    if (!slot->is_transaction_source()) {
        if (!cmd.month_year || cmd.month_year->empty())
            throw HttpError(400, "month_year is required for non-transaction document formats");
        // The record's rules first, so a bad month stores no file.
        validate_month_year(*cmd.month_year);
        const std::string name =
            statement_filename(store_, *imports_, *cmd.month_year, cmd.filename, cmd.bank_account_iban, fmt);
        const Document doc =
            store_.store_document(DocumentCategory::STATEMENT, *cmd.month_year, name, cmd.content, metadata);
        // Recorded with no transaction count and no parser, since nothing was parsed.
        RecordStatementImportCommandHandler(*imports_).handle(
            {cmd.bank_account_iban, *cmd.month_year, fmt, "file", doc.id, std::nullopt, std::nullopt});
        log::info("Archived " + fmt + " document for " + cmd.bank_account_iban + " " + *cmd.month_year);
        json out = json::object();
        out["document_id"] = *doc.id;
        out["document_format"] = fmt;
        out["bank_account_iban"] = cmd.bank_account_iban;
        out["month_year"] = *cmd.month_year;
        out["filename"] = doc.filename;
        return out;
    }

    std::string month;
    std::string parser_used;
    {
        TempFile temp(cmd.filename, cmd.content);
        const BankStatementParser* parser = nullptr;
        // A parser named in the request is used as given, without checking it against the bank's
        // allowed list.
        if (cmd.parser_name) {
            parser = parsers_.get_parser_by_name(*cmd.parser_name);
            if (!parser)
                throw HttpError(400, "Parser '" + *cmd.parser_name +
                                         "' not found. Available: " + quoted_list(parsers_.list_parsers()));
        } else {
            parser = parsers_.get_parser_for_file(
                temp.path(), allowed.empty() ? std::nullopt : std::optional<std::vector<std::string>>(allowed));
            if (!parser) {
                std::string message = "No parser found for " + cmd.filename + ".";
                if (!allowed.empty()) message += " Allowed parsers for this bank: " + quoted_list(allowed) + ".";
                throw HttpError(400, message);
            }
        }
        // The whole file is read before anything is stored, so that a file that fails anywhere
        // leaves nothing behind; only the first row's date is kept.
        std::optional<std::string> first_date;
        parser->parse_rows(temp.path(), [&](const StatementFieldsView& row) {
            if (!first_date) first_date.emplace(row.processing_date);
        });
        if (!first_date) throw HttpError(400, "File contains no transactions");
        // Only the first row's date sets the month, and the document is stored and recorded under
        // that month whatever dates later rows carry.
        month = extract_month_year(*first_date);
        parser_used = parser->get_parser_name();
    }

    // A month the record would reject must not leave a stored file behind.
    validate_month_year(month);
    const std::string name = statement_filename(store_, *imports_, month, cmd.filename, cmd.bank_account_iban, fmt);
    const Document doc = store_.store_document(DocumentCategory::STATEMENT, month, name, cmd.content, metadata);
    RecordStatementImportCommandHandler records(*imports_);
    // The first record has no count; if the import below throws, this record and the stored
    // document remain without one.
    records.handle({cmd.bank_account_iban, month, fmt, "file", doc.id, std::nullopt, parser_used});

    // The importer is given the stored document's id, not the uploaded bytes.
    const ImportResultDTO result = importer_.handle({*doc.id, cmd.bank_account_iban, parser_used});
    // The same account, month and type again, so the upsert replaces the earlier record, now with
    // new_imported as the count.
    records.handle({cmd.bank_account_iban, month, fmt, "file", doc.id, result.new_imported, parser_used});

    json out = result.to_dict();
    out["document_format"] = fmt;
    out["month_year"] = month;
    log::info("Imported " + std::to_string(result.new_imported) + " transactions from " + fmt + " for " +
              cmd.bank_account_iban + " " + month);
    return out;
}

}  // namespace quorvel
