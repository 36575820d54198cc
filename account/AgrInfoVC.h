#pragma once

#include <memory>
#include <string>

#include "account/BrandPageVC.h"

// The service rules of the brand's web site.
class AgrInfoVC : public BrandPageVC {
  public:
    static std::shared_ptr<AgrInfoVC> create();
    std::string className() const override { return "AgrInfoVC"; }

  protected:
    AgrInfoVC() : BrandPageVC("服务条款", "sevRules.html") {}
};
