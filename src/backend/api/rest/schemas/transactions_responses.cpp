/*
 * Describes the response bodies of the transaction endpoints: an import result, single
 * transactions and lists of them, tag and link changes, a bare success flag and the monthly
 * expense report. The import result schema lives in one function-local static and is handed out by
 * reference, while every other schema here is rebuilt on each call. Single transactions embed the
 * same link schema that the links response lists.
 */
#include "api/rest/schemas/transactions_responses.h"

namespace quorvel::http {

// The static is built once, on the first call, and C++ makes that first construction thread-safe;
// the returned reference stays valid for the rest of the program.
const Schema& import_result_response_schema() {
    // The account is null when the import was asked without one.
    static const Schema schema{
        Field::integer("total_parsed"),
        Field::integer("new_imported"),
        Field::integer("duplicates_skipped"),
        Field::integer("statement_id"),
        Field::string("statement_filename"),
        Field::string("parser_used"),
        Field::string("bank_account_iban").allow_null(),
    };
    return schema;
}

Field import_result_response() { return Field::object("", import_result_response_schema()); }

namespace {

// Only id and transaction_id are required; invoice_id, efactura_message_id and external_invoice_id
// may each be null.
Schema link_schema() {
    return Schema{Field::integer("id"), Field::integer("transaction_id"), Field::integer("invoice_id").allow_null(),
                  Field::string("efactura_message_id").allow_null(), Field::integer("external_invoice_id").allow_null()};
}

// amount and intermediate_balance are numbers, not integers. tags, document_ids and
// linked_invoices are arrays that may not be null, while the category fields, the account IBAN and
// source_statement_id may be.
Schema transaction_schema() {
    return Schema{Field::integer("id"),
                  Field::string("transaction_hash"),
                  Field::string("account_number"),
                  Field::string("processing_date"),
                  Field::number("amount"),
                  Field::string("currency"),
                  Field::string("transaction_type"),
                  Field::string("beneficiary_name"),
                  Field::string("beneficiary_address"),
                  Field::string("beneficiary_account"),
                  Field::string("beneficiary_bank"),
                  Field::string("counterpart_cui"),
                  Field::string("transaction_details"),
                  Field::number("intermediate_balance"),
                  Field::string("notes"),
                  Field::integer("category_id").allow_null(),
                  Field::string("category_name").allow_null(),
                  Field::string("category_color").allow_null(),
                  Field::array("tags", Field::string("")),
                  Field::array("document_ids", Field::integer("")),
                  Field::array("linked_invoices", Field::object("", link_schema())),
                  Field::string("bank_account_iban").allow_null(),
                  Field::integer("source_statement_id").allow_null(),
                  Field::string("import_date"),
                  Field::string("created_at"),
                  Field::string("updated_at")};
}

}  // namespace

Field transaction_response() { return Field::object("", transaction_schema()); }

Field transaction_list_response() { return Field::array("", Field::object("", transaction_schema())); }

Field transaction_tags_response() {
    return Field::object("", Schema{Field::boolean("success"), Field::integer("tags_added"), Field::integer("tags_removed")});
}

// A body that holds only a success flag.
Field success_response() { return Field::object("", Schema{Field::boolean("success")}); }

Field transaction_links_response() {
    return Field::object("", Schema{Field::array("links", Field::object("", link_schema()))});
}

// Each row is one category in one month with its total_ron and count. The category name and month
// are required, while the category id and the parent's name and id may be null.
Field expense_report_response() {
    return Field::object("", Schema{Field::array(
                                 "rows", Field::object("", Schema{Field::string("category"),
                                                                  Field::integer("category_id").allow_null(),
                                                                  Field::string("parent_category").allow_null(),
                                                                  Field::integer("parent_category_id").allow_null(),
                                                                  Field::string("month"), Field::number("total_ron"),
                                                                  Field::integer("count")}))});
}

}  // namespace quorvel::http
