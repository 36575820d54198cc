#pragma once

#include <memory>
#include <string>
#include <vector>

#include "platform/foundation/Timer.h"
#include "platform/graphics/Color.h"
#include "platform/graphics/Image.h"

namespace ui {

// The one shared progress overlay: a status with a spinner over a mask, or a success or info
// message that goes away by itself. Tests and the simulator read its state and history.
class ProgressOverlay {
public:
    enum class Kind { Hidden, Status, Success, Info };
    enum class MaskType { None, Clear, Black };

    struct Entry {
        Kind kind;
        std::string text;
        bool operator==(const Entry&) const = default;
    };

    static ProgressOverlay& shared();
    static void resetShared();

    // Style.
    void setBackgroundColor(gfx::Color c) { background_ = c; }
    void setForegroundColor(gfx::Color c) { foreground_ = c; }
    void setSuccessImage(std::shared_ptr<gfx::Image> image) { successImage_ = std::move(image); }
    void setInfoImage(std::shared_ptr<gfx::Image> image) { infoImage_ = std::move(image); }
    gfx::Color backgroundColor() const { return background_; }
    gfx::Color foregroundColor() const { return foreground_; }
    const std::shared_ptr<gfx::Image>& successImage() const { return successImage_; }
    const std::shared_ptr<gfx::Image>& infoImage() const { return infoImage_; }

    // Showing.
    void showWithStatus(const std::string& status, MaskType mask = MaskType::Clear);
    void showSuccessWithStatus(const std::string& text);
    void showInfoWithStatus(const std::string& text);
    void dismiss();

    // State.
    Kind kind() const { return kind_; }
    const std::string& text() const { return text_; }
    bool isVisible() const { return kind_ != Kind::Hidden; }
    MaskType maskType() const { return mask_; }
    bool blocksTouches() const { return isVisible() && mask_ != MaskType::None; }
    const std::vector<Entry>& history() const { return history_; }
    void clearHistory() { history_.clear(); }
    // How long a message of this text stays up, in seconds.
    static double displayDuration(const std::string& text);

private:
    void show(Kind kind, const std::string& text, MaskType mask);

    gfx::Color background_ = gfx::Color::white(1.0, 0.9);
    gfx::Color foreground_ = gfx::Color::black();
    std::shared_ptr<gfx::Image> successImage_;
    std::shared_ptr<gfx::Image> infoImage_;
    Kind kind_ = Kind::Hidden;
    std::string text_;
    MaskType mask_ = MaskType::None;
    std::vector<Entry> history_;
    std::shared_ptr<foundation::Timer> hideTimer_;
};

}  // namespace ui
