#pragma once

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "account/AccountScenes.h"
#include "account/LoginVC.h"
#include "account/MeVC.h"
#include "app/MainTabVC.h"
#include "common/ComLogin.h"
#include "common/ComObj.h"
#include "platform/ui/Application.h"
#include "platform/ui/Button.h"
#include "platform/ui/TextField.h"
#include "tests/harness/AppHarness.h"

// The application launched with the account scenes, and what the sign-in screens show.
class AccountTest : public testsupport::AppTest {
  protected:
    using Kind = ui::ProgressOverlay::Kind;

    void SetUp() override {
        launch();
        auto board = ui::Application::shared().storyboard();
        registerAccountScenes(*board);
        // The "me" tab takes its place when the main storyboard does not have it yet.
        auto tab = mainTab();
        auto screens = tab->viewControllers();
        if (screens.size() > 2 && !std::dynamic_pointer_cast<MeVC>(screens[2])) {
            auto me = board->instantiateViewControllerWithIdentifier("MeVC");
            me->tabBarItem().title = "我的";
            screens[2] = me;
            tab->setViewControllers(screens);
        }
        settle();
    }

    // Sign-in brought up by the gate with no key; the gate's answers are collected.
    std::shared_ptr<LoginVC> openSignIn() {
        checkLogin([this](bool ok) { gateAnswers.push_back(ok); });
        settle();
        finishTransitions();
        return visible<LoginVC>();
    }

    std::shared_ptr<ui::TextField> nameField() const {
        auto login = visible<LoginVC>();
        return login ? login->uiUserName.lock() : nullptr;
    }
    std::shared_ptr<ui::TextField> passwordField() const {
        auto login = visible<LoginVC>();
        return login ? login->uiPassword.lock() : nullptr;
    }
    bool tapButton(const std::string& title) { return tap(findButton(title)); }

    bool showedInfo(const std::string& text) const {
        const auto& h = overlayHistory();
        return std::find(h.begin(), h.end(), ui::ProgressOverlay::Entry{Kind::Info, text}) !=
               h.end();
    }

    std::vector<bool> gateAnswers;
};
