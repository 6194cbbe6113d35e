#include "persistence/repositories/clients/client_repository.h"

namespace quorvel {

std::optional<Client> ClientRepository::get_by_id(int64_t client_id) {
    auto stmt = session_.prepare("SELECT id, name, currency, payment_due_days FROM clients WHERE id = ?");
    stmt.bind(1, client_id);
    if (!stmt.step()) return std::nullopt;
    Client c;
    c.id = stmt.get_int(0);
    c.name = stmt.get_text(1);
    c.currency = stmt.get_text(2);
    c.payment_due_days = static_cast<int>(stmt.get_int(3));
    return c;
}

}  // namespace quorvel
