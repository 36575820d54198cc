/*
 * Shared base for the SMS-code screens: it lays out the number field, code field, send button,
 * countdown label and next button, sends the code request with the subclass's regFlag, and checks
 * number and code before calling the subclass's reqNextStep. After a code is sent, countDown holds
 * the wall-clock end second; a one-second repeating timer, started on appearance and stopped on
 * disappearance, swaps the send button for the remaining seconds until the end passes.
 */
#include "account/VCodeBaseVC.h"

#include <fmt/format.h>

#include "common/ComCheck.h"
#include "common/ComTextFields.h"
#include "platform/foundation/RunLoop.h"
#include "platform/ui/NavigationController.h"
#include "request/ReqAccount.h"

namespace {

constexpr const char* kVCodeNoPhone = "请输入手机号码";
constexpr const char* kVCodeBadPhone = "请输入正确的手机号码";
constexpr const char* kVCodeNoCode = "请输入验证码";
constexpr const char* kVCodeBadCode = "请输正确的入验证码";
constexpr const char* kVCodeSent = "发送验证码成功";

// Seconds from the main run loop's wall clock; countDown is stored in the same scale.
std::int64_t vcodeWallSeconds() {
    return foundation::RunLoop::main().clock().wallSeconds();
}

// An empty string stands for a field that has been released.
std::string vcodeFieldText(const std::weak_ptr<ui::TextField>& field) {
    auto f = field.lock();
    return f ? f->text() : std::string();
}

}  // namespace

VCodeBaseVC::VCodeBaseVC(std::string title) {
    setTitle(std::move(title));
}

std::shared_ptr<VCodeBaseVC> VCodeBaseVC::self() {
    return std::static_pointer_cast<VCodeBaseVC>(shared_from_this());
}

void VCodeBaseVC::loadView() {
    ui::ViewController::loadView();
    auto root = view();
    auto me = self();
    const gfx::Color blue = gfx::Color::rgb255(36, 188, 255);

    navigationItem().setLeftBarButtonItem(ui::BarButtonItem::createBack(me, &VCodeBaseVC::onBack));

    auto phone = ComPhoneTextField::create({20, 26, 335, 44});
    phone->setPlaceholder("手机号码");
    root->addSubview(phone);
    uiPhone = phone;

    auto captcha = ComCaptchaTextField::create({20, 80, 215, 44});
    captcha->setPlaceholder("验证码");
    root->addSubview(captcha);
    uiCaptcha = captcha;

    auto send = ui::Button::create({245, 80, 110, 44});
    send->setTitle("获取验证码");
    send->setTitleColor(gfx::Color::whiteColor());
    send->setBackgroundColor(blue);
    send->layer().cornerRadius = 4;
    send->addTarget(me, &VCodeBaseVC::onCaptcha, ui::ControlEvent::TouchUpInside);
    root->addSubview(send);
    uiCaptcahBtn = send;

    // The label takes the send button's exact frame; onTimer shows one and hides the other, so the
    // countdown appears in the button's place.
    auto count = ui::Label::create({245, 80, 110, 44});
    count->setTextAlignment(ui::TextAlignment::Center);
    count->setTextColor(gfx::Color::darkGrayColor());
    count->setHidden(true);
    root->addSubview(count);
    uiCountDown = count;

    auto next = ui::Button::create({20, 154, 335, 44});
    next->setTitle("下一步");
    next->setTitleColor(gfx::Color::whiteColor());
    next->setBackgroundColor(blue);
    next->layer().cornerRadius = 4;
    next->addTarget(me, &VCodeBaseVC::onNextStep, ui::ControlEvent::TouchUpInside);
    root->addSubview(next);
}

void VCodeBaseVC::viewDidLoad() {
    ui::ViewController::viewDidLoad();
    // Loading the view starts with no countdown running.
    countDown = -1;
}

void VCodeBaseVC::viewWillAppear(bool animated) {
    ui::ViewController::viewWillAppear(animated);
    startTick();
    // Back on the screen: show the countdown as it stands now, not a second later.
    if (appearedBefore_)
        timer->fire();
    appearedBefore_ = true;
}

void VCodeBaseVC::viewDidDisappear(bool animated) {
    ui::ViewController::viewDidDisappear(animated);
    stopTick();
}

void VCodeBaseVC::startTick() {
    // A still-valid timer is kept, so repeated appearances never schedule a second tick.
    if (timer && timer->isValid())
        return;
    std::weak_ptr<VCodeBaseVC> weak = self();
    timer =
        foundation::RunLoop::main().scheduleTimer(1.0, true, weak, [weak](foundation::Timer& t) {
            if (auto screen = weak.lock())
                screen->onTimer(t);
        });
}

void VCodeBaseVC::stopTick() {
    if (timer)
        timer->invalidate();
    // Dropping the pointer after invalidating lets the next startTick build a new timer.
    timer = nullptr;
}

std::string VCodeBaseVC::phoneText() const {
    return vcodeFieldText(uiPhone);
}

std::string VCodeBaseVC::captchaText() const {
    return vcodeFieldText(uiCaptcha);
}

void VCodeBaseVC::onCaptcha(ui::Button& /*sender*/) {
    const std::string phone = phoneText();
    // The number must be non-empty and pass checkPhone before any code request is sent; the first
    // failing check's message is the one used.
    if (!checkStr(phone, kVCodeNoPhone) || !checkPhone(phone, kVCodeBadPhone))
        return;
    auto req = ReqSendVCode::create();
    req->p->m_mobile = phone;
    req->p->m_reg = regFlag();
    req->noSuccessMsg = false;
    req->successMsg = kVCodeSent;
    std::weak_ptr<VCodeBaseVC> weak = self();
    req->get(
        [weak](nlohmann::json&) {
            if (auto screen = weak.lock())
                screen->sendVCodeSuccess();
        },
        nullptr);
}

void VCodeBaseVC::sendVCodeSuccess() {
    // Example: a code sent at wall second 5000 sets countDown to 5100; at 5040 onTimer shows 60
    // and at 5100 it restores the send button.
    countDown = vcodeWallSeconds() + kCountDownSeconds;
    // Off the screen there is no tick: the look catches up when the screen comes back.
    if (timer)
        timer->fire();
}

void VCodeBaseVC::onTimer(foundation::Timer& /*timer*/) {
    const std::int64_t left = countDown - vcodeWallSeconds();
    auto send = uiCaptcahBtn.lock();
    auto count = uiCountDown.lock();
    // Fewer than one second left, or no countdown at all (countDown -1 gives a negative value),
    // brings the send button back and clears the end time.
    if (left < 1) {
        if (send)
            send->setHidden(false);
        if (count)
            count->setHidden(true);
        countDown = -1;
        return;
    }
    if (send)
        send->setHidden(true);
    if (count) {
        count->setHidden(false);
        count->setText(fmt::format("{}", left));
    }
}

void VCodeBaseVC::onNextStep(ui::Button& /*sender*/) {
    const std::string phone = phoneText();
    const std::string code = captchaText();
    // Checks run in order number, number format, code, code format; the first failure stops the
    // next step.
    if (!checkStr(phone, kVCodeNoPhone) || !checkPhone(phone, kVCodeBadPhone) ||
        !checkStr(code, kVCodeNoCode) || !checkVCode(code, kVCodeBadCode))
        return;
    reqNextStep();
}

void VCodeBaseVC::sendNextStep(ReqBase& req, std::function<void(VCodeBaseVC&)> then) {
    std::weak_ptr<VCodeBaseVC> weak = self();
    // A failure was shown by the request layer; the fields keep their texts.
    req.get(
        [weak, then = std::move(then)](nlohmann::json&) {
            if (auto screen = weak.lock())
                then(*screen);
        },
        nullptr);
}

void VCodeBaseVC::onBack(ui::Button& /*sender*/) {
    if (auto nav = navigationController())
        nav->popViewControllerAnimated(true);
}
