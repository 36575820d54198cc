#pragma once

#include <filesystem>
#include <functional>
#include <optional>
#include <string>

namespace testsupport {

// A full disk as programs meet it: bytes a file already has can be written over, no new byte can
// be written (FullDisk refuses the former too).

// Runs `body` in a child process in which `folder`, an existing empty folder, is a small
// filesystem of its own, and returns what `body` returned; the filesystem goes with the child.
// None when this system lets no process make one (neither the privilege nor user namespaces):
// the caller skips.
std::optional<std::string> onASmallDisk(const std::filesystem::path& folder,
                                        const std::function<std::string()>& body);

// Takes all the room left on the filesystem of `folder`, with a file of its own there.
void fillDisk(const std::filesystem::path& folder);

}  // namespace testsupport
