#pragma once

#include <string>
#include <vector>

namespace net {

// The body of a multipart POST as it is being built: the form fields first, then whatever
// parts the caller's block appends.
class MultipartFormData {
  public:
    struct Part {
        std::string name;
        std::string data;
        std::string fileName;  // empty: a plain field
        std::string mimeType;  // empty: none sent
    };

    void appendPart(std::string name, std::string data);
    void appendPart(std::string name, std::string data, std::string fileName, std::string mimeType);

    const std::vector<Part>& parts() const { return parts_; }

  private:
    std::vector<Part> parts_;
};

}  // namespace net
