/*
 * Opens in-memory ZIP archives through ZipArchive and exposes their entries through IArchive, with
 * each entry's unpacked size capped.
 */
#include "adapters/efactura/zip_archive_reader.h"

#include "adapters/archive/zip_archive.h"

namespace quorvel {
namespace {

// Invoices are small; an entry unpacking past this is no invoice, whatever it claims.
constexpr std::size_t kMaxEntryBytes = std::size_t{64} << 20;

class OpenedZip : public IArchive {
public:
    explicit OpenedZip(std::unique_ptr<ZipArchive> zip) : zip_(std::move(zip)) {}
    std::size_t size() const override { return zip_->size(); }
    std::string name(std::size_t index) const override { return zip_->name(index); }
    // Every read passes the size cap, so an oversized entry never fills memory.
    std::string read(std::size_t index) const override { return zip_->read(index, kMaxEntryBytes, true); }

private:
    std::unique_ptr<ZipArchive> zip_;
};

}  // namespace

std::unique_ptr<IArchive> ZipArchiveReader::open(std::string bytes) const {
    try {
        return std::make_unique<OpenedZip>(ZipArchive::from_bytes(std::move(bytes)));
    } catch (const NotAZipError& e) {
        throw InvalidArchiveError(e.what());
    }
}

}  // namespace quorvel
