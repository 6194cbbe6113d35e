/*
 * Describes the business settings answer as one unnamed object of sixteen keys: fourteen text, the
 * vat_payer boolean and the reg_date date.
 */
#include "api/rest/schemas/business_settings_responses.h"

namespace quorvel::http {

// Unlike the shared schemas elsewhere, this is built anew on each call and not kept in a static.
// reg_date is the only key marked nullable, and it is typed as a date rather than as text.
Field business_settings_response() {
    return Field::object("", Schema{
                                 Field::string("company_name"),
                                 Field::string("address"),
                                 Field::string("country"),
                                 Field::string("county"),
                                 Field::string("city"),
                                 Field::string("tax_id"),
                                 Field::string("reg_number"),
                                 Field::string("vat_code"),
                                 Field::boolean("vat_payer"),
                                 Field::string("contact"),
                                 Field::string("contact_email"),
                                 Field::string("contact_phone"),
                                 Field::string("website"),
                                 Field::string("currency"),
                                 Field::string("logo_path"),
                                 Field::date("reg_date").allow_null(),
                             });
}

}  // namespace quorvel::http
