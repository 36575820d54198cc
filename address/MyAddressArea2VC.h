#pragma once

#include <memory>
#include <string>

#include "address/MyAddressAreaVC.h"

// The second level: the cities of the chosen province. A choice goes on to its districts.
class MyAddressArea2VC : public MyAddressAreaVC {
  public:
    static std::shared_ptr<MyAddressArea2VC> create();
    std::string className() const override { return "MyAddressArea2VC"; }
    void reqArea() override;

  protected:
    MyAddressArea2VC();
    void didChoose(const nlohmann::json& area) override;
};
