/*
 * Describes the cloud sign-in answers: a started status, the current sign-in and ANAF connection
 * state, and the URL used to authorize with ANAF.
 */
#include "api/rest/schemas/cloud_auth_responses.h"

namespace quorvel::http {

Field auth_started_response() { return Field::object("", Schema{Field::string("status")}); }

// The two booleans are the only keys that are not nullable; email, name, anaf_cif and
// anaf_expires_at may each be null.
Field auth_status_response() {
    return Field::object("", Schema{Field::boolean("is_signed_in"), Field::string("email").allow_null(),
                                    Field::string("name").allow_null(), Field::boolean("anaf_connected"),
                                    Field::string("anaf_cif").allow_null(),
                                    Field::string("anaf_expires_at").allow_null()});
}

Field anaf_authorization_response() { return Field::object("", Schema{Field::string("authorization_url")}); }

}  // namespace quorvel::http
