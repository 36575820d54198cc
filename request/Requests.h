#pragma once

// Every request class of the application server, by area.

#include "request/ReqAccount.h"
#include "request/ReqAddress.h"
#include "request/ReqCatalogue.h"
#include "request/ReqFind.h"
#include "request/ReqOrder.h"
