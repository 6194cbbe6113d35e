#pragma once

#include "application/commands/invoice_files/generate_invoice_file_command.h"
#include "application/queries/invoice_files/get_invoice_file_query.h"
#include "persistence/database/session.h"

namespace quorvel::deps {

// The PDF and UBL XML generators by format; null for any other format.
std::unique_ptr<IInvoiceFileGenerator> get_invoice_file_generator(const std::string& format);

GenerateInvoiceFileCommandHandler get_generate_invoice_file_command_handler(db::Session& session);
GetInvoiceFileQueryHandler get_get_invoice_file_query_handler(db::Session& session);

}  // namespace quorvel::deps
