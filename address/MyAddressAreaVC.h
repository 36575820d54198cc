#pragma once

#include <memory>
#include <optional>
#include <string>

#include <nlohmann/json.hpp>

#include "platform/ui/Button.h"
#include "platform/ui/TableViewController.h"

class MyAddressDetailVC;
class ReqBase;

// One level of the area picker: lists the areas of its level and files the tapped one in the
// address editor's `editingAreas`. The levels reach the editor only through the shared state.
class MyAddressAreaVC : public ui::TableViewController {
  public:
    nlohmann::json areaAry = nlohmann::json::array();

    void loadView() override;
    void viewDidLoad() override;

    // Fetches this level's areas.
    virtual void reqArea() = 0;
    void onBack(ui::Button& sender);

    int numberOfSectionsInTableView(ui::TableView& tableView) override;
    int numberOfRowsInSection(ui::TableView& tableView, int section) override;
    std::shared_ptr<ui::TableViewCell> cellForRowAtIndexPath(
        ui::TableView& tableView, const ui::IndexPath& indexPath) override;
    void didSelectRowAtIndexPath(ui::TableView& tableView, const ui::IndexPath& indexPath) override;

  protected:
    explicit MyAddressAreaVC(std::string title) : title_(std::move(title)) {}

    // What a level does with the tapped row.
    virtual void didChoose(const nlohmann::json& area) = 0;

    // The editor the choices are for; none when it has gone.
    static std::shared_ptr<MyAddressDetailVC> editor();
    // The "id" of a level the editor holds; none when it holds none.
    static std::optional<std::string> chosenId(const char* level);
    // Files `area` under `level`; a different choice there drops the levels below it, which
    // belonged to the one it replaces.
    static void choose(MyAddressDetailVC& editor, const char* level, const nlohmann::json& area);
    // Files `area` under `level`, then opens the next level; back to the editor when it has gone.
    void chooseThenNext(const char* level, const nlohmann::json& area);

    // Sends this level's request; its rows fill the list.
    void sendAreaRequest(ReqBase& req);
    // Back to the editor; when it has gone, back to the screen below the pickers.
    void returnToEditor();

  private:
    std::shared_ptr<MyAddressAreaVC> self();

    std::string title_;
};
