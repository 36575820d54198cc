#pragma once

#include <filesystem>

namespace foundation {

// Folders of the application's data, which may hold keys: the owner's only, whoever makes them.

// Makes `folder` and any missing parents; the folder itself, when made here, can be entered by
// its owner only. One that is already there is left as it is (the user may have chosen it).
// False when there is no folder there afterwards, or when it belongs to another user (logged).
bool makeOwnerOnlyFolder(const std::filesystem::path& folder);

// The same for a folder the application alone uses inside an existing one: whatever else is at
// its name (a planted link, a file) is removed first, never followed, so that nothing written
// into it lands outside.
bool makeOwnFolder(const std::filesystem::path& folder);

}  // namespace foundation
