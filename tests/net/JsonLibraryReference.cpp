/*
 * Parses JSON through the nlohmann SAX interface into a value built by hand, so a nesting-depth
 * limit can end the parse, and compares two values strictly. parseWithLibrary feeds the text to
 * DepthLimitedBuilder, which keeps a stack of the containers still open and places each value into
 * the innermost one. A refused container or a parse error yields a discarded value. identical is
 * stricter than operator== for floats, also requiring the same sign of zero.
 */
#include "tests/net/JsonLibraryReference.h"

#include <cmath>
#include <vector>

namespace jsonref {

namespace {

using json = nlohmann::json;

// Builds the value as the library's parser reports it, last equal key winning as through
// operator[], and stops the parse when a container would open past the depth limit.
class DepthLimitedBuilder {
  public:
    DepthLimitedBuilder(json& root, std::size_t maxDepth) : root_(root), maxDepth_(maxDepth) {}

    bool null() { return add(nullptr); }
    bool boolean(bool value) { return add(value); }
    bool number_integer(json::number_integer_t value) { return add(value); }
    bool number_unsigned(json::number_unsigned_t value) { return add(value); }
    bool number_float(json::number_float_t value, const json::string_t&) { return add(value); }
    bool string(json::string_t& value) { return add(value); }
    bool binary(json::binary_t& value) { return add(json::binary(std::move(value))); }

    bool start_object(std::size_t) { return open(json::value_t::object); }
    bool key(json::string_t& key) {
        // The library reports a key before its member's value, so slot_ holds where that value
        // goes; operator[] finds or makes the entry, so a repeated key reuses it and the later
        // value replaces the earlier one.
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
    template <class Value>
    json* place(Value&& value) {
        if (open_.empty()) {
            root_ = json(std::forward<Value>(value));
            return &root_;
        }
        // Pointers on the open stack stay valid, because a parent array only grows again after the
        // child on top of the stack has closed.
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
        // The limit counts containers already open: with maxDepth 2, [[1]] parses but [[[1]]]
        // fails at the third '[', and with maxDepth 0 only a scalar parses.
        if (open_.size() >= maxDepth_)
            return false;
        open_.push_back(place(type));
        return true;
    }
    bool close() {
        open_.pop_back();
        return true;
    }

    json& root_;
    std::size_t maxDepth_;
    std::vector<json*> open_;
    json* slot_ = nullptr;
};

}  // namespace

json parseWithLibrary(std::string_view text, std::size_t maxDepth) {
    json value;
    DepthLimitedBuilder builder(value, maxDepth);
    // sax_parse returns false when any callback does, so a depth refusal and a syntax error end
    // the same way.
    if (!json::sax_parse(text, &builder))
        return json(json::value_t::discarded);
    return value;
}

bool identical(const json& a, const json& b) {
    if (a.type() != b.type())
        return false;
    switch (a.type()) {
        case json::value_t::array: {
            const auto& x = *a.get_ptr<const json::array_t*>();
            const auto& y = *b.get_ptr<const json::array_t*>();
            if (x.size() != y.size())
                return false;
            for (std::size_t i = 0; i < x.size(); ++i) {
                if (!identical(x[i], y[i]))
                    return false;
            }
            return true;
        }
        case json::value_t::object: {
            const auto& x = *a.get_ptr<const json::object_t*>();
            const auto& y = *b.get_ptr<const json::object_t*>();
            if (x.size() != y.size())
                return false;
            // nlohmann::json stores objects in std::map, so both sides walk their keys in sorted
            // order and can be paired step by step.
            for (auto i = x.begin(), j = y.begin(); i != x.end(); ++i, ++j) {
                if (i->first != j->first || !identical(i->second, j->second))
                    return false;
            }
            return true;
        }
        case json::value_t::number_float: {
            double x = a.get<double>(), y = b.get<double>();
            // 0.0 and -0.0 compare equal under ==, so the sign bit is compared as well.
            return x == y && std::signbit(x) == std::signbit(y);
        }
        case json::value_t::discarded:
            // Two discarded values count as identical, so two failed parses match each other.
            return true;
        default:
            return a == b;
    }
}

}  // namespace jsonref
