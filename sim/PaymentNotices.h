#pragma once

namespace sim {

// The payment providers' own side, as the simulator plays it: WeChat Pay checks each pay
// request's sign with the merchant key of the settings, and both providers tell the server of a
// completed payment ("pay_notify") before the application hears the result, as real providers
// notify the merchant's server, signing the notice with the key the providers share with the
// server (foundation::payNoticeKey); WeChat first asks the server what a prepay identifier
// charges ("pay_query"). A payment the server refuses (or does not answer) is taken back: the
// application hears that it failed.
void installPaymentNotices();
// Whether a notice is on its way to the server (the simulator waits for it as for a request).
bool paymentNoticePending();

}  // namespace sim
