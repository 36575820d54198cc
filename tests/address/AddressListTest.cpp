/*
 * Tests the address list and editor against the stub server set up by AddressTest. The list
 * fetches addr_list on each appearance and empties on any failed or malformed answer. In select
 * mode, set by prepareSelect from a segue, it hands the tapped record to a block and closes. The
 * editor adds, updates and deletes, sending fixed parameter orders that the tests check. It
 * validates name, phone, province, city, district and address in that order, stopping at the first
 * failure. A final test checks that closed screens are freed and a late answer changes nothing.
 */
#include <gtest/gtest.h>

#include "account/AccountScenes.h"
#include "account/MeVC.h"
#include "platform/ui/Application.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/StoryboardSegue.h"
#include "tests/address/AddressFixture.h"

namespace {

using testsupport::StubServer;

class AddressListTest : public AddressTest {};

TEST_F(AddressListTest, TheMePageRowOpensTheListWhichFetchesOnEveryAppearance) {
    server.answer("me", ok({{"name", "小多"}, {"level", 3}}));
    // The "me" tab takes its place when the main storyboard does not have it yet.
    auto tab = mainTab();
    // MeVC is put at tab index 2 only when the storyboard left another screen there, so the me
    // page's row 5 can open the list.
    auto screens = tab->viewControllers();
    if (!std::dynamic_pointer_cast<MeVC>(screens[2])) {
        screens[2] =
            ui::Application::shared().storyboard()->instantiateViewControllerWithIdentifier("MeVC");
        tab->setViewControllers(screens);
    }
    ASSERT_TRUE(tapTab(2));
    ASSERT_TRUE(waitForAnswer("me"));
    auto me = visible<MeVC>();
    ASSERT_TRUE(me);
    ASSERT_TRUE(selectRow(me->tableView(), 5));
    finishTransitions();
    auto list = visible<MyAddressVC>();
    ASSERT_TRUE(list);
    ASSERT_TRUE(waitForAnswer("addr_list"));
    // Opened from the me page, the list is a plain list, not a chooser.
    EXPECT_FALSE(list->selectMode);
    EXPECT_EQ(list->title(), "收货地址");
    EXPECT_FALSE(list->navigationController()->isNavigationBarHidden());
    EXPECT_EQ(server.lastRequest("addr_list")->queryItems, (StubServer::Pairs{{"key", "K1"}}));
    // A row joins name, phone and street with "|"; address(7, …) gives the phone "1380000" +
    // "1007", i.e. 13800001007.
    EXPECT_EQ(rowTexts(), std::vector<std::string>{"小多|13800001007|小多的街道"});

    // Back from the editor: fetched again.
    ASSERT_TRUE(tapButton("新增"));
    ASSERT_TRUE(editor());
    goBack();
    ASSERT_TRUE(waitForAnswer("addr_list", 2));
    EXPECT_EQ(visible<MyAddressVC>(), list);
}

TEST_F(AddressListTest, AFailedOrMalformedAnswerEmptiesTheList) {
    struct Case {
        const char* name;
        StubServer::Answer answer;
        const char* message;  // shown by the request layer; none when a success
    };
    // The first two failures show a message from the request layer; an object or absent data shows
    // nothing, yet must still empty the list.
    const Case cases[] = {
        {"failure status", StubServer::Answer::json({{"status", -2}, {"msg", "请重新登录"}}),
         "请重新登录"},
        {"transport failure", StubServer::Answer::failure(500), "网络错误"},
        {"data an object", StubServer::Answer::json(ok({{"id", 1}})), nullptr},
        {"data missing", StubServer::Answer::json({{"status", 0}}), nullptr},
    };
    auto list = openList();
    ASSERT_TRUE(list);
    ASSERT_EQ(rowTexts().size(), 1u);
    // Running total of addr_list requests: 1 from openList, then two more per case.
    std::size_t calls = 1;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The list is refilled first so that its emptying is caused by this case's bad answer and
        // not left over from the previous case.
        server.answer("addr_list", ok(json::array({address(7, "小多", kBeijing)})));
        list->reqAddress();
        ASSERT_TRUE(waitForAnswer("addr_list", ++calls));
        ASSERT_EQ(rowTexts().size(), 1u);
        clearMessages();
        server.answer("addr_list", c.answer);
        list->reqAddress();
        ASSERT_TRUE(waitForAnswer("addr_list", ++calls));
        EXPECT_TRUE(rowTexts().empty());
        // Even when data was an object or missing, addrAry must be left as an array.
        EXPECT_TRUE(list->addrAry.is_array());
        EXPECT_EQ(infos(),
                  c.message ? std::vector<std::string>{c.message} : std::vector<std::string>{});
    }
}

TEST_F(AddressListTest, SelectModeCallsTheBlockOnceWithTheRecordThenCloses) {
    auto records = json::array({address(7, "小多", kBeijing), address(8, "丽娜", kBeijing)});
    server.answer("addr_list", ok(records));
    // Runs once with a block and once with an empty one; the tap must close the list either way.
    for (bool withBlock : {true, false}) {
        SCOPED_TRACE(withBlock ? "with a block" : "without a block");
        std::vector<json> chosen;
        std::weak_ptr<MyAddressVC> weakList;
        MyAddressVC::AddrSelected block;
        if (withBlock) {
            // Captures chosen by reference; it outlives the block's only call within this
            // iteration.
            block = [&](const json& record) {
                chosen.push_back(record);
                // The block runs before the list closes.
                EXPECT_TRUE(visible<MyAddressVC>());
            };
        }
        const auto fetched = server.requestCount("addr_list");
        {
            // A caller preparing its transition to the list.
            ui::StoryboardSegue segue(
                "selectaddr", mainTab(),
                ui::Application::shared().storyboard()->instantiateViewControllerWithIdentifier(
                    "MyAddressVC"),
                ui::StoryboardSegue::Kind::Push);
            // For the selectaddr identifier this returns the destination list with select mode and
            // the block set; for any other identifier it returns nullptr, as checked at the end.
            auto list = MyAddressVC::prepareSelect(segue, block);
            ASSERT_TRUE(list);
            weakList = list;
            EXPECT_TRUE(list->selectMode);
            // Performed inside the block so the test's strong reference ends here and the
            // navigation stack is the list's only owner.
            segue.perform();
        }
        ASSERT_TRUE(waitForAnswer("addr_list", fetched + 1));
        EXPECT_EQ(visible<MyAddressVC>()->title(), "选择收货地址");

        // Row 1 is records[1], the second address (id 8), which the block must receive alone and
        // once.
        ASSERT_TRUE(tapRow(1));
        EXPECT_EQ(visible<MyAddressVC>(), nullptr);
        // Selecting must close the list without opening the editor, unlike a tap in plain mode.
        EXPECT_EQ(visible<MyAddressDetailVC>(), nullptr);
        if (withBlock) {
            EXPECT_EQ(chosen, std::vector<json>{records[1]});
        }
        EXPECT_TRUE(weakList.expired()) << "the closed list is freed";
    }

    // Another destination is left alone.
    auto other = ui::StoryboardSegue("x", mainTab(), ui::ViewController::create(),
                                     ui::StoryboardSegue::Kind::Push);
    EXPECT_EQ(MyAddressVC::prepareSelect(other, [](const json&) {}), nullptr);
}

TEST_F(AddressListTest, AddingSendsTheFieldsAndAreaThenTheListFetchesAgain) {
    auto list = openList();
    ASSERT_TRUE(list);
    ASSERT_TRUE(tapButton("新增"));
    auto edit = editor();
    ASSERT_TRUE(edit);
    // A null curAddress marks the editor as adding, hence the add title, no delete button and
    // placeholder area labels.
    EXPECT_TRUE(getComObj()->curAddress.is_null());
    EXPECT_EQ(edit->title(), "添加收货地址");
    EXPECT_EQ(findButton("删除"), nullptr) << "a new address has no delete button";
    EXPECT_EQ(areaLabels(), (std::vector<std::string>{"请选择", "请选择", "请选择"}));

    ASSERT_TRUE(typeText(findField("收货人姓名"), "张三"));
    ASSERT_TRUE(typeText(findField("联系电话"), "tel: ext 12"));  // no digit rule here
    // Editor row 2 is the area row; it opens the province list, fetched with area_list_0.
    ASSERT_TRUE(tapRow(2));
    ASSERT_TRUE(waitForAnswer("area_list_0"));
    // Picking row 0 at each level: 浙江省 (33) loads cities, 杭州市 (3301) loads districts, 西湖区 (330106)
    // loads nothing and returns to the editor.
    ASSERT_TRUE(chooseArea(0, "area_list_1"));
    ASSERT_TRUE(chooseArea(0, "area_list_2"));
    ASSERT_TRUE(chooseArea(0));
    ASSERT_EQ(editor(), edit);
    ASSERT_TRUE(typeText(findField("详细地址"), "文一路1号"));
    ASSERT_TRUE(tapButton("保存"));
    ASSERT_TRUE(waitForAnswer("add_addr"));

    auto sent = server.lastRequest("add_addr");
    // The area is sent as name,id for each level in order, the same shape as kBeijing; keys go
    // key, name, addr, tel, area.
    EXPECT_EQ(sent->queryItems,
              (StubServer::Pairs{{"key", "K1"},
                                 {"name", "张三"},
                                 {"addr", "文一路1号"},
                                 {"tel", "tel: ext 12"},
                                 {"area", "浙江省,33,杭州市,3301,西湖区,330106"}}));
    EXPECT_EQ(visible<MyAddressVC>(), list);
    ASSERT_TRUE(waitForAnswer("addr_list", 2));
}

TEST_F(AddressListTest, EditingPrefillsTheFieldsAndUpdatesUnderTheRecordsId) {
    auto list = openList();
    ASSERT_TRUE(tapRow(0));
    auto edit = editor();
    ASSERT_TRUE(edit);
    // Tapping a row stores the record in curAddress, and its id 7 is what the update is sent
    // under.
    EXPECT_EQ(getComObj()->curAddress["id"], 7);
    EXPECT_EQ(edit->title(), "编辑收货地址");
    EXPECT_EQ(textOf(edit->uiName), "小多");
    EXPECT_EQ(textOf(edit->uiPhone), "13800001007");
    EXPECT_EQ(textOf(edit->uiAddr), "小多的街道");
    EXPECT_TRUE(findButton("删除"));

    auto name = findField("收货人姓名");
    name->setText("");
    ASSERT_TRUE(typeText(name, "大多"));
    ASSERT_TRUE(tapButton("保存"));
    ASSERT_TRUE(waitForAnswer("update_addr"));
    // Update puts id first, then the add keys; untouched fields and the area keep the record's
    // values.
    EXPECT_EQ(server.lastRequest("update_addr")->queryItems,
              (StubServer::Pairs{{"id", "7"},
                                 {"key", "K1"},
                                 {"name", "大多"},
                                 {"addr", "小多的街道"},
                                 {"tel", "13800001007"},
                                 {"area", kBeijing}}));
    EXPECT_EQ(visible<MyAddressVC>(), list);
    EXPECT_EQ(server.requestCount("add_addr"), 0u);
}

TEST_F(AddressListTest, DeletingAsksNothingAndClosesTheEditor) {
    auto list = openList();
    ASSERT_TRUE(tapRow(0));
    ASSERT_TRUE(tapButton("删除"));
    // Delete shows no confirmation alert before sending its request.
    EXPECT_TRUE(alerts().empty());
    ASSERT_TRUE(waitForAnswer("delete_addr"));
    EXPECT_EQ(server.lastRequest("delete_addr")->queryItems,
              (StubServer::Pairs{{"id", "7"}, {"key", "K1"}}));
    EXPECT_EQ(visible<MyAddressVC>(), list);
    ASSERT_TRUE(waitForAnswer("addr_list", 2));
}

TEST_F(AddressListTest, AFailedSaveOrDeleteKeepsTheEditorAndItsInput) {
    struct Case {
        const char* method;
        const char* button;
    };
    const Case cases[] = {{"update_addr", "保存"}, {"delete_addr", "删除"}};
    auto list = openList();
    ASSERT_TRUE(tapRow(0));
    auto edit = editor();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.method);
        clearMessages();
        // A failure answer must leave the editor on top with the record's name still in its field.
        server.answer(c.method, {{"status", -3}, {"msg", "收货地址不存在"}});
        ASSERT_TRUE(tapButton(c.button));
        ASSERT_TRUE(waitForAnswer(c.method));
        EXPECT_EQ(infos(), std::vector<std::string>{"收货地址不存在"});
        EXPECT_EQ(editor(), edit);
        EXPECT_EQ(textOf(edit->uiName), "小多");
    }
}

TEST_F(AddressListTest, TheChecksStopAtTheFirstMissingValueAndSendNothing) {
    struct Case {
        const char* name;
        const char* phone;
        bool area;
        const char* addr;
        const char* message;
    };
    // The first case leaves everything empty, so only the name message showing proves the checks
    // stop at the first failure.
    const Case cases[] = {
        {"", "", false, "", "请输入名称"},
        {"张三", "", true, "路", "请输入电话号码"},
        {"张三", "1", false, "路", "请选择省份"},
        {"张三", "1", true, "", "请输入地址"},
    };
    openList();
    ASSERT_TRUE(tapButton("新增"));
    auto edit = editor();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.message);
        clearMessages();
        edit->uiName.lock()->setText(c.name);
        edit->uiPhone.lock()->setText(c.phone);
        edit->uiAddr.lock()->setText(c.addr);
        // Reset to an empty object so the previous case's areas never carry over; updateArea
        // applies editingAreas to the screen.
        edit->editingAreas = json::object();
        if (c.area) {
            edit->editingAreas = {{"lv1", {{"name", "浙江省"}, {"id", "33"}}},
                                  {"lv2", {{"name", "杭州市"}, {"id", "3301"}}},
                                  {"lv3", {{"name", "西湖区"}, {"id", "330106"}}}};
        }
        edit->updateArea();
        ASSERT_TRUE(tapButton("保存"));
        EXPECT_EQ(infos(), std::vector<std::string>{c.message});
        EXPECT_EQ(editor(), edit);
    }
    // City and district are checked after the province.
    clearMessages();
    edit->uiAddr.lock()->setText("路");
    // With only a province set, checkValid fails on the city; setting areaLv2Id directly moves the
    // failure to the district.
    edit->editingAreas = {{"lv1", {{"name", "浙江省"}, {"id", "33"}}}};
    edit->updateArea();
    EXPECT_FALSE(edit->checkValid());
    edit->areaLv2Id = "3301";
    EXPECT_FALSE(edit->checkValid());
    EXPECT_EQ(infos(), (std::vector<std::string>{"请选择市", "请选择区域"}));
    EXPECT_EQ(server.requestCount("add_addr"), 0u);
}

TEST_F(AddressListTest, ClosedScreensAreFreedAndLateAnswersChangeNothing) {
    std::weak_ptr<MyAddressVC> weakList;
    std::weak_ptr<MyAddressDetailVC> weakEditor;
    {
        auto list = openList();
        weakList = list;
        ASSERT_TRUE(tapRow(0));
        weakEditor = editor();
    }
    StubServer::Answer slow = StubServer::Answer::json(ok());
    // Delayed 0.3 seconds so the answer arrives after both the editor and the list have been
    // popped.
    slow.delay = 0.3;
    server.answer("update_addr", slow);
    ASSERT_TRUE(tapButton("保存"));
    goBack();
    goBack();
    ASSERT_TRUE(waitForAnswer("update_addr"));
    // The predicate never holds, so this simply pumps for 0.5 seconds to let any late callbacks
    // run.
    pumpUntil([] { return false; }, 0.5);
    EXPECT_TRUE(weakEditor.expired());
    EXPECT_TRUE(weakList.expired());
    // The editor reference kept in the shared ComObj must expire along with the screens.
    EXPECT_TRUE(getComObj()->addressEditVC.expired());
    EXPECT_EQ(visibleController(), mainTab()->selectedViewController());
}

}  // namespace
