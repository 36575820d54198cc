#pragma once

#include <functional>

namespace ui {

// Runs a scrolling list's layout passes so that the data source may reload or ask for layout
// from inside one (while a cell is being made): the request is remembered and the pass redone,
// a bounded number of times, instead of rebuilding under the pass's feet.
class LayoutPassLoop {
  public:
    bool inPass() const { return inPass_; }
    // Set by a reload asked for during a pass; the pass should stop early and is redone.
    bool reloadPending() const { return reloadPending_; }

    // Inside a pass: remembers the reload for the next round and returns true. Outside: false,
    // and the caller reloads now.
    bool deferReload();

    // Runs pass (after reload when one is pending) until no more are asked for. Inside a pass,
    // only asks for another round.
    void run(const std::function<void()>& reload, const std::function<void()>& pass);

  private:
    bool inPass_ = false;
    bool again_ = false;
    bool reloadPending_ = false;
};

}  // namespace ui
