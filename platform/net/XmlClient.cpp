/*
 * Wraps an HttpClient for XML answers. GET builds the request through it and queues an operation.
 * That operation's completion first takes the transport error, then the parser's status and
 * content-type check. Only then does it build an XmlAnswer with a pugixml document and an unrun
 * XmlParser over the same text.
 */
#include "platform/net/XmlClient.h"

namespace net {

std::shared_ptr<XmlClient> XmlClient::create(std::string baseAddress) {
    return std::shared_ptr<XmlClient>(new XmlClient(std::move(baseAddress)));
}

XmlClient::XmlClient(std::string baseAddress)
    : http_(HttpClient::create(std::move(baseAddress))), parser_({"application/xml", "text/xml"}) {}

void XmlClient::GET(std::string_view path, const Params& params, Success success, Failure failure) {
    // The checks read the parser when the answer arrives, so a widened set applies.
    std::weak_ptr<HttpClient> http = http_;
    const ResponseParser* parser = &parser_;
    auto completion = [http, parser, success = std::move(success), failure = std::move(failure)](
                          HttpResponse& response, const HttpError* transportError) {
        if (!http.lock())
            return;  // this client is gone
        std::optional<HttpError> error;
        if (transportError)
            error = *transportError;
        else
            error = parser->validate(response);
        if (error) {
            if (failure)
                failure(*error);
            return;
        }
        XmlAnswer answer;
        // Moved out of the response, so the response is left without its body.
        answer.text = std::move(response.body);
        answer.document = std::make_shared<pugi::xml_document>();
        // A failed load still leaves the nodes read before the error in the document; wellFormed
        // records the outcome.
        answer.wellFormed =
            static_cast<bool>(answer.document->load_buffer(answer.text.data(), answer.text.size()));
        answer.parser = XmlParser::create(answer.text);
        if (success)
            success(answer);
    };
    auto request = http_->requestWithURL(http_->urlFor(path, params), "GET");
    http_->operationQueue().addOperation(
        std::make_shared<HttpOperation>(std::move(request), std::move(completion)));
}

}  // namespace net
