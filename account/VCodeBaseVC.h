#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>

#include "platform/foundation/Timer.h"
#include "platform/ui/Button.h"
#include "platform/ui/Label.h"
#include "platform/ui/TextField.h"
#include "platform/ui/ViewController.h"

class ReqBase;

// What the four SMS-code screens share: the number and code fields, sending a code, the
// 100-second countdown before another can be asked for, and the checks before the next step.
// The tick runs only while the screen is shown and never keeps the screen alive; the countdown
// is an end time, so it goes on from where it is when the screen comes back.
class VCodeBaseVC : public ui::ViewController {
  public:
    static constexpr std::int64_t kCountDownSeconds = 100;

    std::weak_ptr<ui::TextField> uiPhone;
    std::weak_ptr<ui::TextField> uiCaptcha;
    std::weak_ptr<ui::Button> uiCaptcahBtn;
    std::weak_ptr<ui::Label> uiCountDown;
    std::shared_ptr<foundation::Timer> timer;
    std::int64_t countDown = -1;  // wall-clock second the countdown ends; -1 when none runs

    void loadView() override;
    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;
    void viewDidDisappear(bool animated) override;

    void onCaptcha(ui::Button& sender);
    void sendVCodeSuccess();
    void onTimer(foundation::Timer& timer);
    void onNextStep(ui::Button& sender);
    void onBack(ui::Button& sender);

  protected:
    explicit VCodeBaseVC(std::string title = {});

    // "reg" of "send_vcode": none but for registration.
    virtual std::optional<std::string> regFlag() const { return std::nullopt; }
    // The screen's own request once the number and code pass the checks.
    virtual void reqNextStep() = 0;

    std::string phoneText() const;
    std::string captchaText() const;
    // Sends a next-step request; on success runs `then` on the screen, if it is still there.
    void sendNextStep(ReqBase& req, std::function<void(VCodeBaseVC&)> then);

  private:
    std::shared_ptr<VCodeBaseVC> self();
    void startTick();
    void stopTick();

    bool appearedBefore_ = false;
};
