#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "platform/foundation/Clock.h"
#include "platform/foundation/RunLoop.h"
#include "platform/services/OfferedUrls.h"
#include "platform/services/OpenUrlSink.h"
#include "platform/services/alipay/PaymentService.h"
#include "platform/services/location/LocationService.h"
#include "platform/services/map/Manager.h"
#include "platform/services/qq/Api.h"
#include "platform/services/wechat/Api.h"
#include "tests/support/ServiceLibraries.h"

// Fresh client libraries and a manual-clock loop per test. The sink is wired as an application
// would wire it: every incoming URL is offered to Alipay, QQ and WeChat in turn.
class ServicesTest : public ::testing::Test {
  protected:
    void SetUp() override {
        foundation::RunLoop::resetMain(std::make_shared<foundation::ManualClock>());
        resetLibraries();
        services::OpenUrlSink::shared().setHandler([this](const std::string& url) {
            incoming.push_back(url);
            services::alipay::PaymentService::defaultService().processOrderWithPaymentResult(
                url, [this](const nlohmann::json& result) { standbyResults.push_back(result); });
            services::qq::Api::handleOpenURL(url);
            services::wechat::Api::handleOpenURL(url, wechatReceiver);
            return true;
        });
    }

    void TearDown() override {
        resetLibraries();
        foundation::RunLoop::resetMain();
    }

    static void resetLibraries() { testsupport::resetServiceLibraries(); }

    static void runLoop() { foundation::RunLoop::main().runDue(); }

    std::vector<std::string> incoming;           // URLs that reached the application
    std::vector<nlohmann::json> standbyResults;  // Alipay results heard by the standby callback
    std::weak_ptr<services::wechat::ResponseReceiver> wechatReceiver;
};
