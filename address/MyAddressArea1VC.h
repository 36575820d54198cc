#pragma once

#include <memory>
#include <string>

#include "address/MyAddressAreaVC.h"

// The first level: provinces. A choice goes on to its cities.
class MyAddressArea1VC : public MyAddressAreaVC {
  public:
    static std::shared_ptr<MyAddressArea1VC> create();
    std::string className() const override { return "MyAddressArea1VC"; }
    void reqArea() override;

  protected:
    MyAddressArea1VC();
    void didChoose(const nlohmann::json& area) override;
};
