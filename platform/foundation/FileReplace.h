#pragma once

#include <filesystem>
#include <initializer_list>
#include <string_view>

namespace foundation {

// How a replacement went, for the caller to report in its own words.
enum class FileReplace { Done, CannotCreate, CannotWrite, CannotRename };

// Puts the pieces, one after another, in place of `file`. They go to a new file of a fresh name
// beside it, created exclusively (a link planted at any name there is never followed) and
// readable by its owner only, which is then renamed over `file`: a reader sees the old content
// or the new, never half of it. `durable` flushes the bytes to the disk before the rename. On
// failure `file` is as it was and nothing is left beside it.
FileReplace replaceFileAtomically(const std::filesystem::path& file,
                                  std::initializer_list<std::string_view> pieces, bool durable);

}  // namespace foundation
