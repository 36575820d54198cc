#pragma once

#include <filesystem>
#include <functional>
#include <nlohmann/json.hpp>

namespace devserver {

// Hands the JSON object of an optional sample file of the data folder to `read`. Returns false
// when the file is not there. Throws std::runtime_error naming the file when it is not a JSON
// object, or when `read` meets a malformed record (a JSON error).
bool readSampleFile(const std::filesystem::path& file,
                    const std::function<void(const nlohmann::json&)>& read);

}  // namespace devserver
