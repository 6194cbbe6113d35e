#pragma once

#include <cstddef>
#include <memory>
#include <stdexcept>
#include <string>

namespace quorvel {

// The bytes are not an archive, or its directory is damaged.
class InvalidArchiveError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// An opened archive's entries, in the archive's order.
class IArchive {
public:
    virtual ~IArchive() = default;
    virtual std::size_t size() const = 0;
    virtual std::string name(std::size_t index) const = 0;
    // The entry's unpacked bytes; throws std::runtime_error when the entry is damaged or too large.
    virtual std::string read(std::size_t index) const = 0;
};

class IArchiveReader {
public:
    virtual ~IArchiveReader() = default;
    // Throws InvalidArchiveError when the bytes are no archive.
    virtual std::unique_ptr<IArchive> open(std::string bytes) const = 0;
};

}  // namespace quorvel
