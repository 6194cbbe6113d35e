#pragma once

#include "domain/interfaces/i_archive_reader.h"

namespace quorvel {

// ZIP archives held in memory, such as e-Factura downloads.
class ZipArchiveReader : public IArchiveReader {
public:
    std::unique_ptr<IArchive> open(std::string bytes) const override;
};

}  // namespace quorvel
