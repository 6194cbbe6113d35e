/*
 * Persists client contracts through SQL over a shared session. save inserts a contract that has no
 * id and otherwise hands it to update. Every write reads its row back through get_by_id, which
 * maps the kClientContractColumns list with read_client_contract. Dates are written as ISO text
 * and the status as its stored value. No method here commits.
 */
#include "persistence/repositories/client_contracts/client_contract_repository.h"

#include "application/errors/errors.h"
#include "common/clock.h"
#include "persistence/mappers/client_contracts/client_contract_mapper.h"

namespace quorvel {
namespace {

// A missing end date is stored as NULL; otherwise it is stored as ISO text.
std::optional<std::string> end_text(const ClientContract& c) {
    return c.end_date ? std::optional<std::string>(c.end_date->to_iso()) : std::nullopt;
}

}  // namespace

ClientContract ClientContractRepository::save(const ClientContract& contract) {
    // A contract that already has an id is updated, which throws if that row no longer exists.
    if (contract.id) return update(contract);
    const std::string now = now_local_iso();
    session_
        .prepare("INSERT INTO client_contracts (client_id, name, description, start_date, end_date, hourly_rate, "
                 "currency, payment_due_days, status, created_at, updated_at) "
                 "VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)")
        .bind_all(contract.client_id, contract.name, contract.description, contract.start_date.to_iso(),
                  end_text(contract), contract.hourly_rate, contract.currency, contract.payment_due_days,
                  contract_status_value(contract.status), now, now)
        .run();
    // Reads the new row back by its rowid, so the caller gets the contract as stored, with its id.
    return *get_by_id(session_.last_insert_rowid());
}

std::optional<ClientContract> ClientContractRepository::get_by_id(int64_t id) {
    auto stmt = session_.prepare(std::string("SELECT ") + kClientContractColumns +
                                 " FROM client_contracts WHERE id = ?");
    stmt.bind_all(id);
    if (!stmt.step()) return std::nullopt;
    return read_client_contract(stmt);
}

std::optional<ClientContract> ClientContractRepository::get_by_client_and_id(int64_t client_id, int64_t id) {
    auto contract = get_by_id(id);
    // A contract that belongs to another client is reported as absent, exactly like an unknown id.
    if (!contract || contract->client_id != client_id) return std::nullopt;
    return contract;
}

std::vector<ClientContract> ClientContractRepository::list_by_client(int64_t client_id,
                                                                     std::optional<ContractStatus> status) {
    std::string sql = std::string("SELECT ") + kClientContractColumns + " FROM client_contracts WHERE client_id = ?";
    // The status placeholder exists only when a filter is given, and it is then bound as parameter
    // 2.
    if (status) sql += " AND status = ?";
    // Same-second inserts share created_at; the id keeps them newest first.
    sql += " ORDER BY created_at DESC, id DESC";
    auto stmt = session_.prepare(sql);
    stmt.bind(1, client_id);
    if (status) stmt.bind(2, contract_status_value(*status));
    std::vector<ClientContract> out;
    while (stmt.step()) out.push_back(read_client_contract(stmt));
    return out;
}

ClientContract ClientContractRepository::update(const ClientContract& contract) {
    if (!contract.id) throw InvalidValueError("Contract ID is required for update");
    session_
        .prepare("UPDATE client_contracts SET client_id = ?, name = ?, description = ?, start_date = ?, "
                 "end_date = ?, hourly_rate = ?, currency = ?, payment_due_days = ?, status = ?, updated_at = ? "
                 "WHERE id = ?")
        .bind_all(contract.client_id, contract.name, contract.description, contract.start_date.to_iso(),
                  end_text(contract), contract.hourly_rate, contract.currency, contract.payment_due_days,
                  contract_status_value(contract.status), now_local_iso(), *contract.id)
        .run();
    // Zero changed rows means no contract has this id. Every update also sets updated_at, so an
    // existing row always counts as changed.
    if (session_.changes() == 0)
        throw InvalidValueError("Contract with id " + std::to_string(*contract.id) + " not found");
    return *get_by_id(*contract.id);
}

bool ClientContractRepository::remove(int64_t id) {
    session_.prepare("DELETE FROM client_contracts WHERE id = ?").bind_all(id).run();
    // Gives true only when a row was deleted; an unknown id gives false.
    return session_.changes() > 0;
}

// Loads and maps the whole row just to test whether it is there.
bool ClientContractRepository::exists(int64_t id) { return get_by_id(id).has_value(); }

}  // namespace quorvel
