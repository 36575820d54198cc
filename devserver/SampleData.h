#pragma once

// Fills the server state from the JSON files of the data folder.

#include <filesystem>
#include <string>

namespace devserver {

class ServerState;

// Reads users.json, addresses.json (areas and the users' addresses) and catalogue.json, and
// venues.json, find.json and schedule.json when they are there. Passwords become digests with the given
// suffix, as the application sends them. Throws std::runtime_error naming the file when it is
// missing or malformed.
void loadSampleData(const std::filesystem::path& dataDir, const std::string& pwdDigestSuffix,
                    ServerState& state);

}  // namespace devserver
