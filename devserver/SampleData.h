#pragma once

// Fills the server state from the JSON files of the data folder.

#include <filesystem>
#include <string>

namespace devserver {

class ServerState;

// Reads users.json, addresses.json (areas and the users' addresses) and catalogue.json, and
// venues.json, find.json, schedule.json and the other samples when they are there. Passwords
// become digests with the given suffix, as the application sends them. The samples' days move
// to the day the state's clock reads (SampleDays). Throws std::runtime_error naming the file
// when it is missing or malformed.
void loadSampleData(const std::filesystem::path& dataDir, const std::string& pwdDigestSuffix,
                    ServerState& state);

}  // namespace devserver
