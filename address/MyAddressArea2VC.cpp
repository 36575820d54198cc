/*
 * The city picker: it lists areas under the editor's "lv1" id, which is empty when no editor or
 * province is held, and stores a choice as "lv2".
 */
#include "address/MyAddressArea2VC.h"

#include "request/ReqAddress.h"

std::shared_ptr<MyAddressArea2VC> MyAddressArea2VC::create() {
    return std::shared_ptr<MyAddressArea2VC>(new MyAddressArea2VC());
}

MyAddressArea2VC::MyAddressArea2VC() : MyAddressAreaVC("选择城市") {}

void MyAddressArea2VC::reqArea() {
    auto req = ReqAreaList1::create();
    req->p->m_id = chosenId("lv1");
    sendAreaRequest(*req);
}

void MyAddressArea2VC::didChoose(const nlohmann::json& area) {
    chooseThenNext("lv2", area);
}
