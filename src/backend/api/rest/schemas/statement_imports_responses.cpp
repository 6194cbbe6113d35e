/*
 * Describes bank statement import answers. The slot schema is the item of the import status's
 * slots array. The overview answer is a map from month text whose keys go unlisted. The upload
 * answer has one form for an archived document and another for a transaction source, so keys that
 * belong to only one form go through only_sometimes.
 */
#include "api/rest/schemas/statement_imports_responses.h"

namespace quorvel::http {
namespace {

// A key only one of the answer's two forms has: absent from the other, never null.
Field only_sometimes(Field f) {
    // Clears only required and leaves the field not nullable, so the key may be absent but is not
    // sent as null.
    f.required = false;
    return f;
}

// Static and shared by reference. roles is an array of text, and the four keys that describe the
// stored file (document_id, filename, parser_used, uploaded_at) are nullable.
const Schema& slot_status_schema() {
    static const Schema schema{
        Field::string("document_format"),
        Field::array("roles", Field::string("")),
        Field::boolean("required"),
        Field::boolean("is_filled"),
        Field::integer("document_id").allow_null(),
        Field::string("filename").allow_null(),
        Field::string("parser_used").allow_null(),
        Field::string("uploaded_at").allow_null(),
    };
    return schema;
}

// Month texts are the keys, so no schema lists them.
Field months_map(const char* name) {
    // Same narrowing as any_object in the reference data file: typed as an object, with no schema
    // attached.
    Field f = Field::any(name);
    f.type = FieldType::Object;
    return f;
}

}  // namespace

// Built once. The IBAN, month, both flags and slots are required and not nullable, while every
// import and PDF key may be null.
const Schema& import_status_response_schema() {
    static const Schema schema{
        Field::string("bank_account_iban"),
        Field::string("month_year"),
        Field::boolean("is_imported"),
        Field::boolean("is_archive_ready"),
        Field::integer("import_id").allow_null(),
        Field::integer("transaction_count").allow_null(),
        Field::string("import_date").allow_null(),
        Field::string("import_source").allow_null(),
        Field::string("filename").allow_null(),
        Field::string("parser_used").allow_null(),
        Field::integer("pdf_document_id").allow_null(),
        Field::string("pdf_filename").allow_null(),
        Field::array("slots", Field::object("", slot_status_schema())),
    };
    return schema;
}

// The month map is the only key, and no schema is attached to its values.
Field statement_imports_overview_response() {
    return Field::object("", Schema{months_map("imports_by_month")});
}

// Wraps the shared status schema in an unnamed object.
Field import_status_response() { return Field::object("", import_status_response_schema()); }

// The first three keys belong to both forms. For example, an archived-document upload sends
// document_format, month_year, bank_account_iban, document_id and filename, while the six
// transaction keys stay absent.
Field statement_upload_response() {
    return Field::object("", Schema{
                                 Field::string("document_format"),
                                 Field::string("month_year"),
                                 Field::string("bank_account_iban"),
                                 // archived document
                                 only_sometimes(Field::integer("document_id")),
                                 only_sometimes(Field::string("filename")),
                                 // transaction source
                                 only_sometimes(Field::integer("total_parsed")),
                                 only_sometimes(Field::integer("new_imported")),
                                 only_sometimes(Field::integer("duplicates_skipped")),
                                 only_sometimes(Field::integer("statement_id")),
                                 only_sometimes(Field::string("statement_filename")),
                                 only_sometimes(Field::string("parser_used")),
                             });
}

// Reports the removed import's id, its month and account, how many transactions were deleted, and
// a success flag; all five are required.
Field statement_import_removed_response() {
    return Field::object("", Schema{
                                 Field::integer("import_id"),
                                 Field::string("month_year"),
                                 Field::string("bank_account_iban"),
                                 Field::integer("transactions_deleted"),
                                 Field::boolean("success"),
                             });
}

}  // namespace quorvel::http
