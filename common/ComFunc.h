#pragma once

// The plain functions every screen shares. Grouped by theme in the headers below:
//   ComCheck.h   isValidStr, isBlankStr, isValidAry, checkStr, checkAry, checkAndTip,
//                isPhoneNumber, checkPhone, isVCode, checkVCode
//   ComFormat.h  sexText, priceText, formatDateStr
//   ComDigest.h  md5Upper, pwdDigest, makeUUID
//   ComValue.h   intValue, textValue (server values read as numbers or texts alike)

#include "common/ComActions.h"
#include "common/ComCheck.h"
#include "common/ComDigest.h"
#include "common/ComFormat.h"
#include "common/ComValue.h"
