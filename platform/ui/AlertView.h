#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace ui {

// An alert with a title, a message and a block per button. Shown alerts are held by the
// platform until a button closes them; they take every touch while shown.
class AlertView : public std::enable_shared_from_this<AlertView> {
  public:
    struct ButtonItem {
        std::string title;
        std::function<void()> block;
    };

    static std::shared_ptr<AlertView> create(const std::string& title, const std::string& message);

    const std::string& title() const { return title_; }
    const std::string& message() const { return message_; }
    // Buttons in the order added; a button without a block only closes the alert.
    void addButton(const std::string& title, std::function<void()> block = {});
    const std::vector<ButtonItem>& buttons() const { return buttons_; }

    void show();
    bool isVisible() const;
    // Closes the alert without running a block.
    void dismiss();

    // A user's tap on a button: the alert closes, then its block runs. False when the alert is
    // not shown or has no such button.
    bool tapButton(std::size_t index);
    bool tapButton(const std::string& title);

    // The alerts on screen now, the front one last (tests and the simulator).
    static std::vector<std::shared_ptr<AlertView>> shownAlerts();
    static void dismissAll();

  protected:
    AlertView(std::string title, std::string message);

  private:
    std::string title_;
    std::string message_;
    std::vector<ButtonItem> buttons_;
};

}  // namespace ui
