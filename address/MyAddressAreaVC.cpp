/*
 * Common base for the three area pickers: a one-section table filled from the "data" array of the
 * subclass's request, made in viewDidLoad. Picked areas are written into the editing areas of the
 * address editor, reached weakly through the shared object, keyed "lv1" to "lv3". A picker then
 * either pushes the next level or pops back to the editor, or, if the editor is gone, pops past
 * every picker.
 */
#include "address/MyAddressAreaVC.h"

#include <algorithm>

#include "address/MyAddressDetailVC.h"
#include "common/ComObj.h"
#include "common/ComValue.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/TableView.h"
#include "request/ReqBase.h"

namespace {

constexpr const char* kAreaCellIdentifier = "cell";
// Levels from top to bottom; choose clears every level after the chosen one when the choice
// changes.
const char* const kAreaLevels[] = {"lv1", "lv2", "lv3"};

}  // namespace

std::shared_ptr<MyAddressAreaVC> MyAddressAreaVC::self() {
    return std::static_pointer_cast<MyAddressAreaVC>(shared_from_this());
}

void MyAddressAreaVC::loadView() {
    ui::TableViewController::loadView();
    tableView()->registerPrototype(kAreaCellIdentifier, [] {
        auto cell = ui::TableViewCell::create(kAreaCellIdentifier, {0, 0, 375, 44});
        cell->setAccessoryType(ui::TableViewCell::AccessoryType::DisclosureIndicator);
        return cell;
    });
    navigationItem().setLeftBarButtonItem(
        ui::BarButtonItem::createBack(self(), &MyAddressAreaVC::onBack));
    setTitle(title_);
}

void MyAddressAreaVC::viewDidLoad() {
    ui::TableViewController::viewDidLoad();
    // The list is requested once the view has loaded, reading the editor's choices as they are
    // then.
    reqArea();
}

void MyAddressAreaVC::sendAreaRequest(ReqBase& req) {
    std::weak_ptr<MyAddressAreaVC> weak = self();
    req.get(
        [weak](nlohmann::json& answer) {
            auto picker = weak.lock();
            if (!picker)
                return;
            // A missing "data" key falls back to null, so an answer without it clears the list.
            auto data = answer.value("data", nlohmann::json());
            // Anything but an array lists nothing.
            picker->areaAry = data.is_array() ? std::move(data) : nlohmann::json::array();
            if (auto table = picker->tableView())
                table->reloadData();
        },
        nullptr);
}

void MyAddressAreaVC::onBack(ui::Button& /*sender*/) {
    if (auto nav = navigationController())
        nav->popViewControllerAnimated(true);
}

std::shared_ptr<MyAddressDetailVC> MyAddressAreaVC::editor() {
    return getComObj()->addressEditVC.lock();
}

std::optional<std::string> MyAddressAreaVC::chosenId(const char* level) {
    auto edit = editor();
    if (!edit)
        return std::nullopt;
    auto it = edit->editingAreas.find(level);
    // Any other shape of the stored level yields no id, so the child request goes out without one.
    if (it == edit->editingAreas.end() || !it->is_object() || !it->contains("id"))
        return std::nullopt;
    return textValue((*it)["id"]);
}

void MyAddressAreaVC::choose(MyAddressDetailVC& editor, const char* level,
                             const nlohmann::json& area) {
    auto& areas = editor.editingAreas;
    if (!areas.is_object())
        areas = nlohmann::json::object();
    auto held = areas.find(level);
    // Ids are compared after textValue, so picking again the area already held keeps the deeper
    // levels; a different id, such as a new province over a held one, erases "lv2" and "lv3" so no
    // city of the old province survives.
    bool same = held != areas.end() && held->is_object() &&
                textValue(held->value("id", nlohmann::json())) ==
                    textValue(area.value("id", nlohmann::json()));
    if (!same) {
        auto at = std::find_if(std::begin(kAreaLevels), std::end(kAreaLevels),
                               [&](const char* l) { return std::string(l) == level; });
        for (auto below = at + 1; below < std::end(kAreaLevels); ++below)
            areas.erase(*below);
    }
    areas[level] = area;
}

void MyAddressAreaVC::chooseThenNext(const char* level, const nlohmann::json& area) {
    auto edit = editor();
    // With no editor there is nowhere to store the choice, so the picker leaves instead of going
    // deeper.
    if (!edit) {
        returnToEditor();
        return;
    }
    choose(*edit, level, area);
    performSegueWithIdentifier("next", shared_from_this());
}

void MyAddressAreaVC::returnToEditor() {
    auto nav = navigationController();
    if (!nav)
        return;
    const auto& stack = nav->viewControllers();
    // Popping straight to the editor drops every picker level above it in one step.
    if (auto edit = editor(); edit && std::find(stack.begin(), stack.end(), edit) != stack.end()) {
        nav->popToViewController(edit, true);
        return;
    }
    // The editor has gone: leave every picker level at once.
    auto first = std::find_if(stack.begin(), stack.end(), [](const auto& vc) {
        return std::dynamic_pointer_cast<MyAddressAreaVC>(vc) != nullptr;
    });
    // Nothing is popped when no picker is on the stack or the first picker is the root, as there
    // is no controller below it.
    if (first != stack.begin() && first != stack.end())
        nav->popToViewController(*(first - 1), true);
}

int MyAddressAreaVC::numberOfSectionsInTableView(ui::TableView&) {
    return 1;
}

int MyAddressAreaVC::numberOfRowsInSection(ui::TableView&, int) {
    return static_cast<int>(areaAry.size());
}

std::shared_ptr<ui::TableViewCell> MyAddressAreaVC::cellForRowAtIndexPath(
    ui::TableView& tableView, const ui::IndexPath& indexPath) {
    auto cell = tableView.dequeueReusableCellWithIdentifier(kAreaCellIdentifier, indexPath);
    // Rows past areaAry's end are returned as dequeued, with no text set; a non-object entry shows
    // an empty name.
    if (cell && indexPath.row < static_cast<int>(areaAry.size())) {
        const auto& area = areaAry[indexPath.row];
        cell->textLabel()->setText(
            area.is_object() ? textValue(area.value("name", nlohmann::json())) : std::string());
    }
    return cell;
}

void MyAddressAreaVC::didSelectRowAtIndexPath(ui::TableView& tableView,
                                              const ui::IndexPath& indexPath) {
    tableView.deselectRowAtIndexPath(indexPath, true);
    if (indexPath.row < 0 || indexPath.row >= static_cast<int>(areaAry.size()))
        return;
    // The entry is copied so didChoose gets a value independent of areaAry; non-object entries are
    // ignored like out-of-range rows.
    const nlohmann::json area = areaAry[indexPath.row];
    if (!area.is_object())
        return;
    didChoose(area);
}
