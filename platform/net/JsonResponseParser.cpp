#include "platform/net/JsonResponseParser.h"

#include <algorithm>
#include <cctype>
#include <vector>

namespace net {

namespace {

using json = nlohmann::json;

// Builds the value in one pass as the parser reads it, refusing to open a container past the
// depth limit (the parser then stops at once). Texts and keys are copied, not moved: the
// parser's buffer keeps its capacity for the next text, which is faster than regrowing it.
class DepthLimitedBuilder {
  public:
    explicit DepthLimitedBuilder(json& root) : root_(root) {}

    bool null() { return add(nullptr); }
    bool boolean(bool value) { return add(value); }
    bool number_integer(json::number_integer_t value) { return add(value); }
    bool number_unsigned(json::number_unsigned_t value) { return add(value); }
    bool number_float(json::number_float_t value, const json::string_t&) { return add(value); }
    bool string(json::string_t& value) { return add(value); }
    bool binary(json::binary_t& value) { return add(json::binary(std::move(value))); }

    bool start_object(std::size_t) { return open(json::value_t::object); }
    bool key(json::string_t& key) {
        slot_ = &(*open_.back()->get_ptr<json::object_t*>())[key];
        return true;
    }
    bool end_object() { return close(); }
    bool start_array(std::size_t) { return open(json::value_t::array); }
    bool end_array() { return close(); }

    bool parse_error(std::size_t, const std::string&, const nlohmann::detail::exception&) {
        return false;
    }

  private:
    // Made in its place: the root, the end of the open array, or the slot of the last key.
    template <class Value>
    json* place(Value&& value) {
        if (open_.empty()) {
            root_ = json(std::forward<Value>(value));
            return &root_;
        }
        if (auto* items = open_.back()->get_ptr<json::array_t*>()) {
            items->emplace_back(std::forward<Value>(value));
            return &items->back();
        }
        *slot_ = json(std::forward<Value>(value));
        return slot_;
    }
    template <class Value>
    bool add(Value&& value) {
        place(std::forward<Value>(value));
        return true;
    }
    bool open(json::value_t type) {
        if (open_.size() >= JsonResponseParser::kMaxDepth)
            return false;
        open_.push_back(place(type));
        return true;
    }
    bool close() {
        open_.pop_back();
        return true;
    }

    json& root_;
    std::vector<json*> open_;  // the containers being filled, outermost first
    json* slot_ = nullptr;
};

}  // namespace

JsonResponseParser::JsonResponseParser()
    : ResponseParser({"application/json", "text/json", "text/javascript"}) {}

nlohmann::json JsonResponseParser::parseText(std::string_view text) {
    json value;
    DepthLimitedBuilder builder(value);
    if (!json::sax_parse(text, &builder))
        return json(json::value_t::discarded);
    return value;
}

std::optional<HttpError> JsonResponseParser::parse(const HttpResponse& response,
                                                   nlohmann::json& answer) const {
    if (auto error = validate(response))
        return error;
    const std::string& body = response.body;
    if (std::all_of(body.begin(), body.end(), [](unsigned char c) { return std::isspace(c); })) {
        answer = nullptr;
        return std::nullopt;
    }
    answer = parseText(body);
    if (answer.is_discarded()) {
        answer = nullptr;
        return HttpError{HttpError::Code::CannotParse, "the answer is not JSON or nests too deep",
                         response.statusCode};
    }
    return std::nullopt;
}

}  // namespace net
