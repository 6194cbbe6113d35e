#pragma once

#include "adapters/processor/csv/csv_statement.h"

namespace quorvel::ing {

// The currency, type, counterpart and details columns that both ING exports carry, each under
// its own names; every value is taken trimmed, empty when the column is missing.
class TextColumns {
public:
    struct Names {
        const char* currency;
        const char* type;
        const char* name;
        const char* address;
        const char* account;
        const char* bank;
        const char* details;
        const char* cui;
    };

    TextColumns(const CsvHeader& header, const Names& names);
    void fill(const CsvRow& row, StatementFieldsView& out) const;

    static std::string_view text_of(const CsvRow& row, const CsvColumn& column);

private:
    CsvColumn currency_, type_, name_, address_, account_, bank_, details_, cui_;
};

}  // namespace quorvel::ing
