#pragma once

#include <filesystem>
#include <initializer_list>
#include <string>
#include <string_view>

namespace foundation {

// How a replacement went, for the caller to report in its own words.
enum class FileReplace { Done, CannotCreate, CannotWrite, CannotRename };

// Puts the pieces, one after another, in place of `file`. They go to a new file of a fresh name
// beside it, created exclusively (a link planted at any name there is never followed) and
// readable by its owner only, which is then renamed over `file`: a reader sees the old content
// or the new, never half of it. `durable` flushes the bytes to the disk before the rename and
// the folder after it. On failure `file` is as it was and nothing is left beside it.
FileReplace replaceFileAtomically(const std::filesystem::path& file,
                                  std::initializer_list<std::string_view> pieces, bool durable);

// Whether a file name is that of a replacement's temporary file ("<name>.tmp-XXXXXX").
bool isReplacementTemporary(std::string_view name);

// Whether the replacement's temporary file at `path` is one that no write in progress can own
// (another process on the same folder may be writing one now): not a plain file, or not written
// to for a minute, which no replacement takes. Such a file was left by a process killed before
// its rename.
bool isAbandonedReplacement(const std::filesystem::path& path);

// Removes the temporary files that replacements killed midway left in `folder`, of the files
// whose names start with `prefix` (of any file when it is empty). For a process's start, before
// it writes there: they may hold what was meant to be replaced (a key since removed).
void removeStaleReplacements(const std::filesystem::path& folder, std::string_view prefix = {});

}  // namespace foundation
