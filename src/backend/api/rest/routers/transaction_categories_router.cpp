/*
 * Lists, creates, updates and deletes transaction categories by passing request bodies and path
 * ids to session-bound handlers and returning their DTOs as JSON. Create relies on schema defaults
 * for color and description, while update turns each null field into an empty optional.
 */
#include "api/rest/dependencies/transaction_categories.h"
#include "api/rest/routers/routers.h"
#include "api/rest/schemas/transaction_categories_responses.h"

namespace quorvel::http {
namespace {

// Only name is required; color and description get defaults, so the create command always receives
// strings for them.
const Schema kCreateRequest{
    Field::string("name"),
    Field::string("color").optional(TransactionCategory::kDefaultColor),
    Field::string("description").optional(""),
    Field::integer("parent_id").optional(),
};

// Null or missing leaves a field as it is; parent_id -1 makes the category top-level.
const Schema kUpdateRequest{
    Field::string("name").optional(),
    Field::string("color").optional(),
    Field::string("description").optional(),
    Field::integer("parent_id").optional(),
};

std::optional<std::string> optional_text(const json& value) {
    // Null becomes empty; any other value is read as a string.
    return value.is_null() ? std::nullopt : std::optional<std::string>(value.get<std::string>());
}

std::optional<int64_t> optional_id(const json& value) {
    return value.is_null() ? std::nullopt : std::optional<int64_t>(value.get<int64_t>());
}

json category_list(const std::vector<TransactionCategoryDTO>& categories) {
    // An empty result answers [].
    json out = json::array();
    for (const auto& c : categories) out.push_back(c.to_response());
    return out;
}

}  // namespace

// Categories for bank transactions. Each write is committed before the answer.
void register_transaction_categories_router(Router& router, AppServices&) {
    const ErrorMap errors = ErrorMap{}.map(ErrorKind::InvalidValue, 400);
    // The only refusal of a delete is a missing category.
    const ErrorMap delete_errors = ErrorMap{}.map(ErrorKind::InvalidValue, 404);
    router.group("/api/transaction-categories")
        .get("", [](RequestContext& ctx) {
            // The list query carries no parameters.
            return category_list(deps::get_list_transaction_categories_query_handler(ctx.session()).handle({}));
        }, {.response = transaction_category_list_response()})
        .post("", [](RequestContext& ctx) {
            const json& b = ctx.body();
            // name, color and description are passed as JSON values and converted into the
            // command's fields; parent_id stays optional.
            CreateTransactionCategoryCommand c{b["name"], b["color"], b["description"], optional_id(b["parent_id"])};
            return deps::get_create_transaction_category_command_handler(ctx.session()).handle(c).to_response();
        }, {.body = kCreateRequest, .status = 201, .errors = errors, .response = transaction_category_response()})
        .patch("/{category_id:int}", [](RequestContext& ctx) {
            const json& b = ctx.body();
            // A parent_id of -1 is passed through as the value -1, not as an empty optional.
            UpdateTransactionCategoryCommand c{ctx.path_int("category_id"), optional_text(b["name"]),
                                               optional_text(b["color"]), optional_text(b["description"]),
                                               optional_id(b["parent_id"])};
            return deps::get_update_transaction_category_command_handler(ctx.session()).handle(c).to_response();
        }, {.body = kUpdateRequest, .errors = errors, .response = transaction_category_response()})
        .del("/{category_id:int}", [](RequestContext& ctx) {
            // Answers 204 with no body; an invalid-value failure from the handler answers 404.
            deps::get_delete_transaction_category_command_handler(ctx.session()).handle({ctx.path_int("category_id")});
        }, {.status = 204, .errors = delete_errors});
}

}  // namespace quorvel::http
