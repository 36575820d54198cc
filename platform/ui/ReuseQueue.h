#pragma once

#include <algorithm>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "platform/ui/View.h"

namespace ui {

// Free views by queue name, and the prototypes that make new ones, for the scrolling lists
// (tables and collections). A view goes back to the queue of its reuse identifier when it leaves
// the screen; one without an identifier is only taken off the screen.
template <class V>
class ReuseQueue {
  public:
    using Factory = std::function<std::shared_ptr<V>()>;

    // Takes the view off its owner and, if it has a reuse identifier, keeps it under name once.
    void recycle(const View& owner, const std::shared_ptr<V>& view, const std::string& name) {
        if (view->superview().get() == &owner)
            view->removeFromSuperview();
        if (view->reuseIdentifier().empty())
            return;
        auto& queue = queues_[name];
        if (std::find(queue.begin(), queue.end(), view) == queue.end())
            queue.push_back(view);
    }

    // The most recently freed view of the name, prepared for reuse, or none.
    std::shared_ptr<V> dequeue(const std::string& name) {
        auto it = queues_.find(name);
        if (it == queues_.end() || it->second.empty())
            return nullptr;
        auto view = it->second.back();
        it->second.pop_back();
        view->prepareForReuse();
        return view;
    }

    // A freed view of the name that is a T, else one from the name's prototype, else fallback();
    // a view without a reuse identifier gets identifier.
    template <class T = V, class Fallback>
    std::shared_ptr<T> dequeueOrMake(const std::string& name, const std::string& identifier,
                                     const Fallback& fallback) {
        if (auto view = std::dynamic_pointer_cast<T>(dequeue(name)))
            return view;
        std::shared_ptr<T> view;
        auto it = prototypes_.find(name);
        if (it != prototypes_.end() && it->second)
            view = std::dynamic_pointer_cast<T>(it->second());
        if (!view)
            view = fallback();
        if (view->reuseIdentifier().empty())
            view->setReuseIdentifier(identifier);
        return view;
    }

    void registerPrototype(const std::string& name, Factory factory) {
        prototypes_[name] = std::move(factory);
    }
    bool hasPrototype(const std::string& name) const { return prototypes_.count(name) > 0; }

    std::size_t size(const std::string& name) const {
        auto it = queues_.find(name);
        return it == queues_.end() ? 0 : it->second.size();
    }

  private:
    std::map<std::string, std::vector<std::shared_ptr<V>>> queues_;
    std::map<std::string, Factory> prototypes_;
};

}  // namespace ui
