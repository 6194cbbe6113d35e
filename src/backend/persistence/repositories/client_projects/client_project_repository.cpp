/*
 * Persists client projects in one table. save inserts a project without an id and otherwise
 * updates it, and both paths return the row as read back. Listing hides inactive projects unless
 * asked to show them. exists checks whether a name is already taken within a client. Writes are
 * not committed here.
 */
#include "persistence/repositories/client_projects/client_project_repository.h"

#include "application/errors/errors.h"
#include "common/clock.h"

namespace quorvel {
namespace {

// The column order must match the indices that read_project reads.
constexpr const char* kColumns = "id, client_id, name, description, is_active, hourly_rate_override";

ClientProject read_project(const db::Statement& s) {
    ClientProject p;
    p.id = s.get_int(0);
    p.client_id = s.get_int(1);
    p.name = s.get_text(2);
    // description and hourly_rate_override may be NULL and then stay empty optionals.
    p.description = s.get_optional_text(3);
    p.is_active = s.get_bool(4);
    p.hourly_rate_override = s.get_optional_double(5);
    return p;
}

}  // namespace

ClientProject ClientProjectRepository::save(const ClientProject& p) {
    const std::string now = now_local_iso();
    // A project without an id is new.
    if (!p.id) {
        try {
            session_
                .prepare("INSERT INTO client_projects (client_id, name, description, is_active, "
                         "hourly_rate_override, created_at, updated_at) VALUES (?, ?, ?, ?, ?, ?, ?)")
                .bind_all(p.client_id, p.name, p.description, p.is_active, p.hourly_rate_override, now, now)
                .run();
        } catch (const db::SqliteError& e) {
            // Other SQLite errors pass through unchanged; only a constraint failure is rethrown
            // with the client id in its message.
            if (!e.is_constraint()) throw;
            throw std::runtime_error("Cannot create a project for client " + std::to_string(p.client_id) +
                                     ": no such client (" + e.what() + ")");
        }
        return *get_by_id(session_.last_insert_rowid());
    }
    // client_id is not in the SET list, so an update never moves a project to another client.
    session_
        .prepare("UPDATE client_projects SET name = ?, description = ?, is_active = ?, hourly_rate_override = ?, "
                 "updated_at = ? WHERE id = ?")
        .bind_all(p.name, p.description, p.is_active, p.hourly_rate_override, now, *p.id)
        .run();
    // No changed row means the id is unknown, since updated_at always changes on an existing row.
    if (session_.changes() == 0) throw InvalidValueError("Project with id " + std::to_string(*p.id) + " not found");
    return *get_by_id(*p.id);
}

std::optional<ClientProject> ClientProjectRepository::get_by_id(int64_t id) {
    auto stmt = session_.prepare(std::string("SELECT ") + kColumns + " FROM client_projects WHERE id = ?");
    stmt.bind_all(id);
    if (!stmt.step()) return std::nullopt;
    return read_project(stmt);
}

std::vector<ClientProject> ClientProjectRepository::list_by_client(int64_t client_id, bool include_inactive) {
    std::string sql = std::string("SELECT ") + kColumns + " FROM client_projects WHERE client_id = ?";
    // By default only active projects are listed.
    if (!include_inactive) sql += " AND is_active = 1";
    // The id breaks ties between equal names, so the order is stable.
    sql += " ORDER BY name, id";
    auto stmt = session_.prepare(sql);
    stmt.bind_all(client_id);
    std::vector<ClientProject> out;
    while (stmt.step()) out.push_back(read_project(stmt));
    return out;
}

bool ClientProjectRepository::remove(int64_t id) {
    session_.prepare("DELETE FROM client_projects WHERE id = ?").bind_all(id).run();
    return session_.changes() > 0;
}

bool ClientProjectRepository::exists(int64_t client_id, const std::string& name, std::optional<int64_t> exclude_id) {
    std::string sql = "SELECT 1 FROM client_projects WHERE client_id = ? AND name = ?";
    // exclude_id lets a rename skip the project itself. For example, checking project 7's own name
    // with exclude_id 7 finds no clash.
    if (exclude_id) sql += " AND id <> ?";
    auto stmt = session_.prepare(sql);
    stmt.bind_all(client_id, name);
    // The excluded id is the third placeholder, after client_id and name.
    if (exclude_id) stmt.bind(3, *exclude_id);
    return stmt.step();
}

}  // namespace quorvel
