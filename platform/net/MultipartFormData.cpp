/*
 * Collects parts in the order appended; the two-argument form leaves file name and MIME type
 * empty, which marks a plain field.
 */
#include "platform/net/MultipartFormData.h"

namespace net {

void MultipartFormData::appendPart(std::string name, std::string data) {
    parts_.push_back(Part{std::move(name), std::move(data), {}, {}});
}

void MultipartFormData::appendPart(std::string name, std::string data, std::string fileName,
                                   std::string mimeType) {
    parts_.push_back(
        Part{std::move(name), std::move(data), std::move(fileName), std::move(mimeType)});
}

}  // namespace net
