/*
 * The district picker, last level: it lists areas under the editor's "lv2" id and, while the
 * editor exists, stores the choice as "lv3" and has the editor refresh its area before going back.
 */
#include "address/MyAddressArea3VC.h"

#include "address/MyAddressDetailVC.h"
#include "request/ReqAddress.h"

std::shared_ptr<MyAddressArea3VC> MyAddressArea3VC::create() {
    return std::shared_ptr<MyAddressArea3VC>(new MyAddressArea3VC());
}

MyAddressArea3VC::MyAddressArea3VC() : MyAddressAreaVC("选择区县") {}

void MyAddressArea3VC::reqArea() {
    auto req = ReqAreaList2::create();
    req->p->m_id = chosenId("lv2");
    sendAreaRequest(*req);
}

void MyAddressArea3VC::didChoose(const nlohmann::json& area) {
    if (auto edit = editor()) {
        choose(*edit, "lv3", area);
        edit->updateArea();
    }
    returnToEditor();
}
