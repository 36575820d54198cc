#pragma once

// The shared functions that act on the platform and the server:
//   ComLogin.h  checkLogin (the sign-in gate)
//   ComImage.h  scaleImage
//   ComPhone.h  callPhone

#include "common/ComImage.h"
#include "common/ComLogin.h"
#include "common/ComPhone.h"
