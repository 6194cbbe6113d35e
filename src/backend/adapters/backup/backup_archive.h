#pragma once

#include <cstdint>
#include <filesystem>
#include <string>

namespace quorvel {

// Writes every regular file under `root` into a new ZIP archive at `zip_path`, each under its
// path relative to `root` with '/' separators, deflated; directories get no entries. Files are
// read while the archive is written, so memory stays small whatever the size of the folder.
// An SQLite database goes in as a consistent copy taken with SQLite's backup interface (in the
// temporary folder), without its -wal, -shm or -journal files.
// Returns the archive's size in bytes. Throws std::runtime_error on failure.
std::uint64_t write_directory_archive(const std::filesystem::path& root, const std::filesystem::path& zip_path);

// Why an entry name may not be unpacked under a folder: empty when it may.
// Refused: absolute names, drive letters, ".." components (backslashes count as separators).
std::string unsafe_entry_reason(const std::string& name);

// Unpacks a backup archive into the empty folder `target`, entry by entry in bounded pieces.
// Every name is checked before anything is written: an archive that is no ZIP, lacks the
// top-level `required_entry`, or holds an entry that would land outside `target` (see above) or
// is a symbolic link is refused with InvalidValueError, as is one whose content cannot be
// unpacked. Failures of the local disk are std::runtime_error.
void extract_backup_archive(const std::filesystem::path& zip_path, const std::filesystem::path& target,
                            const std::string& required_entry);

}  // namespace quorvel
