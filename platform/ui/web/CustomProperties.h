#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace ui::web {

// The custom properties (--name: value) of one page, over every style that reaches the engine:
// sheets, style attributes and what scripts set. The engine puts a property's value in place of
// each var(name) as text, again and again until none it knows is left: a property that reaches
// itself through var() makes it loop for ever, and a value that doubles at each step makes it
// run out of memory. So a declaration whose var() could close a cycle among the page's custom
// properties (whatever elements they apply to) is dropped, and so is one whose substitution
// would take the page past kMaxSubstitutionBytes.
//
// Only var() of a custom property's name, closed in the same value, is kept: the engine reads a
// name up to the first closing parenthesis, looks up any property by it and splices text, so
// anything else could reach names this reading never saw.
class CustomProperties {
  public:
    // The engine scans a value from its start at each var() it substitutes: what a declaration
    // costs, applied once, is its var()s times its substituted length (and each var() looks
    // through the element's ancestors). Over all declarations, each times the elements it may
    // apply to, at most this.
    static constexpr double kMaxSubstitutionBytes = 1 << 28;
    // Declarations of custom properties, or with var(), kept in all.
    static constexpr std::size_t kMaxDeclarations = 8192;

    // depth: how deep the page's elements nest.
    explicit CustomProperties(std::size_t depth);

    // A block of declarations (as a style attribute or a rule's body holds them, split as the
    // engine splits them) that applies to that many elements, with those that must not reach
    // the engine blanked out.
    std::string admit(std::string_view declarations, double elements);

  private:
    struct Declaration {
        std::string name;
        std::vector<std::string> uses;  // the custom properties in its var()s, repeats included
        double length = 0, elements = 0;
        double references = 0;   // var()s substituted, those in the values put in included
        double substituted = 0;  // its length once they are
    };
    struct Property {
        double substituted = 0, references = 0;  // the largest of its declarations
        std::vector<std::size_t> declared, usedBy;
    };

    bool admitOne(const std::string& name, const std::string& value, double elements);
    bool reaches(const std::vector<std::string>& from, const std::string& name) const;
    void evaluate(Declaration& declaration) const;
    // What a declaration costs applied once.
    double costOf(const Declaration& declaration) const;
    // After a property's value grew: all that use it, directly or not, evaluated anew; false,
    // with nothing changed, when that would take the total past the bound.
    bool propagate(const std::string& name);

    double perReference_;
    double total_ = 0;
    std::vector<Declaration> declarations_;
    std::unordered_map<std::string, Property> properties_;
    std::unordered_map<std::string, std::size_t> seen_;  // name and value: its declaration
};

}  // namespace ui::web
