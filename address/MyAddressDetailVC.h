#pragma once

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "platform/ui/Button.h"
#include "platform/ui/Label.h"
#include "platform/ui/TableViewController.h"
#include "platform/ui/TextField.h"

class ReqBase;

// Adds a delivery address, or edits or deletes the one in `curAddress`. Its rows are fixed:
// name, telephone, the three area levels (rows 2 to 4, each opening the area picker) and the
// street address; save and delete act on the whole.
class MyAddressDetailVC : public ui::TableViewController {
  public:
    static std::shared_ptr<MyAddressDetailVC> create();
    std::string className() const override { return "MyAddressDetailVC"; }

    // "lv1", "lv2", "lv3": area rows chosen in the picker, or taken from the area string.
    nlohmann::json editingAreas;

    std::weak_ptr<ui::TextField> uiName;
    std::weak_ptr<ui::TextField> uiPhone;
    std::weak_ptr<ui::TextField> uiAddr;
    std::weak_ptr<ui::Label> uiAreaLv1;
    std::weak_ptr<ui::Label> uiAreaLv2;
    std::weak_ptr<ui::Label> uiAreaLv3;
    std::weak_ptr<ui::Button> uiDelBtn;

    std::optional<std::string> areaLv1Id;
    std::optional<std::string> areaLv2Id;
    std::optional<std::string> areaLv3Id;

    void loadView() override;
    void viewDidLoad() override;

    // Labels and ids from `editingAreas`.
    void updateArea();
    // Shows the first failed check's message; true when all pass.
    bool checkValid();

    void onSave(ui::Button& sender);
    void onDelete(ui::Button& sender);
    void onBack(ui::Button& sender);
    void reqAddAddr();
    void reqUpdateAddr(const std::string& addrId);
    void reqDeleteAddr();

    int numberOfSectionsInTableView(ui::TableView& tableView) override;
    int numberOfRowsInSection(ui::TableView& tableView, int section) override;
    std::shared_ptr<ui::TableViewCell> cellForRowAtIndexPath(
        ui::TableView& tableView, const ui::IndexPath& indexPath) override;
    double heightForRowAtIndexPath(ui::TableView& tableView,
                                   const ui::IndexPath& indexPath) override;
    double heightForHeaderInSection(ui::TableView& tableView, int section) override;
    void didSelectRowAtIndexPath(ui::TableView& tableView, const ui::IndexPath& indexPath) override;

  protected:
    MyAddressDetailVC() = default;

  private:
    std::shared_ptr<MyAddressDetailVC> self();
    // The "area" parameter: names and ids of the three levels.
    std::string areaText() const;
    // The user's key and the editor's input, which the add and update calls both send.
    template <class Params>
    void fillAddress(Params& p) const;
    // Sends a save or delete; a success closes the editor.
    void sendAndClose(ReqBase& req);

    std::vector<std::vector<std::shared_ptr<ui::TableViewCell>>> rows_;
};
