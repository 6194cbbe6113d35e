#pragma once

#include "api/rest/framework/schema.h"

namespace quorvel::http {

// ImportResultResponse: the counts of one statement import.
const Schema& import_result_response_schema();

Field import_result_response();

// TransactionResponse
Field transaction_response();
// [TransactionResponse]
Field transaction_list_response();
// {"success", "tags_added", "tags_removed"}
Field transaction_tags_response();
// {"success"}
Field success_response();
// {"links": [TransactionInvoiceLinkResponse]}
Field transaction_links_response();
// ExpenseReportDTO: {"rows": [CategoryMonthSummary]}
Field expense_report_response();

}  // namespace quorvel::http
