/*
 * Opens an optional sample file, requires it to be a JSON object, and passes it to the reader
 * callback. JSON errors from the callback are rewrapped with the file's name; other exceptions
 * pass through unchanged.
 */
#include "devserver/SampleFile.h"

#include <fmt/format.h>

#include <fstream>
#include <sstream>
#include <stdexcept>

namespace devserver {

bool readSampleFile(const std::filesystem::path& file,
                    const std::function<void(const nlohmann::json&)>& read) {
    if (!std::filesystem::exists(file))
        return false;
    std::ifstream in(file, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    auto doc = nlohmann::json::parse(text.str(), nullptr, false);
    if (doc.is_discarded() || !doc.is_object())
        throw std::runtime_error(fmt::format("{}: not a JSON object", file.string()));
    try {
        read(doc);
    } catch (const nlohmann::json::exception& e) {
        throw std::runtime_error(fmt::format("{}: {}", file.string(), e.what()));
    }
    return true;
}

}  // namespace devserver
