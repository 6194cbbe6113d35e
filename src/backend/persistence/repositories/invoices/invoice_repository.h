#pragma once

#include <variant>

#include "domain/interfaces/i_invoice_repository.h"
#include "persistence/database/invoices/invoice_model.h"
#include "persistence/database/session.h"
#include "persistence/mappers/invoices/invoice_mapper.h"

namespace quorvel {

// Works inside the request's transaction: a failed request keeps none of its writes.
class InvoiceRepository : public IInvoiceRepository {
public:
    explicit InvoiceRepository(db::Session& session, InvoiceMapper mapper = {})
        : session_(session), mapper_(mapper) {}

    Invoice save(const Invoice& invoice) override;
    std::optional<Invoice> get_by_id(int64_t invoice_id) override;
    std::optional<Invoice> get_by_number(const std::string& invoice_number) override;
    std::vector<Invoice> get_all(int limit = 100, int offset = 0) override;
    std::vector<InvoiceSummary> get_all_filtered(const InvoiceFilter& filter, int limit = 100,
                                                 int offset = 0) override;
    std::vector<InvoiceSummary> get_by_client(int64_t client_id) override;
    bool delete_invoice(int64_t invoice_id) override;

    // Row operations.
    InvoiceModel create(InvoiceModel row);
    std::optional<InvoiceModel> get_by_id_db(int64_t invoice_id);
    // Absent when the row has no id or is not stored.
    std::optional<InvoiceModel> update(const InvoiceModel& row);

private:
    struct LoadedRow {
        InvoiceModel row;
        std::string client_name;
    };
    using BindValue = std::variant<int64_t, std::string>;
    // Rows selected by the conditions and order that follow the FROM clause, with lines, tags
    // and client names.
    std::vector<LoadedRow> load(const std::string& tail, const std::vector<BindValue>& binds);
    void load_children(std::vector<LoadedRow>& rows);
    void insert_items(const InvoiceModel& row);
    void sync_tags(int64_t invoice_id, const std::set<std::string>& names);
    std::string client_name(int64_t client_id);

    db::Session& session_;
    InvoiceMapper mapper_;
};

}  // namespace quorvel
