/*
 * Keeps the shared overlay's state rather than drawing it. Each show records the kind, text and
 * mask and appends an entry to the history; dismiss returns to hidden. Success and info messages
 * start a one-shot main-loop timer that dismisses them after a time based on the text length. Any
 * new show or dismiss cancels a pending timer, so a later message is not cut short.
 */
#include "platform/ui/ProgressOverlay.h"

#include <algorithm>

#include "platform/foundation/RunLoop.h"

namespace ui {

namespace {
std::unique_ptr<ProgressOverlay>& overlayInstance() {
    static std::unique_ptr<ProgressOverlay> o;
    return o;
}

// Counts UTF-8 code points, so a Chinese message stays up as long as a Latin one of as many
// characters.
std::size_t characterCount(const std::string& text) {
    // Skips UTF-8 continuation bytes, those whose top two bits are 10.
    return static_cast<std::size_t>(
        std::count_if(text.begin(), text.end(), [](char c) { return (c & 0xC0) != 0x80; }));
}
}  // namespace

ProgressOverlay& ProgressOverlay::shared() {
    if (!overlayInstance())
        overlayInstance() = std::make_unique<ProgressOverlay>();
    return *overlayInstance();
}

void ProgressOverlay::resetShared() {
    // Cancels the old instance's pending hide, whose callback captures that instance.
    if (overlayInstance() && overlayInstance()->hideTimer_)
        overlayInstance()->hideTimer_->invalidate();
    overlayInstance() = std::make_unique<ProgressOverlay>();
}

double ProgressOverlay::displayDuration(const std::string& text) {
    // 0.06 s per character plus 0.5, kept between 1.5 and 5: 10 characters give 1.1, raised to
    // 1.5; 50 characters give 3.5.
    double d = static_cast<double>(characterCount(text)) * 0.06 + 0.5;
    return std::clamp(d, 1.5, 5.0);
}

void ProgressOverlay::show(Kind kind, const std::string& text, MaskType mask) {
    if (hideTimer_) {
        hideTimer_->invalidate();
        hideTimer_.reset();
    }
    kind_ = kind;
    text_ = text;
    mask_ = mask;
    history_.push_back({kind, text});
}

void ProgressOverlay::showWithStatus(const std::string& status, MaskType mask) {
    show(Kind::Status, status, mask);
}

void ProgressOverlay::showSuccessWithStatus(const std::string& text) {
    show(Kind::Success, text, MaskType::None);
    hideTimer_ = foundation::RunLoop::main().scheduleTimer(
        displayDuration(text), false, [this](foundation::Timer&) { dismiss(); });
}

void ProgressOverlay::showInfoWithStatus(const std::string& text) {
    show(Kind::Info, text, MaskType::None);
    hideTimer_ = foundation::RunLoop::main().scheduleTimer(
        displayDuration(text), false, [this](foundation::Timer&) { dismiss(); });
}

void ProgressOverlay::dismiss() {
    if (hideTimer_) {
        hideTimer_->invalidate();
        hideTimer_.reset();
    }
    // Records a Hidden entry only on a real change, so repeated dismisses add one entry.
    if (kind_ != Kind::Hidden)
        history_.push_back({Kind::Hidden, ""});
    kind_ = Kind::Hidden;
    text_.clear();
    mask_ = MaskType::None;
}

}  // namespace ui
