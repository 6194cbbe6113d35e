#pragma once

#include <filesystem>

namespace quorvel {

// Makes `temp_dir` the folder of every temporary file of this process, once the program has it
// to itself: saves of documents that a crash interrupted are finished, everything else an
// earlier run left there is removed, and so are the hidden ".<name>.tmp-XXXXXX" files that
// earlier versions wrote beside documents under `data_dir`. Runs before the first request.
void prepare_temp_directory(const std::filesystem::path& temp_dir, const std::filesystem::path& data_dir);

}  // namespace quorvel
