/*
 * Describes the signing answers. Each carries a required success flag, and its error text is
 * marked optional rather than nullable, so it may be left out entirely.
 */
#include "api/rest/schemas/signer_responses.h"

namespace quorvel::http {

// Each certificate item holds only its label.
Field signing_certificate_list_response() {
    return Field::object("", Schema{Field::boolean("success"),
                                    Field::array("certificates", Field::object("", Schema{Field::string("label")})),
                                    Field::string("error").optional()});
}

// The certificate object is itself optional, and when it is present its five keys are all required
// text.
Field signing_certificate_info_response() {
    return Field::object(
        "", Schema{Field::boolean("success"),
                   Field::object("certificate", Schema{Field::string("subject"), Field::string("issuer"),
                                                       Field::string("serial_number"), Field::string("not_valid_before"),
                                                       Field::string("not_valid_after")})
                       .optional(),
                   Field::string("error").optional()});
}

// Only success is required; signed_filename, download_url and error are all optional.
Field sign_pdf_response() {
    return Field::object("", Schema{Field::boolean("success"), Field::string("signed_filename").optional(),
                                    Field::string("download_url").optional(), Field::string("error").optional()});
}

}  // namespace quorvel::http
