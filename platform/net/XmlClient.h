#pragma once

#include <functional>
#include <memory>
#include <string>
#include <string_view>

#include <pugixml.hpp>

#include "platform/net/HttpClient.h"
#include "platform/net/ResponseParser.h"
#include "platform/net/XmlParser.h"

namespace net {

// An answer read as XML: its text, the document parsed from it, and a streaming parser over
// the text for readers that take the document as events. A malformed document keeps the nodes
// read before the error (wellFormed is then false), so a reader can still use them.
struct XmlAnswer {
    std::string text;
    std::shared_ptr<XmlParser> parser;  // not yet run: the reader sets its delegate and parses
    std::shared_ptr<pugi::xml_document> document;
    bool wellFormed = false;
};

// A client whose answers are XML. Status and content type are checked as for JSON; the body is
// handed over as text and document, whatever the document's shape.
class XmlClient {
  public:
    using Success = std::function<void(const XmlAnswer& answer)>;
    using Failure = HttpClient::Failure;

    static std::shared_ptr<XmlClient> create(std::string baseAddress = {});

    ResponseParser& responseParser() { return parser_; }
    const std::string& baseAddress() const { return http_->baseAddress(); }
    void setTimeoutInterval(double seconds) { http_->setTimeoutInterval(seconds); }

    void GET(std::string_view path, const Params& params, Success success, Failure failure);

  private:
    explicit XmlClient(std::string baseAddress);

    std::shared_ptr<HttpClient> http_;
    ResponseParser parser_;
};

}  // namespace net
