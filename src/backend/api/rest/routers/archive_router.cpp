/*
 * Registers the month-archive export endpoint. The POST body is checked against a schema,
 * including a custom check of the per-folder invoice documents, and then turned into an export
 * command. The command's handler builds a ZIP, which is sent back as a file download. Not-found
 * and invalid-value errors from the handler are mapped to 500 with prefixed detail and log text.
 */
#include "api/rest/dependencies/archive.h"
#include "api/rest/routers/routers.h"

namespace quorvel::http {
namespace {

// {"<folder>": [{"id": 7, "file_type": "pdf"}, ...], ...}
std::optional<std::string> check_invoice_documents(json& value) {
    // Stops at the first bad spot and returns its message, while nullopt means the value passed.
    // An empty object passes because no folder is visited.
    if (!value.is_object()) return "Input should be an object of folders";
    for (const auto& [folder, documents] : value.items()) {
        if (!documents.is_array()) return "Folder '" + folder + "' should hold a list of documents";
        // A document only needs to be an object with an integer id; other keys such as file_type
        // are not checked here.
        for (const auto& doc : documents)
            if (!doc.is_object() || !doc.contains("id") || !doc["id"].is_number_integer())
                return "Each document of folder '" + folder + "' needs an integer id";
    }
    return std::nullopt;
}

// transactionId may be absent or of any JSON type. attachedDocuments defaults to an empty list and
// invoiceDocuments to an empty object, so archive_command iterates both without checking for them.
const Schema kArchiveRequest{
    Field::array("transactions",
                 Field::object("", Schema{Field::any("transactionId").optional(),
                                          Field::array("attachedDocuments", Field::object("", Schema{Field::integer("id")}))
                                              .optional(json::array())})),
    Field::array("invoices", Field::string("")),
    Field::any("invoiceDocuments").optional(json::object()).with_check(check_invoice_documents),
    Field::integer("selectedMonth"),
    Field::integer("selectedYear"),
    Field::string("generatedAt"),
    Field::any("summary"),
    Field::boolean("include_generated_statements").optional(false),
};

// A string is kept without its quotes and any other value is serialised, so a numeric id 42
// becomes "42".
std::string as_text(const json& value) { return value.is_string() ? value.get<std::string>() : value.dump(); }

ExportArchiveCommand archive_command(const json& b) {
    ExportArchiveCommand c;
    for (const auto& t : b["transactions"]) {
        // A transaction without a transactionId gets the text "None".
        ArchiveTransaction transaction{t.contains("transactionId") ? as_text(t["transactionId"]) : "None", {}};
        for (const auto& doc : t["attachedDocuments"]) transaction.attached_documents.push_back(doc["id"].get<int64_t>());
        c.transactions.push_back(std::move(transaction));
    }
    for (const auto& number : b["invoices"]) c.invoices.push_back(number.get<std::string>());
    // For each folder, every document keeps its id, its file_type as text ("" when absent) and the
    // whole document object as serialised JSON.
    for (const auto& [folder, documents] : b["invoiceDocuments"].items()) {
        std::vector<ArchiveInvoiceDocument> docs;
        for (const auto& doc : documents)
            docs.push_back({doc["id"].get<int64_t>(), doc.contains("file_type") ? as_text(doc["file_type"]) : "",
                            doc.dump()});
        c.invoice_documents.emplace_back(folder, std::move(docs));
    }
    c.selected_month = b["selectedMonth"].get<int>();
    c.selected_year = b["selectedYear"].get<int>();
    c.generated_at = b["generatedAt"].get<std::string>();
    // summary is passed on unchanged, whatever JSON it holds.
    c.summary = b["summary"];
    c.include_generated_statements = b["include_generated_statements"].get<bool>();
    return c;
}

}  // namespace

// One month's papers as a ZIP download. Every failure answers 500 and nothing is sent.
void register_archive_router(Router& router, AppServices&) {
    ErrorMap errors{.statuses = {{ErrorKind::NotFound, 500}, {ErrorKind::InvalidValue, 500}},
                    .detail_prefix = "Archive export failed: ",
                    .log_prefix = "Archive export error: "};
    router.group("/api/export")
        .post("/archive", [](RequestContext& ctx) {
            auto result = deps::get_export_archive_command_handler(ctx.session()).handle(archive_command(ctx.body()));
            // The path is read before result.zip is moved into the keep-alive pointer below, which
            // leaves result.zip empty.
            const auto path = result.zip->path();
            std::shared_ptr<const void> keep(std::move(result.zip));  // removes the file once it is sent
            Response r = Response::file(path, "application/zip", std::move(keep));
            // The filename goes into the header unquoted.
            r.header("Content-Disposition", "attachment; filename=" + result.filename);
            return r;
        }, {.body = kArchiveRequest, .errors = errors});
}

}  // namespace quorvel::http
