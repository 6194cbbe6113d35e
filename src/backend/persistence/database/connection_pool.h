#pragma once

#include <filesystem>
#include <functional>
#include <memory>
#include <mutex>
#include <vector>

#include "persistence/database/sqlite.h"

namespace quorvel::db {

// Keeps open connections to one database file for reuse ("engine").
class ConnectionPool : public std::enable_shared_from_this<ConnectionPool> {
public:
    explicit ConnectionPool(std::filesystem::path path, size_t max_idle = 8);

    // A connection that goes back to the pool when the holder lets go of it.
    using Lease = std::unique_ptr<Connection, std::function<void(Connection*)>>;
    Lease acquire();

    // Closes idle connections; connections still leased are closed when returned.
    void close();
    const std::filesystem::path& path() const { return path_; }

private:
    void give_back(Connection* conn);

    std::filesystem::path path_;
    size_t max_idle_;
    std::mutex mutex_;
    std::vector<std::unique_ptr<Connection>> idle_;
    bool closed_ = false;
};

}  // namespace quorvel::db
