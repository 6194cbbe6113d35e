/*
 * Registers GET and PUT for the business settings, both going through handlers made for the
 * request's session. PUT copies every body field into an update command and returns the handler's
 * result. The body itself is optional, so an empty PUT sends a command with empty texts, vat_payer
 * false and currency RON.
 */
#include "api/rest/dependencies/dependencies.h"
#include "api/rest/routers/routers.h"
#include "api/rest/schemas/business_settings_responses.h"

namespace quorvel::http {
namespace {

// Every field optional: a field left out takes its default, so a PUT replaces everything.
const Schema kBusinessSettingsRequest{
    Field::string("company_name").optional(""),  Field::string("address").optional(""),
    Field::string("country").optional(""),       Field::string("county").optional(""),
    Field::string("city").optional(""),          Field::string("tax_id").optional(""),
    Field::string("reg_number").optional(""),    Field::string("vat_code").optional(""),
    Field::boolean("vat_payer").optional(false), Field::string("contact").optional(""),
    Field::string("contact_email").optional(""), Field::string("contact_phone").optional(""),
    Field::string("website").optional(""),       Field::string("currency").optional("RON"),
    Field::string("logo_path").optional(""),     Field::date("reg_date").optional(),
};

}  // namespace

void register_business_settings_router(Router& router, AppServices&) {
    router.group("/api/business-settings")
        .get("", [](RequestContext& ctx) {
            return deps::get_get_business_settings_query_handler(ctx.session()).handle({}).to_dict();
        }, {.response = business_settings_response()})
        .put("", [](RequestContext& ctx) {
            const json& b = ctx.body();
            UpdateBusinessSettingsCommand c;
            // Each assignment converts from json and relies on the schema having fixed the type
            // and filled in the default.
            c.company_name = b["company_name"];
            c.address = b["address"];
            c.country = b["country"];
            c.county = b["county"];
            c.city = b["city"];
            c.tax_id = b["tax_id"];
            c.reg_number = b["reg_number"];
            c.vat_code = b["vat_code"];
            c.vat_payer = b["vat_payer"];
            c.contact = b["contact"];
            c.contact_email = b["contact_email"];
            c.contact_phone = b["contact_phone"];
            c.website = b["website"];
            c.currency = b["currency"];
            c.logo_path = b["logo_path"];
            // reg_date has no default, so it arrives as null when left out and the command's
            // reg_date then stays unset. A present value is parsed as a date string.
            if (!b["reg_date"].is_null()) c.reg_date = Date::parse(b["reg_date"].get<std::string>());
            // The answer is the handler's result, not an echo of the request body.
            return deps::get_update_business_settings_command_handler(ctx.session()).handle(c).to_dict();
        }, {.body = kBusinessSettingsRequest, .body_required = false, .response = business_settings_response()});
}

}  // namespace quorvel::http
