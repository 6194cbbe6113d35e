#include "persistence/repositories/clients/client_repository.h"

#include <map>

#include "application/errors/errors.h"
#include "common/clock.h"
#include "persistence/mappers/client_contracts/client_contract_mapper.h"

namespace quorvel {
namespace {

constexpr const char* kClientColumns =
    "id, name, description, address, country, county, state, region, city, contact_person, email, phone, "
    "hourly_rate, currency, payment_due_days, notes, background_color, accent_color";

Client read_client(const db::Statement& s) {
    Client c;
    c.id = s.get_int(0);
    c.name = s.get_text(1);
    c.description = s.get_text(2);
    c.address = s.get_text(3);
    c.country = s.get_text(4);
    c.county = s.get_text(5);
    c.state = s.get_text(6);
    c.region = s.get_text(7);
    c.city = s.get_text(8);
    c.contact_person = s.get_text(9);
    c.email = s.get_text(10);
    c.phone = s.get_text(11);
    c.hourly_rate = s.get_double(12);
    c.currency = s.get_text(13);
    c.payment_due_days = static_cast<int>(s.get_int(14));
    c.notes = s.get_text(15);
    c.background_color = s.get_text(16);
    c.accent_color = s.get_text(17);
    return c;
}

}  // namespace

std::vector<Client> ClientRepository::load(const std::string& where, const Binder& bind) {
    // Byte order of the name: upper-case names come before lower-case ones.
    auto stmt = session_.prepare(std::string("SELECT ") + kClientColumns + " FROM clients " + where +
                                 " ORDER BY name, id");
    bind(stmt);
    std::vector<Client> clients;
    std::map<int64_t, size_t> index;
    while (stmt.step()) {
        clients.push_back(read_client(stmt));
        index[clients.back().id] = clients.size() - 1;
    }
    if (clients.empty()) return clients;

    // The related rows of all selected clients in one query each, rather than one per client.
    const std::string selected = "SELECT id FROM clients " + where;
    auto fields = session_.prepare("SELECT client_id, field_key, field_value FROM client_custom_fields "
                                   "WHERE client_id IN (" + selected + ") ORDER BY id");
    bind(fields);
    while (fields.step()) {
        auto it = index.find(fields.get_int(0));
        if (it != index.end()) clients[it->second].custom_fields.emplace_back(fields.get_text(1), fields.get_text(2));
    }
    auto contracts = session_.prepare(std::string("SELECT ") + kClientContractColumns +
                                      " FROM client_contracts WHERE client_id IN (" + selected +
                                      ") ORDER BY created_at DESC, id DESC");
    bind(contracts);
    while (contracts.step()) {
        ClientContract contract = read_client_contract(contracts);
        auto it = index.find(contract.client_id);
        if (it != index.end()) clients[it->second].contracts.push_back(std::move(contract));
    }
    return clients;
}

void ClientRepository::insert_custom_fields(int64_t id, const CustomFields& fields) {
    const std::string now = now_local_iso();
    auto stmt = session_.prepare("INSERT INTO client_custom_fields (client_id, field_key, field_value, created_at, "
                                 "updated_at) VALUES (?, ?, ?, ?, ?)");
    for (const auto& [key, value] : fields) {
        if (value.empty()) continue;  // an empty value means no field
        stmt.reset();
        stmt.bind_all(id, key, value, now, now).run();
    }
}

Client ClientRepository::save(const Client& c) {
    const std::string now = now_local_iso();
    int64_t id = c.id;
    if (id == 0) {
        session_
            .prepare("INSERT INTO clients (name, description, address, country, county, state, region, city, "
                     "contact_person, email, phone, hourly_rate, currency, payment_due_days, notes, "
                     "background_color, accent_color, created_at, updated_at) "
                     "VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)")
            .bind_all(c.name, c.description, c.address, c.country, c.county, c.state, c.region, c.city,
                      c.contact_person, c.email, c.phone, c.hourly_rate, c.currency, c.payment_due_days, c.notes,
                      c.background_color, c.accent_color, now, now)
            .run();
        id = session_.last_insert_rowid();
        insert_custom_fields(id, c.custom_fields);
    } else {
        session_
            .prepare("UPDATE clients SET name = ?, description = ?, address = ?, country = ?, county = ?, "
                     "state = ?, region = ?, city = ?, contact_person = ?, email = ?, phone = ?, hourly_rate = ?, "
                     "currency = ?, payment_due_days = ?, notes = ?, background_color = ?, accent_color = ?, "
                     "updated_at = ? WHERE id = ?")
            .bind_all(c.name, c.description, c.address, c.country, c.county, c.state, c.region, c.city,
                      c.contact_person, c.email, c.phone, c.hourly_rate, c.currency, c.payment_due_days, c.notes,
                      c.background_color, c.accent_color, now, id)
            .run();
        if (session_.changes() == 0) throw InvalidValueError("Client with id " + std::to_string(id) + " not found");
        update_custom_fields(id, c.custom_fields);
    }
    return *get_by_id(id);
}

std::optional<Client> ClientRepository::get_by_id(int64_t id) {
    auto found = load("WHERE id = ?", [id](db::Statement& s) { s.bind_all(id); });
    if (found.empty()) return std::nullopt;
    return std::move(found.front());
}

std::vector<Client> ClientRepository::search(const std::string& text) {
    // LIKE folds A to Z only; % and _ in the term are wildcards.
    const std::string pattern = "%" + text + "%";
    return load("WHERE name LIKE ? OR description LIKE ? OR email LIKE ?", [&pattern](db::Statement& s) { s.bind_all(pattern, pattern, pattern); });
}

std::vector<Client> ClientRepository::get_all() { return load("", [](db::Statement&) {}); }

bool ClientRepository::remove(int64_t id) {
    // Custom fields, contracts and projects go by their cascades; rows that reference the client
    // without one make SQLite refuse the whole statement.
    try {
        session_.prepare("DELETE FROM clients WHERE id = ?").bind_all(id).run();
    } catch (const db::SqliteError& e) {
        if (!e.is_constraint()) throw;
        throw std::runtime_error("Client " + std::to_string(id) +
                                 " cannot be deleted while other records refer to it (" + e.what() + ")");
    }
    return session_.changes() > 0;
}

bool ClientRepository::update_custom_fields(int64_t id, const CustomFields& fields) {
    auto exists = session_.prepare("SELECT 1 FROM clients WHERE id = ?");
    exists.bind_all(id);
    if (!exists.step()) return false;
    session_.prepare("DELETE FROM client_custom_fields WHERE client_id = ?").bind_all(id).run();
    insert_custom_fields(id, fields);
    return true;
}

}  // namespace quorvel
