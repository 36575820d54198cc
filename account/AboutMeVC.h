#pragma once

#include <memory>
#include <string>

#include "account/BrandPageVC.h"

// The brand's about page. The version's blank stays percent-encoded in the address.
class AboutMeVC : public BrandPageVC {
  public:
    static std::shared_ptr<AboutMeVC> create();
    std::string className() const override { return "AboutMeVC"; }

  protected:
    AboutMeVC() : BrandPageVC("关于我们", "about.html?ver=V1.0%20Beta") {}
};
