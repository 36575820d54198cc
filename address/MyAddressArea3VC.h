#pragma once

#include <memory>
#include <string>

#include "address/MyAddressAreaVC.h"

// The third level: the districts of the chosen city. A choice completes the area in the editor
// and returns to it.
class MyAddressArea3VC : public MyAddressAreaVC {
  public:
    static std::shared_ptr<MyAddressArea3VC> create();
    std::string className() const override { return "MyAddressArea3VC"; }
    void reqArea() override;

  protected:
    MyAddressArea3VC();
    void didChoose(const nlohmann::json& area) override;
};
