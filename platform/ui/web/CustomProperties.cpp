/*
 * Checks custom-property declarations before the engine sees them and returns each block with the
 * refused declarations blanked out. admit splits a block as the engine does and passes each custom
 * property, and each value using var(), to admitOne. admitOne reads the var() names, refuses any
 * declaration that could close a cycle, and prices the substitution against a page-wide budget.
 * The state builds up over every call for one page: declarations in order of admission, a graph of
 * which property each uses, and the running total. When a new declaration raises a property's
 * largest figures, propagate prices everything that depends on it again, or undoes the change.
 */
#include "platform/ui/web/CustomProperties.h"

#include <litehtml/html.h>

#include <algorithm>
#include <unordered_set>
#include <utility>

namespace ui::web {

namespace {

// Measured roughly against the engine's scan of a value: looking a name up in one element's
// style costs as much as scanning this many bytes.
constexpr double kLookupBytesPerLevel = 32;
// The engine gives every page an html and a body around what it wrote.
constexpr std::size_t kImpliedLevels = 2;

bool isCustom(std::string_view name) {
    return name.size() >= 2 && name[0] == '-' && name[1] == '-';
}

bool isNameChar(char c) {
    auto u = static_cast<unsigned char>(c);
    // Bytes of 0x80 and above pass, so names may hold UTF-8; among ASCII characters, only letters,
    // digits, - and _ pass.
    return u >= 0x80 || (u >= '0' && u <= '9') || (u >= 'a' && u <= 'z') ||
           (u >= 'A' && u <= 'Z') || c == '-' || c == '_';
}

// The custom properties a value's var()s name, in order; false when one is anything else, or
// when text after it could join what is put in its place into a var( of its own.
bool usesOf(const std::string& value, std::vector<std::string>& uses) {
    for (std::size_t at = value.find("var("); at != std::string::npos;
         at = value.find("var(", at + 4)) {
        std::size_t close = value.find(')', at + 4);
        if (close == std::string::npos)
            return false;
        std::string name = value.substr(at + 4, close - at - 4);
        litehtml::trim(name);  // as the engine reads it
        // A fallback such as var(--a, red) fails here, because the comma and space are not name
        // characters.
        if (!isCustom(name) || !std::all_of(name.begin(), name.end(), isNameChar))
            return false;
        std::string_view after = std::string_view(value).substr(close + 1, 3);
        // Text such as ar( right after the ) would form var( if the inserted value ended in v,
        // which is why (, r( and ar( are refused.
        if (after.substr(0, 1) == "(" || after.substr(0, 2) == "r(" || after == "ar(")
            return false;
        litehtml::lcase(name);
        uses.push_back(std::move(name));
    }
    return true;
}

}  // namespace

CustomProperties::CustomProperties(std::size_t depth)
    : perReference_(kLookupBytesPerLevel * double(depth + kImpliedLevels)) {}

std::string CustomProperties::admit(std::string_view declarations, double elements) {
    std::string out(declarations);
    if (out.find("var(") == std::string::npos && out.find("--") == std::string::npos)
        return out;
    litehtml::string_vector tokens;
    // Splits on semicolons outside quotes, so a ; inside a quoted string does not end a
    // declaration.
    litehtml::split_string(out, tokens, ";", "", "\"'");
    // Each declaration is where the engine's split found it: a dropped one is blanked out in
    // place, which leaves every other split as it was.
    std::size_t cursor = 0;
    for (const auto& token : tokens) {
        std::size_t at = out.find_first_not_of(';', cursor);
        if (at == std::string::npos || out.compare(at, token.size(), token) != 0)
            return {};  // not read as expected: nothing of it is handed on
        cursor = at + token.size();
        std::size_t colon = token.find(':');
        if (colon == std::string::npos)
            continue;
        std::string name = token.substr(0, colon), value = token.substr(colon + 1);
        litehtml::trim(name);
        litehtml::lcase(name);
        litehtml::trim(value);
        // Ordinary properties without var() pass as written, and so do tokens with an empty name
        // or value.
        if (name.empty() || value.empty() ||
            (!isCustom(name) && value.find("var(") == std::string::npos))
            continue;
        if (!admitOne(name, value, elements))
            std::fill_n(out.begin() + std::ptrdiff_t(at), token.size(), ' ');
    }
    return out;
}

bool CustomProperties::admitOne(const std::string& name, const std::string& value,
                                double elements) {
    std::vector<std::string> uses;
    if (!usesOf(value, uses))
        return false;
    // The NUL keeps name and value apart, so "--a: bc" and "--ab: c" get different keys.
    std::string key = name + '\0' + value;
    // A declaration seen before only adds its cost for the new elements: a cost of 100 over 5 more
    // elements adds 500. The graph stays as it is and needs no new cycle check.
    if (auto found = seen_.find(key); found != seen_.end()) {
        Declaration& again = declarations_[found->second];
        double added = elements * costOf(again);
        if (total_ + added > kMaxSubstitutionBytes)
            return false;
        again.elements += elements;
        total_ += added;
        return true;
    }
    if (declarations_.size() >= kMaxDeclarations)
        return false;
    bool custom = isCustom(name);
    // A property whose var()s lead back to its own name is refused, such as --a: var(--b) after
    // --b: var(--a). Only custom names can be used, so other properties never close a cycle.
    if (custom && reaches(uses, name))
        return false;
    Declaration declaration{name, std::move(uses), double(value.size()), elements};
    evaluate(declaration);
    double added = elements * costOf(declaration);
    if (total_ + added > kMaxSubstitutionBytes)
        return false;
    std::size_t index = declarations_.size();
    declarations_.push_back(std::move(declaration));
    const Declaration& kept = declarations_.back();
    // Each used property lists this declaration once, however often the value names it.
    std::vector<std::string> distinct = kept.uses;
    std::sort(distinct.begin(), distinct.end());
    distinct.erase(std::unique(distinct.begin(), distinct.end()), distinct.end());
    for (const auto& use : distinct)
        properties_[use].usedBy.push_back(index);
    total_ += added;
    if (custom) {
        Property& property = properties_[name];
        property.declared.push_back(index);
        Property before = property;
        property.substituted = std::max(property.substituted, kept.substituted);
        property.references = std::max(property.references, kept.references);
        bool grew =
            property.substituted > before.substituted || property.references > before.references;
        if (grew && !propagate(name)) {
            properties_[name] = std::move(before);
            // The copy was taken after the index joined declared, so the index is removed again
            // here. Each usedBy list ends with this index, because propagate does not touch those
            // lists.
            properties_[name].declared.pop_back();
            for (const auto& use : distinct)
                properties_[use].usedBy.pop_back();
            total_ -= added;
            declarations_.pop_back();
            return false;
        }
    }
    seen_.emplace(std::move(key), index);
    return true;
}

bool CustomProperties::reaches(const std::vector<std::string>& from,
                               const std::string& name) const {
    // Walks depth-first through every declaration of each property reached. Names never declared
    // lead nowhere, and visited stops repeats.
    std::unordered_set<std::string> visited;
    std::vector<std::string> pending = from;
    while (!pending.empty()) {
        std::string next = std::move(pending.back());
        pending.pop_back();
        if (next == name)
            return true;
        if (!visited.insert(next).second)
            continue;
        auto found = properties_.find(next);
        if (found == properties_.end())
            continue;
        for (std::size_t index : found->second.declared)
            pending.insert(pending.end(), declarations_[index].uses.begin(),
                           declarations_[index].uses.end());
    }
    return false;
}

void CustomProperties::evaluate(Declaration& declaration) const {
    declaration.references = 0;
    declaration.substituted = declaration.length;
    // Each var() counts once, plus the references inside the value it brings; an undeclared name
    // adds no length. "var(--a) var(--a)" (17 bytes), with --a at 10 bytes and 0 references, gives
    // 2 references and 37 bytes.
    for (const auto& use : declaration.uses) {
        auto found = properties_.find(use);
        declaration.references += 1 + (found == properties_.end() ? 0 : found->second.references);
        declaration.substituted += found == properties_.end() ? 0 : found->second.substituted;
    }
}

double CustomProperties::costOf(const Declaration& declaration) const {
    // With perReference_ at 384, that example costs 2 * (37 + 384) = 842 per element.
    return declaration.references * (declaration.substituted + perReference_);
}

bool CustomProperties::propagate(const std::string& name) {
    // The properties that use this one, directly or not, each after all it uses that changed.
    std::vector<std::string> order;
    std::unordered_set<std::string> visited{name};
    std::vector<std::pair<std::string, std::size_t>> path{{name, 0}};
    while (!path.empty()) {
        // next counts how many users of current have been followed; current is finished once all
        // have.
        auto& [current, next] = path.back();
        const auto& usedBy = properties_[current].usedBy;
        if (next == usedBy.size()) {
            order.push_back(current);
            path.pop_back();
            continue;
        }
        const std::string& user = declarations_[usedBy[next++]].name;
        if (isCustom(user) && visited.insert(user).second)
            path.emplace_back(user, 0);
    }
    std::reverse(order.begin(), order.end());

    struct Old {
        std::size_t index;
        double references, substituted;
    };
    std::vector<Old> oldDeclarations;
    std::vector<std::pair<std::string, std::pair<double, double>>> oldProperties;
    double totalBefore = total_;
    for (std::size_t k = 0; k < order.size(); ++k) {
        Property& property = properties_[order[k]];
        // The first entry is name itself, already set by admitOne. Each later one takes the
        // largest figures over its declarations, which were re-evaluated when the properties they
        // use came earlier in order.
        if (k > 0) {
            oldProperties.push_back({order[k], {property.substituted, property.references}});
            for (std::size_t index : property.declared) {
                property.substituted =
                    std::max(property.substituted, declarations_[index].substituted);
                property.references =
                    std::max(property.references, declarations_[index].references);
            }
        }
        // Every declaration that uses this property, custom or not, is evaluated again, and the
        // total moves by the change times its elements.
        for (std::size_t index : property.usedBy) {
            Declaration& user = declarations_[index];
            oldDeclarations.push_back({index, user.references, user.substituted});
            double before = user.elements * costOf(user);
            evaluate(user);
            total_ += user.elements * costOf(user) - before;
        }
    }
    if (total_ <= kMaxSubstitutionBytes)
        return true;
    // Undoes the newest changes first, so a declaration evaluated more than once ends with the
    // values saved before its first change.
    for (auto it = oldDeclarations.rbegin(); it != oldDeclarations.rend(); ++it) {
        declarations_[it->index].references = it->references;
        declarations_[it->index].substituted = it->substituted;
    }
    for (auto it = oldProperties.rbegin(); it != oldProperties.rend(); ++it) {
        properties_[it->first].substituted = it->second.first;
        properties_[it->first].references = it->second.second;
    }
    total_ = totalBefore;
    return false;
}

}  // namespace ui::web
