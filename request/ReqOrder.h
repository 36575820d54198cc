/*
 * Declares the request classes for orders and payment with DOVREL_REQUEST. Each payment route
 * comes in two forms. The plain form takes id, key and tel. The _play form also takes sendmode,
 * addr and name, which are the delivery details.
 */
#pragma once

// Orders and payment.

#include "request/ReqDefine.h"

DOVREL_REQUEST(ReqOrderInfo, "order_info", key, id, type);
DOVREL_REQUEST(ReqOrderList, "order_list", key);
DOVREL_REQUEST(ReqCancelPrepayMovie, "cancel_prepay_movie", id);
DOVREL_REQUEST(ReqUpdatePrepayMovie, "update_prepay_movie", id, key, ticket);
DOVREL_REQUEST(ReqUpdatePrepayPlay, "update_prepay_play", id, key, ticket);
DOVREL_REQUEST(ReqPayWX, "paywx", id, key, tel);
DOVREL_REQUEST(ReqPayWXPlay, "paywx_play", id, key, sendmode, addr, tel, name);
DOVREL_REQUEST(ReqPayZFB, "payzfb", id, key, tel);
DOVREL_REQUEST(ReqPayZFBPlay, "payzfb_play", id, key, sendmode, addr, tel, name);
DOVREL_REQUEST(ReqPayDV, "paydv", id, key, tel);
DOVREL_REQUEST(ReqPayDVPlay, "paydv_play", id, key, sendmode, addr, tel, name);
