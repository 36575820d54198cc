/*
 * Declares the request classes for coupons, codes, addresses and areas, each with its server
 * method and its parameter keys in send order.
 */
#pragma once

// Coupons, electronic tickets, delivery addresses and areas.

#include "request/ReqDefine.h"

DOVREL_REQUEST(ReqTicket0, "ticket0", key);
DOVREL_REQUEST(ReqTicket1, "ticket1", key);
DOVREL_REQUEST(ReqAddTicket, "add_ticket", id, key);
DOVREL_REQUEST(ReqCodeList, "code_list", key);
DOVREL_REQUEST(ReqCodeDetail, "code_detail", key, id);
DOVREL_REQUEST(ReqAddrList, "addr_list", key);
DOVREL_REQUEST(ReqAddAddr, "add_addr", key, name, addr, tel, area);
DOVREL_REQUEST(ReqUpdateAddr, "update_addr", id, key, name, addr, tel, area);
DOVREL_REQUEST(ReqDeleteAddr, "delete_addr", id, key);
// area_list_0 has no keys, so its record is empty and adds nothing to the parameters.
DOVREL_REQUEST(ReqAreaList0, "area_list_0");
DOVREL_REQUEST(ReqAreaList1, "area_list_1", id);
DOVREL_REQUEST(ReqAreaList2, "area_list_2", id);
