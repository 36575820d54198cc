#pragma once

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "platform/ui/View.h"

namespace ui {

class ViewController;

// The application's nib files, registered in code. A nib name has a builder that makes a fresh
// copy of the nib's top-level objects (views, cells among them) on every load.
//
// What a builder does, as the nib file would:
// - makes each top-level object at its nib size, with autoresizing masks on the subviews that
//   should follow a different size (a cell made at 320 points is shown at the table's width);
// - gives a cell its class name as reuse identifier ("OrderHeadCell"), so that tables reuse it
//   by that name;
// - wires outlets as weak references to the views it made (a cell's `uiTitle`), and actions as
//   target/action pairs;
// - for a controller's nib, wires the owner's outlets and actions; the owner may be none (a nib
//   loaded without owner), and then those connections are left out.
class NibRegistry {
  public:
    using Objects = std::vector<std::shared_ptr<View>>;
    using Builder = std::function<Objects(const std::shared_ptr<ViewController>& owner)>;

    static NibRegistry& shared();
    static void resetShared();

    void registerNib(const std::string& name, Builder builder);
    // A nib with no owner connections (cells and views only).
    void registerNib(const std::string& name, std::function<Objects()> builder);
    // A nib whose owner is a controller of class Owner; an owner of another class, or none,
    // reaches the builder as none.
    template <class Owner>
    void registerOwnedNib(const std::string& name,
                          std::function<Objects(const std::shared_ptr<Owner>& owner)> builder) {
        registerNib(
            name,
            Builder([builder = std::move(builder)](const std::shared_ptr<ViewController>& owner) {
                return builder(std::dynamic_pointer_cast<Owner>(owner));
            }));
    }
    bool hasNib(const std::string& name) const { return builders_.count(name) != 0; }

    // The top-level objects of a new copy of the nib; none (and one log line) for an unknown
    // name.
    Objects loadNibNamed(const std::string& name,
                         const std::shared_ptr<ViewController>& owner = nullptr) const;

    // Loads the whole nib without owner and keeps the first top-level object of class T (or of
    // a subclass); none when the nib holds none or is unknown.
    template <class T>
    std::shared_ptr<T> firstObjectOfClass(const std::string& name) const {
        for (auto& object : loadNibNamed(name)) {
            if (auto typed = std::dynamic_pointer_cast<T>(object))
                return typed;
        }
        return nullptr;
    }

  private:
    std::map<std::string, Builder> builders_;
};

}  // namespace ui
