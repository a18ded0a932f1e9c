#pragma once

#include <filesystem>

namespace fuzz {

// A folder of this process's own under the temp folder ($TMPDIR), made at the first call and
// removed when the process exits normally, so that parallel fuzzing jobs never share files.
const std::filesystem::path& WorkDir();

} // namespace fuzz
