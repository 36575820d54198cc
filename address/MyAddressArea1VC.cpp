/*
 * The province picker: it requests the top-level area list with no parent id, and a chosen
 * province is stored as "lv1" before following "next".
 */
#include "address/MyAddressArea1VC.h"

#include "request/ReqAddress.h"

std::shared_ptr<MyAddressArea1VC> MyAddressArea1VC::create() {
    return std::shared_ptr<MyAddressArea1VC>(new MyAddressArea1VC());
}

MyAddressArea1VC::MyAddressArea1VC() : MyAddressAreaVC("选择省份") {}

void MyAddressArea1VC::reqArea() {
    auto req = ReqAreaList0::create();
    sendAreaRequest(*req);
}

void MyAddressArea1VC::didChoose(const nlohmann::json& area) {
    chooseThenNext("lv1", area);
}
