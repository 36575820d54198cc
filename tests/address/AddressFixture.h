#pragma once

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "address/MyAddressArea1VC.h"
#include "address/MyAddressArea2VC.h"
#include "address/MyAddressArea3VC.h"
#include "address/MyAddressDetailVC.h"
#include "address/MyAddressVC.h"
#include "common/ComObj.h"
#include "platform/ui/Label.h"
#include "platform/ui/TableView.h"
#include "platform/ui/TextField.h"
#include "tests/harness/AppHarness.h"

// A signed-in user with the area lists of a small country on the stub server.
class AddressTest : public testsupport::AppTest {
  protected:
    using Kind = ui::ProgressOverlay::Kind;
    using json = nlohmann::json;

    static json address(int id, const std::string& name, const std::string& area) {
        return {{"id", id},
                {"name", name},
                {"tel", "1380000" + std::to_string(1000 + id)},
                {"addr", name + "的街道"},
                {"area", area}};
    }
    static json areas(std::vector<std::pair<std::string, std::string>> rows) {
        json list = json::array();
        for (auto& [id, name] : rows)
            list.push_back({{"id", id}, {"name", name}});
        return list;
    }
    static json ok(json data = "") { return {{"status", 0}, {"msg", "成功"}, {"data", data}}; }

    void SetUp() override {
        launch();
        getComObj()->setUserKey("K1");
        server.answer("area_list_0", ok(areas({{"33", "浙江省"}, {"44", "广东省"}})));
        server.answer("area_list_1", ok(areas({{"3301", "杭州市"}, {"3302", "宁波市"}})));
        server.answer("area_list_2", ok(areas({{"330106", "西湖区"}, {"330108", "滨江区"}})));
        for (const char* m : {"add_addr", "update_addr", "delete_addr"})
            server.answer(m, ok());
        server.answer("addr_list", ok(json::array({address(7, "小多", kBeijing)})));
    }

    // The list as the "me" page opens it; waits for its first answer.
    std::shared_ptr<MyAddressVC> openList() {
        const auto fetched = server.requestCount("addr_list");
        mainTab()->performSegueWithIdentifier("myaddress", nullptr);
        waitForAnswer("addr_list", fetched + 1);
        return visible<MyAddressVC>();
    }

    // Back to the tabs at once, after any answer still awaited, so that nothing in flight meets
    // the next screens.
    void closeAll() {
        pumpUntil([&] { return overlay().kind() != Kind::Status; });
        mainNav()->popToRootViewControllerAnimated(false);
        finishTransitions();
    }

    std::shared_ptr<ui::TableView> table() const {
        auto vc = std::dynamic_pointer_cast<ui::TableViewController>(visibleController());
        return vc ? vc->tableView() : nullptr;
    }
    // The texts of the visible table's rows, one joined text per row.
    std::vector<std::string> rowTexts() const {
        std::vector<std::string> rows;
        auto t = table();
        if (!t)
            return rows;
        for (auto& path : t->indexPathsForVisibleRows()) {
            std::string joined;
            for (auto& text : shownTexts(t->cellForRowAtIndexPath(path))) {
                joined += (joined.empty() ? "" : "|") + text;
            }
            rows.push_back(joined);
        }
        return rows;
    }
    bool tapRow(int row, int section = 0) {
        bool tapped = selectRow(table(), row, section);
        finishTransitions();
        return tapped;
    }
    bool tapButton(const std::string& title) {
        bool tapped = tap(findButton(title));
        finishTransitions();
        return tapped;
    }
    // Taps a row (an area, or an area row of the editor) and waits for the list it opens, if any.
    bool chooseArea(int row, const char* nextMethod = nullptr) {
        const std::size_t before = nextMethod ? server.requestCount(nextMethod) : 0;
        if (!tapRow(row))
            return false;
        return !nextMethod || waitForAnswer(nextMethod, before + 1);
    }

    std::shared_ptr<MyAddressDetailVC> editor() const { return visible<MyAddressDetailVC>(); }
    static std::string textOf(const std::weak_ptr<ui::Label>& label) {
        auto l = label.lock();
        return l ? l->text() : "(gone)";
    }
    static std::string textOf(const std::weak_ptr<ui::TextField>& field) {
        auto f = field.lock();
        return f ? f->text() : "(gone)";
    }
    std::vector<std::string> areaLabels() const {
        auto e = editor();
        if (!e)
            return {};
        return {textOf(e->uiAreaLv1), textOf(e->uiAreaLv2), textOf(e->uiAreaLv3)};
    }
    // The parameter names of a recorded request, in the order sent.
    static std::vector<std::string> keysOf(const testsupport::StubServer::Request& request) {
        std::vector<std::string> keys;
        for (auto& [k, v] : request.queryItems)
            keys.push_back(k);
        return keys;
    }

    static constexpr const char* kBeijing = "北京市,11,北京市,1101,东城区,110101";
};
