/*
 * Loads clients together with their custom fields and contracts using one query per table, then
 * joins them in memory through maps keyed by client_id. A caller's condition is a WHERE text plus
 * a Binder. The same condition filters clients directly and filters related tables through a
 * subquery, so one binder fills all of these statements. The listing path reads only contract
 * terms and hands each client an active flag instead of its contracts. Saving a client replaces
 * its custom fields wholesale.
 */
#include "persistence/repositories/clients/client_repository.h"

#include <algorithm>
#include <unordered_map>
#include <unordered_set>

#include "application/errors/errors.h"
#include "common/clock.h"
#include "persistence/mappers/client_contracts/client_contract_mapper.h"

namespace quorvel {
namespace {

// The order must match the indices 0 to 17 that read_client reads.
constexpr const char* kClientColumns =
    "id, name, description, address, country, county, state, region, city, contact_person, email, phone, "
    "hourly_rate, currency, payment_due_days, notes, background_color, accent_color";

// Every field is overwritten, so one record can take row after row and keep its buffers.
void read_client(const db::Statement& s, Client& c) {
    c.id = s.get_int(0);
    c.name.assign(s.get_view(1));
    c.description.assign(s.get_view(2));
    c.address.assign(s.get_view(3));
    c.country.assign(s.get_view(4));
    c.county.assign(s.get_view(5));
    c.state.assign(s.get_view(6));
    c.region.assign(s.get_view(7));
    c.city.assign(s.get_view(8));
    c.contact_person.assign(s.get_view(9));
    c.email.assign(s.get_view(10));
    c.phone.assign(s.get_view(11));
    c.hourly_rate = s.get_double(12);
    c.currency.assign(s.get_view(13));
    // payment_due_days is narrowed from the 64-bit column value to int.
    c.payment_due_days = static_cast<int>(s.get_int(14));
    c.notes.assign(s.get_view(15));
    c.background_color.assign(s.get_view(16));
    c.accent_color.assign(s.get_view(17));
}

}  // namespace

namespace {

// Client ids in the related tables: all of them without a condition (the tables are then read
// straight through), else those of the selected clients.
std::string related_to(const std::string& where) {
    // For example, "WHERE id = ?" becomes " WHERE client_id IN (SELECT id FROM clients WHERE id =
    // ?)". That has the same single parameter, so the clients' binder also fills it.
    return where.empty() ? "" : " WHERE client_id IN (SELECT id FROM clients " + where + ")";
}

}  // namespace

void ClientRepository::each_client(const std::string& where, const Binder& bind,
                                   const std::function<void(Client&)>& each) {
    // The related rows of all selected clients first, one query rather than one per client.
    std::unordered_map<int64_t, CustomFields> fields;
    {
        // ORDER BY id keeps each client's fields in the order they were inserted.
        auto stmt = session_.prepare_cached("SELECT client_id, field_key, field_value FROM client_custom_fields" +
                                            related_to(where) + " ORDER BY id");
        // The same binder as the client query works here because the subquery repeats the caller's
        // condition and its parameters.
        bind(stmt);
        while (stmt.step()) fields[stmt.get_int(0)].emplace_back(stmt.get_view(1), stmt.get_view(2));
    }
    // Byte order of the name: upper-case names come before lower-case ones.
    auto stmt = session_.prepare_cached(std::string("SELECT ") + kClientColumns + " FROM clients " + where +
                                        " ORDER BY name, id");
    bind(stmt);
    // One record is reused for every row. The reference passed to each is overwritten on the next
    // row, so a caller that keeps a client must copy it.
    Client client;
    while (stmt.step()) {
        read_client(stmt, client);
        // The fields must be cleared because the record still holds the previous client's fields.
        // They can be moved out of the map because each client id is visited once.
        client.custom_fields.clear();
        if (auto it = fields.find(client.id); it != fields.end()) client.custom_fields = std::move(it->second);
        each(client);
    }
}

// If every contract turns out readable here, this returns normally and the caller carries on.
void ClientRepository::fail_as_ordered_read(const std::string& where, const Binder& bind) {
    auto stmt = session_.prepare(std::string("SELECT ") + kClientContractColumns +
                                 " FROM client_contracts WHERE client_id IN (SELECT id FROM clients " + where +
                                 ") ORDER BY created_at DESC, id DESC");
    bind(stmt);
    while (stmt.step()) read_client_contract(stmt);  // throws at the first unreadable date
}

std::vector<Client> ClientRepository::load(const std::string& where, const Binder& bind) {
    // Contracts in storage order, each client's newest first afterwards: a client has a few, so
    // sorting them here is cheaper than having SQLite sort every contract row.
    struct Dated {
        std::string created_at;
        ClientContract contract;
    };
    std::unordered_map<int64_t, std::vector<Dated>> dated;
    // Read failures are only recorded, so the ordered reread below can report the failing
    // contract.
    bool unreadable = false;
    {
        auto stmt = session_.prepare_cached(std::string("SELECT ") + kClientContractColumns +
                                            ", created_at FROM client_contracts" + related_to(where));
        bind(stmt);
        while (stmt.step()) {
            try {
                ClientContract contract = read_client_contract(stmt);
                dated[contract.client_id].push_back({stmt.get_text(kClientContractColumnCount), std::move(contract)});
            } catch (const std::runtime_error&) {
                unreadable = true;
            }
        }
    }
    // When this throws, no client is loaded.
    if (unreadable) fail_as_ordered_read(where, bind);

    std::vector<Client> clients;
    each_client(where, bind, [&](Client& client) {
        client.contracts.clear();
        if (auto it = dated.find(client.id); it != dated.end()) {
            auto& rows = it->second;
            // Newest first by created_at compared as text, then by id, matching list_by_client's
            // ORDER BY. For example, contracts 3 and 5 with the same created_at come out as 5,
            // then 3.
            std::sort(rows.begin(), rows.end(), [](const Dated& a, const Dated& b) {
                return a.created_at != b.created_at ? a.created_at > b.created_at : *a.contract.id > *b.contract.id;
            });
            // Contracts are moved out of the map, which is not used again for this client.
            for (auto& row : rows) client.contracts.push_back(std::move(row.contract));
        }
        // Pushes a copy, because the record handed in is reused for the next row.
        clients.push_back(client);
    });
    return clients;
}

void ClientRepository::visit_listed(const std::string& where, const Binder& bind, const ContractDateTime& as_of,
                                    const ListedClientVisitor& visit) {
    // Only the terms that decide activity are read of the contracts.
    std::unordered_set<int64_t> active;
    // A terms row that cannot be read is recorded, and the ordered reread below then throws.
    bool unreadable = false;
    {
        auto stmt = session_.prepare_cached(std::string("SELECT ") + kClientContractTermColumns +
                                            " FROM client_contracts" + related_to(where));
        bind(stmt);
        while (stmt.step()) {
            const auto terms = read_client_contract_terms(stmt);
            // read_client_contract_terms signals a bad row by returning nothing rather than by
            // throwing.
            if (!terms) unreadable = true;
            else if (terms->is_active_and_current(as_of)) active.insert(terms->client_id);
        }
    }
    if (unreadable) fail_as_ordered_read(where, bind);
    each_client(where, bind, [&](Client& client) {
        // Visitors see no contracts, only the active flag.
        client.contracts.clear();
        visit(client, active.count(client.id) > 0);
    });
}

void ClientRepository::insert_custom_fields(int64_t id, const CustomFields& fields) {
    const std::string now = now_local_iso();
    auto stmt = session_.prepare("INSERT INTO client_custom_fields (client_id, field_key, field_value, created_at, "
                                 "updated_at) VALUES (?, ?, ?, ?, ?)");
    for (const auto& [key, value] : fields) {
        if (value.empty()) continue;  // an empty value means no field
        // The one prepared insert is reset before each new set of bindings.
        stmt.reset();
        stmt.bind_all(id, key, value, now, now).run();
    }
}

Client ClientRepository::save(const Client& c) {
    const std::string now = now_local_iso();
    int64_t id = c.id;
    // An id of 0 marks a new client.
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
        // Custom fields can be written only after the new rowid is known.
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
        // No changed row means the id is unknown, since updated_at always changes on an existing
        // row.
        if (session_.changes() == 0) throw InvalidValueError("Client with id " + std::to_string(id) + " not found");
        // Replaces every custom field, dropping any that are no longer given.
        update_custom_fields(id, c.custom_fields);
    }
    // Reloads the client so the result carries its custom fields and contracts.
    return *get_by_id(id);
}

std::optional<Client> ClientRepository::get_by_id(int64_t id) {
    // Uses the same path as bulk loads, so a single client gets its custom fields and contracts
    // too.
    auto found = load("WHERE id = ?", [id](db::Statement& s) { s.bind_all(id); });
    if (found.empty()) return std::nullopt;
    return std::move(found.front());
}

namespace {

// LIKE folds A to Z only; % and _ in the term are wildcards.
constexpr const char* kSearchCondition = "WHERE name LIKE ?1 OR description LIKE ?1 OR email LIKE ?1";

}  // namespace

std::vector<Client> ClientRepository::search(const std::string& text) {
    // ?1 appears three times in the condition, so binding the pattern once fills all three. An
    // empty text gives "%%", which matches every non-NULL value.
    const std::string pattern = "%" + text + "%";
    return load(kSearchCondition, [&pattern](db::Statement& s) { s.bind_all(pattern); });
}

void ClientRepository::for_each_found_listed(const std::string& text, const ContractDateTime& as_of,
                                             const ListedClientVisitor& visit) {
    const std::string pattern = "%" + text + "%";
    visit_listed(kSearchCondition, [&pattern](db::Statement& s) { s.bind_all(pattern); }, as_of, visit);
}

// An empty condition adds no WHERE, and the related tables are read whole.
std::vector<Client> ClientRepository::get_all() { return load("", [](db::Statement&) {}); }

void ClientRepository::for_each_listed(const ContractDateTime& as_of, const ListedClientVisitor& visit) {
    visit_listed("", [](db::Statement&) {}, as_of, visit);
}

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
    // Gives false when no client had this id.
    return session_.changes() > 0;
}

bool ClientRepository::update_custom_fields(int64_t id, const CustomFields& fields) {
    // An unknown client gives false before any field is touched.
    auto exists = session_.prepare("SELECT 1 FROM clients WHERE id = ?");
    exists.bind_all(id);
    if (!exists.step()) return false;
    // Deletes all existing fields first, so the given set replaces them completely; entries with
    // empty values are not reinserted.
    session_.prepare("DELETE FROM client_custom_fields WHERE client_id = ?").bind_all(id).run();
    insert_custom_fields(id, fields);
    return true;
}

}  // namespace quorvel
