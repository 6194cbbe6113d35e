/*
 * Registers invoice creation under /api/invoices and the per-invoice read, update and delete under
 * /api/invoices-db. It also first registers the invoice file and e-Factura routes, so this one
 * call exposes all of them. Request bodies are checked against schemas before any handler runs.
 * Create passes items through as raw JSON, while update rebuilds typed line items from
 * kInvoiceLineItem. InvalidValue failures map to 500 on every route here. Line-item and
 * invoice-data failures map to 400 where they are listed.
 */
#include "api/rest/dependencies/dependencies.h"
#include "api/rest/routers/invoice_efactura_routes.h"
#include "api/rest/routers/invoice_files_router.h"
#include "api/rest/routers/routers.h"
#include "api/rest/schemas/invoices_responses.h"

namespace quorvel::http {
namespace {

// Omitted fields default to RON, an exchange rate of 1.0, empty notes and type INVOICE.
// bank_account_iban has no default, so a body without it fails validation.
const Schema kInvoiceCreationRequest{
    Field::integer("client_id"),
    Field::integer("invoice_series_id"),
    Field::string("invoice_number"),
    Field::string("invoice_currency").optional("RON"),
    Field::number("exchange_rate").optional(1.0),
    Field::string("notes").optional(""),
    Field::array("items", Field::any("item")),
    Field::string("issue_date").optional(),
    Field::string("invoice_type").optional("INVOICE").with_check([](json& v) -> std::optional<std::string> {
        // Rejecting unreadable types here is what lets the create handler dereference
        // parse_invoice_type's result without a check.
        if (!parse_invoice_type(v.get<std::string>())) return "Input should be 'INVOICE', 'PROFORMA' or 'STORNO'";
        return std::nullopt;
    }),
    Field::string("storno_of_invoice_number").optional(),
    // The payment account printed on the invoice; the table cannot keep an invoice without one.
    Field::string("bank_account_iban"),
};

// Update requires all five fields on every line. Create's items are only checked to be an array of
// any values.
const Schema kInvoiceLineItem{
    Field::string("description"), Field::number("quantity"), Field::string("unit"),
    Field::number("unit_price"),  Field::number("vat_rate"),
};

const Schema kInvoiceUpdateRequest{
    Field::integer("client_id"),
    Field::number("exchange_rate").optional(),
    Field::string("issue_date").optional(),
    Field::array("items", Field::object("item", kInvoiceLineItem)).optional(),
    Field::string("bank_account_iban").optional(),
};

// Null, which is what an omitted optional field reads as, becomes nullopt.
std::optional<std::string> optional_text(const json& v) {
    return v.is_null() ? std::nullopt : std::optional<std::string>(v.get<std::string>());
}

// A chosen day is stored as local midnight of that day.
std::optional<LocalDateTime> issue_day(const json& v) {
    if (v.is_null()) return std::nullopt;
    // Only a calendar day is accepted, as in 2025-01-15. A failure throws std::runtime_error, not
    // an AppError kind from the error maps.
    auto day = LocalDateTime::parse_date(v.get<std::string>());
    if (!day) throw std::runtime_error("Invalid issue_date '" + v.get<std::string>() + "': expected YYYY-MM-DD");
    return day;
}

}  // namespace

void register_invoices_router(Router& router, AppServices& services) {
    // Registering them here means the application needs only this call to expose file and
    // e-Factura routes.
    register_invoice_file_routes(router, services);
    register_invoice_efactura_routes(router, services);
    const ErrorMap create_errors =
        ErrorMap{}.map(ErrorKind::InvalidLineItem, 400).map(ErrorKind::InvalidInvoiceData, 400).map(ErrorKind::InvalidValue, 500);
    const ErrorMap other_errors = ErrorMap{}.map(ErrorKind::InvalidValue, 500);
    const ErrorMap update_errors = ErrorMap{}.map(ErrorKind::InvalidValue, 500).map(ErrorKind::InvalidInvoiceData, 400);

    router.group("/api/invoices").post("", [](RequestContext& ctx) {
        const json& b = ctx.body();
        CreateInvoiceCommand c;
        c.client_id = b["client_id"].get<int64_t>();
        c.invoice_series_id = b["invoice_series_id"].get<int64_t>();
        c.invoice_number = b["invoice_number"].get<std::string>();
        c.invoice_currency = b["invoice_currency"].get<std::string>();
        c.exchange_rate = b["exchange_rate"].get<double>();
        c.notes = b["notes"].get<std::string>();
        // items is copied as raw JSON; checking each line is left to the create handler.
        c.items = b["items"];
        c.issue_date = issue_day(b["issue_date"]);
        c.invoice_type = *parse_invoice_type(b["invoice_type"].get<std::string>());
        c.storno_of_invoice_number = optional_text(b["storno_of_invoice_number"]);
        c.bank_account_iban = optional_text(b["bank_account_iban"]);
        auto dto = deps::get_create_invoice_command_handler(ctx.session()).handle(c);
        return json{{"message", "Invoice created successfully"}, {"invoice", dto.to_dict()}};
    }, {.body = kInvoiceCreationRequest, .errors = create_errors, .response = invoice_created_response()});

    router.group("/api/invoices-db")
        .get("", [](RequestContext& ctx) {
            json out = json::array();
            // One dict per invoice of the given client, or an empty array when there are none.
            for (const auto& item : deps::get_get_client_invoices_query_handler(ctx.session())
                                        .handle(GetClientInvoicesQuery{ctx.query()["client_id"].get<int64_t>()}))
                out.push_back(item.to_dict());
            return out;
        }, {.query = {Field::integer("client_id")}, .errors = other_errors, .response = client_invoice_list_response()})
        .get("/{invoice_id:int}", [](RequestContext& ctx) {
            return deps::get_get_invoice_query_handler(ctx.session())
                .handle(GetInvoiceQuery{ctx.path_int("invoice_id")})
                .to_dict();
        }, {.errors = other_errors, .response = invoice_detail_response()})
        .patch("/{invoice_id:int}", [](RequestContext& ctx) {
            const json& b = ctx.body();
            UpdateInvoiceCommand c;
            c.invoice_id = ctx.path_int("invoice_id");
            c.client_id = b["client_id"].get<int64_t>();
            // Absent or null leaves exchange_rate unset in the command.
            if (!b["exchange_rate"].is_null()) c.exchange_rate = b["exchange_rate"].get<double>();
            c.issue_date = issue_day(b["issue_date"]);
            // An omitted items field leaves c.items empty, while a sent [] engages it as an empty
            // list, so the handler can tell the two apart.
            if (!b["items"].is_null()) {
                c.items.emplace();
                for (const auto& line : b["items"])
                    c.items->push_back({line["description"], line["quantity"].get<double>(), line["unit"],
                                        line["unit_price"].get<double>(), line["vat_rate"].get<double>()});
            }
            c.bank_account_iban = optional_text(b["bank_account_iban"]);
            deps::get_update_invoice_command_handler(ctx.session()).handle(c);
            return json{{"message", "Invoice updated successfully."}};
        }, {.body = kInvoiceUpdateRequest, .errors = update_errors, .response = invoice_updated_response()})
        .del("/{invoice_id:int}", [](RequestContext& ctx) {
            deps::get_delete_invoice_command_handler(ctx.session())
                .handle(DeleteInvoiceCommand{ctx.path_int("invoice_id")});
        }, {.errors = other_errors});
}

}  // namespace quorvel::http
