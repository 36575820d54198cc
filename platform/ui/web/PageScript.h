#pragma once

#include <chrono>
#include <cstddef>
#include <string>
#include <vector>

#include "platform/ui/web/ScriptPage.h"

struct duk_hthread;

namespace ui::web {

// The script engine of one page: a heap of its own with a minimal `document` and `window`, and
// nothing that reaches files or the network. Every run is bounded in time, whatever the script
// calls, and the heap in memory, since pages are untrusted; a stopped run leaves the page as it
// was and later runs start afresh. The page's own scripts share one run's time between them.
class PageScript {
  public:
    static constexpr std::chrono::milliseconds kTimeLimit{500};
    static constexpr std::size_t kMemoryLimit = 32u << 20;
    // The engine's string search (indexOf, lastIndexOf, includes, split and replace with a text)
    // checks no clock, and may compare the searched text at every place in the string: one that
    // could take more than this many byte comparisons is refused with a RangeError.
    static constexpr double kMaxSearchSteps = 1 << 24;

    explicit PageScript(ScriptPage& page);
    ~PageScript();
    PageScript(const PageScript&) = delete;
    PageScript& operator=(const PageScript&) = delete;

    // The script's value as text: "" when it throws, runs out of time or memory, or is
    // undefined or null.
    std::string evaluate(const std::string& source);
    // Runs the page's own scripts in order, all within one kTimeLimit: once it is spent, the
    // rest are not started. How many were.
    std::size_t runPageScripts(const std::vector<std::string>& sources);
    // Runs an element's event handler attribute with the element as `this`; false when the
    // handler returned false (the default action is cancelled).
    bool runHandler(const std::string& body, int element);

    ScriptPage& page() { return page_; }

    // Called by the engine between instructions.
    bool shouldStop() const;
    void* allocate(std::size_t size);
    void* reallocate(void* block, std::size_t size);
    void release(void* block);

  private:
    std::string run(const std::string& source);
    void startClock();
    bool refuseAfterDeadline();
    void defineGlobals();

    ScriptPage& page_;
    duk_hthread* ctx_ = nullptr;
    std::chrono::steady_clock::time_point deadline_;
    std::size_t used_ = 0;
};

}  // namespace ui::web
