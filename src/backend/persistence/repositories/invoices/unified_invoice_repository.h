#pragma once

#include "domain/interfaces/i_unified_invoice_repository.h"
#include "persistence/database/session.h"

namespace quorvel {

// Reads unified_invoices_view; filters, order, paging and counting run in SQLite.
class UnifiedInvoiceRepository : public IUnifiedInvoiceRepository {
public:
    explicit UnifiedInvoiceRepository(db::Session& session) : session_(session) {}

    std::vector<UnifiedInvoice> list_all(const UnifiedInvoiceFilter& filter, int limit = 100,
                                         int offset = 0) override;
    int64_t count(const UnifiedInvoiceFilter& filter) override;
    std::optional<UnifiedInvoice> get_by_invoice_id(int64_t invoice_id) override;
    std::optional<UnifiedInvoice> get_by_efactura_message_id(const std::string& message_id) override;
    std::optional<UnifiedInvoice> get_by_invoice_number(const std::string& invoice_number) override;
    std::optional<UnifiedInvoice> get_by_invoice_id_or_efactura_id(
        std::optional<int64_t> invoice_id, std::optional<std::string> efactura_message_id,
        std::optional<int64_t> external_invoice_id) override;

private:
    // The row whose `column` equals id, with the tags `tags_sql` reads for that id alone.
    template <typename Id>
    std::optional<UnifiedInvoice> one_with_own_tags(const char* column, const Id& id, const char* tags_sql);
    // Fills each row's tags from the ones filed under its record id: three reads at most.
    void collect_tags(std::vector<UnifiedInvoice>& rows, const std::vector<std::string>& record_ids);

    db::Session& session_;
};

}  // namespace quorvel
