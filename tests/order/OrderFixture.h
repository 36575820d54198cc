#pragma once

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "common/ComObj.h"
#include "platform/ui/Application.h"
#include "platform/ui/Storyboard.h"
#include "platform/ui/TableView.h"
#include "tests/harness/AppHarness.h"

// The application launched against the stub server with a signed-in user, and helpers to open
// the order screens as the lists and the purchase roads open them.
using StubPairs = std::vector<std::pair<std::string, std::string>>;

class OrderTest : public testsupport::AppTest {
  protected:
    using Kind = ui::ProgressOverlay::Kind;

    void SetUp() override {
        launch();
        getComObj()->setUserKey("K1");
        getComObj()->userInfo = {{"mobile", "13800001227"}};
    }

    // Pushes the scene on the main stack after storing the order, as a "pay" transition does.
    template <class T>
    std::shared_ptr<T> open(const std::string& scene, const std::function<void(T&)>& prepare = {}) {
        auto board = ui::Application::shared().storyboard();
        auto screen =
            std::dynamic_pointer_cast<T>(board->instantiateViewControllerWithIdentifier(scene));
        if (!screen)
            return nullptr;
        if (prepare)
            prepare(*screen);
        mainNav()->pushViewController(screen, true);
        finishTransitions();
        return screen;
    }

    bool showed(Kind kind, const std::string& text) const {
        const auto& h = overlayHistory();
        return std::find(h.begin(), h.end(), ui::ProgressOverlay::Entry{kind, text}) != h.end();
    }
    // The reuse identifiers (cell classes) of a section's rows, scrolling each into view.
    static std::vector<std::string> rowClasses(ui::TableView& table, int section) {
        std::vector<std::string> classes;
        for (int row = 0; row < table.numberOfRowsInSection(section); ++row) {
            table.scrollToRowAtIndexPath({section, row}, ui::TableView::ScrollPosition::None,
                                         false);
            auto cell = table.cellForRowAtIndexPath({section, row});
            classes.push_back(cell ? cell->reuseIdentifier() : "?");
        }
        table.setContentOffset({0, 0});
        return classes;
    }
    static std::vector<std::pair<std::string, std::string>> params(
        const testsupport::StubServer::Request& request) {
        return request.method == "GET" ? request.queryItems : request.form;
    }
};
