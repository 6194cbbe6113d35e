/*
 * Describes the answer to generating an invoice file: a message, the file path and the invoice
 * number, all required and not nullable text.
 */
#include "api/rest/schemas/invoice_files_responses.h"

namespace quorvel::http {

Field invoice_file_generated_response() {
    return Field::object("", Schema{
                                 Field::string("message"),
                                 Field::string("file_path"),
                                 Field::string("invoice_number"),
                             });
}

}  // namespace quorvel::http
