/*
 * Reads the eight text fields an ING row carries. The constructor looks each column up once from
 * the header under the caller's names, and fill then writes trimmed views of a row's cells into
 * the shared fields view. The columns are resolved once and reused for every row.
 */
#include "adapters/processor/ing/ing_text_columns.h"

#include "adapters/processor/text/statement_text.h"

namespace quorvel::ing {

TextColumns::TextColumns(const CsvHeader& header, const Names& names)
    : currency_(header.column(names.currency)),
      type_(header.column(names.type)),
      name_(header.column(names.name)),
      address_(header.column(names.address)),
      account_(header.column(names.account)),
      bank_(header.column(names.bank)),
      details_(header.column(names.details)),
      cui_(header.column(names.cui)) {}

// A cell that is missing reads as the empty fallback, and trimming leaves it empty.
std::string_view TextColumns::text_of(const CsvRow& row, const CsvColumn& column) {
    return statement_text::trim(row.get_or(column, ""));
}

// Fields other than these eight are left as the caller set them.
void TextColumns::fill(const CsvRow& row, StatementFieldsView& out) const {
    out.currency = text_of(row, currency_);
    out.transaction_type = text_of(row, type_);
    out.beneficiary_name = text_of(row, name_);
    out.beneficiary_address = text_of(row, address_);
    out.beneficiary_account = text_of(row, account_);
    out.beneficiary_bank = text_of(row, bank_);
    out.transaction_details = text_of(row, details_);
    out.counterpart_cui = text_of(row, cui_);
}

}  // namespace quorvel::ing
