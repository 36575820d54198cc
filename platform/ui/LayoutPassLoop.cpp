#include "platform/ui/LayoutPassLoop.h"

namespace ui {

namespace {
// Reloads asked for by the data source while views are being made are redone at most this often.
constexpr int kMaxLayoutRepeats = 8;
}  // namespace

bool LayoutPassLoop::deferReload() {
    if (!inPass_)
        return false;
    reloadPending_ = true;
    again_ = true;
    return true;
}

void LayoutPassLoop::run(const std::function<void()>& reload, const std::function<void()>& pass) {
    if (inPass_) {
        again_ = true;
        return;
    }
    inPass_ = true;
    int repeats = 0;
    do {
        again_ = false;
        if (reloadPending_) {
            reloadPending_ = false;
            reload();
        }
        pass();
    } while (again_ && ++repeats < kMaxLayoutRepeats);
    inPass_ = false;
}

}  // namespace ui
