#pragma once

#include "platform/services/OfferedUrls.h"
#include "platform/services/OpenUrlSink.h"
#include "platform/services/alipay/PaymentService.h"
#include "platform/services/location/LocationService.h"
#include "platform/services/map/Manager.h"
#include "platform/services/qq/Api.h"
#include "platform/services/wechat/Api.h"

namespace testsupport {

// Every client library's shared objects made anew, so that no test sees another's sink
// handler, registrations, pending payments or positions. Header only: the support library
// itself does not link the services.
inline void resetServiceLibraries() {
    services::OpenUrlSink::resetShared();
    services::OfferedUrls::resetShared();
    services::wechat::Api::reset();
    services::qq::Api::reset();
    services::alipay::PaymentService::resetDefaultService();
    services::map::Manager::reset();
    services::location::LocationService::resetShared();
}

}  // namespace testsupport
