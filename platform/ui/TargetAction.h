/*
 * Each pair is stored as an Entry: a type-erased Action (Member for methods taking the sender,
 * Plain for methods taking nothing) plus a bitmask of events. add and remove build such an Action
 * from the target and method, then match existing entries through same(), or through sameTarget()
 * when the action is null. send snapshots the entries whose mask shares a bit with the requested
 * events, invokes them, then drops entries whose targets have died.
 */
#pragma once

#include <algorithm>
#include <memory>
#include <type_traits>
#include <vector>

namespace ui {

// Target/action pairs of a sender (a control or a gesture recogniser). Targets are held weakly;
// the same pair added again for the same events is ignored; a target is kept alive while its
// action runs, so an object may let go of itself inside its own action.
template <class Sender>
class TargetActionList {
  public:
    // action: a member taking the sender (or a subclass of it) by reference, or taking nothing.
    template <class T, class C, class S>
    void add(const std::shared_ptr<T>& target, void (C::*action)(S&), unsigned events) {
        // cast gives null when the target is not a C; the weak pointer then starts expired and
        // addEntry drops the pair.
        addEntry(std::make_shared<Member<C, S>>(cast<C>(target), action), events);
    }
    template <class T, class C>
    void add(const std::shared_ptr<T>& target, void (C::*action)(), unsigned events) {
        addEntry(std::make_shared<Plain<C>>(cast<C>(target), action), events);
    }
    // Removes the pair from the events (all of the target's pairs when action is null).
    template <class T, class C, class S>
    void remove(const std::shared_ptr<T>& target, void (C::*action)(S&), unsigned events) {
        // The probe serves only for comparison; it is never stored or invoked.
        Member<C, S> probe(cast<C>(target), action);
        removeMatching(probe, events, action == nullptr);
    }
    template <class T, class C>
    void remove(const std::shared_ptr<T>& target, void (C::*action)(), unsigned events) {
        Plain<C> probe(cast<C>(target), action);
        removeMatching(probe, events, action == nullptr);
    }

    void send(Sender& sender, unsigned events) {
        // Matches are copied first, so an action that adds or removes pairs cannot disturb the
        // loop; a pair removed by an earlier action in this send still runs, and one added runs
        // from the next send on.
        std::vector<Entry> matching;
        for (auto& e : entries_) {
            if (e.events & events)
                matching.push_back(e);
        }
        for (auto& e : matching)
            e.action->invoke(sender);
        // Pruning waits until every action has run, so a target released inside its own action is
        // cleaned up here.
        std::erase_if(entries_, [](const Entry& e) { return e.action->expired(); });
    }

    // How many live pairs answer any of the events.
    std::size_t count(unsigned events) const {
        return static_cast<std::size_t>(
            std::count_if(entries_.begin(), entries_.end(),
                          [&](auto& e) { return (e.events & events) && !e.action->expired(); }));
    }
    // ~0u sets every bit, so this asks whether any live pair exists at all.
    bool empty() const { return count(~0u) == 0; }

  private:
    struct Action {
        virtual ~Action() = default;
        virtual void invoke(Sender& sender) = 0;
        virtual bool expired() const = 0;
        virtual bool same(const Action& other) const = 0;
        virtual std::weak_ptr<void> targetRef() const = 0;
        bool sameTarget(const Action& other) const {
            return sameOwner(targetRef(), other.targetRef());
        }
    };
    // Equivalent under owner ordering means sharing one control block, so a target added through a
    // derived pointer and removed through a base pointer still match.
    static bool sameOwner(const std::weak_ptr<void>& a, const std::weak_ptr<void>& b) {
        return !a.owner_before(b) && !b.owner_before(a);
    }
    template <class C, class S>
    struct Member : Action {
        Member(std::weak_ptr<C> t, void (C::*m)(S&)) : target(std::move(t)), method(m) {}
        void invoke(Sender& sender) override {
            auto t = target.lock();
            // An action declared for a subclass of Sender runs only when the sender really is one;
            // otherwise the cast is null and the call is skipped.
            S* s = dynamic_cast<S*>(&sender);
            if (t && s && method)
                ((*t).*method)(*s);
        }
        bool expired() const override { return target.expired(); }
        std::weak_ptr<void> targetRef() const override { return target; }
        bool same(const Action& o) const override {
            auto* m = dynamic_cast<const Member*>(&o);
            // Needs the same wrapper type, member pointer and owning object; a Plain and a Member
            // on one target never compare equal.
            return m && m->method == method && this->sameTarget(o);
        }
        std::weak_ptr<C> target;
        void (C::*method)(S&);
    };
    template <class C>
    struct Plain : Action {
        Plain(std::weak_ptr<C> t, void (C::*m)()) : target(std::move(t)), method(m) {}
        void invoke(Sender&) override {
            if (auto t = target.lock(); t && method)
                ((*t).*method)();
        }
        bool expired() const override { return target.expired(); }
        std::weak_ptr<void> targetRef() const override { return target; }
        bool same(const Action& o) const override {
            auto* p = dynamic_cast<const Plain*>(&o);
            return p && p->method == method && this->sameTarget(o);
        }
        std::weak_ptr<C> target;
        void (C::*method)();
    };
    struct Entry {
        std::shared_ptr<Action> action;
        unsigned events;
    };

    template <class C, class T>
    static std::shared_ptr<C> cast(const std::shared_ptr<T>& target) {
        if constexpr (std::is_base_of_v<C, T>)
            return target;
        else
            return std::dynamic_pointer_cast<C>(target);
    }

    void addEntry(std::shared_ptr<Action> action, unsigned events) {
        if (action->expired())
            return;
        for (auto& e : entries_) {
            if (e.action->same(*action)) {
                // A repeated pair widens its mask rather than adding an entry: adding it for event
                // 1 and then event 2 leaves one entry with mask 3.
                e.events |= events;
                return;
            }
        }
        entries_.push_back({std::move(action), events});
    }
    void removeMatching(const Action& probe, unsigned events, bool anyAction) {
        for (auto& e : entries_) {
            // Only bits are cleared, so a pair stays for its other events: mask 3 minus event 1
            // leaves 2.
            if (anyAction ? e.action->sameTarget(probe) : e.action->same(probe))
                e.events &= ~events;
        }
        std::erase_if(entries_,
                      [](const Entry& e) { return e.events == 0 || e.action->expired(); });
    }

    std::vector<Entry> entries_;
};

}  // namespace ui
