#pragma once

#include "api/rest/framework/schema.h"

namespace quorvel::http {

// TransactionCategoryResponse
Field transaction_category_response();
// [TransactionCategoryResponse]
Field transaction_category_list_response();

}  // namespace quorvel::http
