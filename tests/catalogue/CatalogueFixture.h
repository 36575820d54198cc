#pragma once

#include <memory>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "catalogue/GoodsContentCell.h"
#include "catalogue/GoodsListVC.h"
#include "common/ComObj.h"
#include "platform/ui/Label.h"
#include "platform/ui/TableView.h"
#include "tests/harness/AppHarness.h"

// The application launched on the home tab against the stub server, with catalogue samples.
class CatalogueTest : public testsupport::AppTest {
  public:
    using Kind = ui::ProgressOverlay::Kind;
    using StubServer = testsupport::StubServer;

    // Items "<first>".."<first + count - 1>" named "<prefix> <id>", priced 1000 cents each.
    static nlohmann::json items(int first, int count, const std::string& prefix = "item") {
        nlohmann::json rows = nlohmann::json::array();
        for (int id = first; id < first + count; ++id) {
            rows.push_back({{"id", id},
                            {"type", id % 2},
                            {"name", prefix + " " + std::to_string(id)},
                            {"desc", "desc"},
                            {"showinfo", "info"},
                            {"price", 1000},
                            {"img", ""}});
        }
        return rows;
    }
    static nlohmann::json page(int status, nlohmann::json data) {
        return {{"status", status}, {"msg", ""}, {"data", std::move(data)}};
    }
    static StubServer::Answer slow(nlohmann::json answer, double seconds) {
        auto a = StubServer::Answer::json(answer);
        a.delay = seconds;
        return a;
    }

    // Launches with the given menu (a plain array) and waits for it to arrive.
    void launchWithMenu(const nlohmann::json& menu) {
        server.answer("content_menu", menu);
        launch();
        pumpUntil([&] { return server.requestCount("content_menu") >= 1; });
        settle();
    }

    std::shared_ptr<GoodsListVC> list() const { return visible<GoodsListVC>(); }
    std::shared_ptr<ui::TableView> table() const {
        auto screen = list();
        return screen ? screen->tView.lock() : nullptr;
    }
    int rowCount() const {
        auto t = table();
        return t ? t->numberOfRowsInSection(0) : -1;
    }
    // The names on the rows the table has loaded, in order.
    std::vector<std::string> rowNames() const {
        std::vector<std::string> names;
        for (const auto& row : list()->dataAry)
            names.push_back(row.value("name", ""));
        return names;
    }
    // Waits until `calls` list requests were answered and none of the current list is pending.
    bool waitForPages(std::size_t calls) {
        return pumpUntil([&] {
            auto screen = list();
            return server.requestCount("content") >= calls && screen &&
                   !screen->isPageRequestPending() && overlay().kind() != Kind::Status;
        });
    }
    // Waits until no call of the application server is open and its answer has been handled.
    bool waitForNetwork() {
        auto client = getComObj()->reqObj;
        bool idle = pumpUntil([&] { return client->operationQueue().operationCount() == 0; });
        settle();
        return idle;
    }
    // Scrolls the table to its last row, as a user flicking to the end.
    void scrollToEnd() {
        auto t = table();
        scrollBy(t, t->contentSize().height);
    }
};
