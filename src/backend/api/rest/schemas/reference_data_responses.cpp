/*
 * Describes reference data answers: counties, a known business, a company register check, banks
 * and exchange rates. any_object makes object fields that list no keys, and it is used where the
 * keys come from outside.
 */
#include "api/rest/schemas/reference_data_responses.h"

namespace quorvel::http {
namespace {

// Changes an any field's type to Object without attaching a schema.
Field any_object(std::string name) {
    Field f = Field::any(std::move(name));
    f.type = FieldType::Object;
    return f;
}

}  // namespace

Field county_list_response() {
    return Field::object("", Schema{Field::array(
                                 "counties", Field::object("", Schema{Field::string("name"), Field::string("code"),
                                                                      Field::string("display")}))});
}

Field known_business_response() {
    return Field::object("", Schema{Field::string("name"), Field::string("cui"),
                                    Field::string("reg_com").allow_null(), Field::string("euid").allow_null()});
}

// The whole answer is an unnamed open object, so no key of the register's company object is
// listed.
Field company_check_response() { return any_object(""); }

Field bank_list_response() {
    return Field::object("", Schema{Field::array("banks", Field::object("", Schema{Field::string("name")}))});
}

// The currency codes are the page's, so no schema lists them.
Field exchange_rates_response() { return Field::object("", Schema{any_object("exchange_rates")}); }

}  // namespace quorvel::http
