/*
 * Builds the fixed rows of the address editor once, fills them from the shared current address,
 * and sends add, update or delete requests built from the input. loadView creates every cell and
 * keeps them in rows_, holding the text fields and area labels only through weak handles.
 * viewDidLoad registers the editor in the shared object as addressEditVC, then sets the title and
 * prefills the fields from curAddress. The three area levels live in editingAreas; updateArea
 * copies them into the labels and the optional ids, which checkValid and areaText read. A save or
 * delete closes the editor only when the request succeeds.
 */
#include "address/MyAddressDetailVC.h"

#include <fmt/format.h>

#include "common/ComCheck.h"
#include "common/ComObj.h"
#include "common/ComTextFields.h"
#include "common/ComValue.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/TableView.h"
#include "request/ReqAddress.h"

namespace {

constexpr const char* kEditorEditTitle = "编辑收货地址";
constexpr const char* kEditorAddTitle = "添加收货地址";
constexpr const char* kEditorSave = "保存";
constexpr const char* kEditorDelete = "删除";
constexpr const char* kEditorNotChosen = "请选择";

constexpr const char* kEditorNoName = "请输入名称";
constexpr const char* kEditorNoTel = "请输入电话号码";
constexpr const char* kEditorNoProvince = "请选择省份";
constexpr const char* kEditorNoCity = "请选择市";
constexpr const char* kEditorNoDistrict = "请选择区域";
constexpr const char* kEditorNoAddr = "请输入地址";

// Six slots hold the name and id of each level in order, the same layout that viewDidLoad splits
// back into editingAreas.
constexpr const char* kEditorAreaFormat = "{},{},{},{},{},{}";
constexpr double kEditorWidth = 375;
constexpr double kEditorRowHeight = 50;

// Rows are told apart by their index alone.
enum EditorRow {
    kEditorRowName = 0,
    kEditorRowPhone = 1,
    kEditorRowArea1 = 2,
    kEditorRowArea2 = 3,
    kEditorRowArea3 = 4
};

// The base row is a non-selectable cell with the caption in an 80-wide label at x 16; field and
// area rows put their own control at x 100.
std::shared_ptr<ui::TableViewCell> editorRowCell(const std::string& caption) {
    auto cell = ui::TableViewCell::create({}, {0, 0, kEditorWidth, kEditorRowHeight});
    cell->setSelectionStyle(ui::TableViewCell::SelectionStyle::None);
    auto label = ui::Label::create({16, 0, 80, kEditorRowHeight});
    label->setText(caption);
    cell->contentView()->addSubview(label);
    return cell;
}

// The field is inset 5 at top and bottom, so in a 50-high row it is 40 high, and it is 375 - 116 =
// 259 wide, which leaves 16 at the right edge.
template <class Field>
std::shared_ptr<ui::TableViewCell> editorFieldCell(const std::string& caption,
                                                   const std::shared_ptr<Field>& field,
                                                   const std::string& placeholder) {
    auto cell = editorRowCell(caption);
    field->setFrame({100, 5, kEditorWidth - 116, kEditorRowHeight - 10});
    field->setPlaceholder(placeholder);
    cell->contentView()->addSubview(field);
    return cell;
}

// Area rows are the only selectable rows and carry a disclosure arrow; the value label starts as
// the not-chosen text and is written back to outlet so updateArea can change it later.
std::shared_ptr<ui::TableViewCell> editorAreaCell(const std::string& caption,
                                                  std::weak_ptr<ui::Label>& outlet) {
    auto cell = editorRowCell(caption);
    cell->setSelectionStyle(ui::TableViewCell::SelectionStyle::Default);
    cell->setAccessoryType(ui::TableViewCell::AccessoryType::DisclosureIndicator);
    auto label = ui::Label::create({100, 0, kEditorWidth - 140, kEditorRowHeight});
    label->setText(kEditorNotChosen);
    cell->contentView()->addSubview(label);
    outlet = label;
    return cell;
}

// A field that has gone reads as empty text, the same as no input.
std::string editorFieldText(const std::weak_ptr<ui::TextField>& field) {
    auto f = field.lock();
    return f ? f->text() : std::string();
}

std::string editorLabelText(const std::weak_ptr<ui::Label>& label) {
    auto l = label.lock();
    return l ? l->text() : std::string();
}

// Splits at every ",", keeping empty parts.
std::vector<std::string> splitAreaText(const std::string& area) {
    std::vector<std::string> parts;
    std::size_t start = 0;
    for (;;) {
        auto comma = area.find(',', start);
        // With no comma left, comma is npos and the count runs to the end. For example, "a,,b"
        // gives "a", "", "b", and a trailing comma adds a final empty part.
        parts.push_back(area.substr(start, comma - start));
        if (comma == std::string::npos)
            return parts;
        start = comma + 1;
    }
}

}  // namespace

std::shared_ptr<MyAddressDetailVC> MyAddressDetailVC::create() {
    return std::shared_ptr<MyAddressDetailVC>(new MyAddressDetailVC());
}

// This works only once the editor is owned by a shared_ptr, which create ensures.
std::shared_ptr<MyAddressDetailVC> MyAddressDetailVC::self() {
    return std::static_pointer_cast<MyAddressDetailVC>(shared_from_this());
}

void MyAddressDetailVC::loadView() {
    ui::TableViewController::loadView();
    auto me = self();
    navigationItem().setLeftBarButtonItem(
        ui::BarButtonItem::createBack(me, &MyAddressDetailVC::onBack));
    navigationItem().setRightBarButtonItem(
        ui::BarButtonItem::create(kEditorSave, me, &MyAddressDetailVC::onSave));

    auto name = ComUserNameField::create();
    auto phone = ui::TextField::create();
    phone->setKeyboardType(ui::KeyboardType::PhonePad);
    auto addr = ComAddressField::create();
    uiName = name;
    uiPhone = phone;
    uiAddr = addr;

    // The delete button sits in its own 64-high row; heightForRowAtIndexPath reads that height
    // from this frame.
    auto deleteCell = ui::TableViewCell::create({}, {0, 0, kEditorWidth, 64});
    deleteCell->setSelectionStyle(ui::TableViewCell::SelectionStyle::None);
    auto del = ui::Button::create({20, 10, kEditorWidth - 40, 44});
    del->setTitle(kEditorDelete);
    del->setTitleColor(gfx::Color::whiteColor());
    del->setBackgroundColor(gfx::Color::rgb255(230, 70, 60));
    del->layer().cornerRadius = 4;
    del->addTarget(me, &MyAddressDetailVC::onDelete, ui::ControlEvent::TouchUpInside);
    deleteCell->contentView()->addSubview(del);
    uiDelBtn = del;

    // The section 0 order must match EditorRow: name 0, phone 1, area levels 2 to 4.
    // didSelectRowAtIndexPath tests only the row index, so the address row at 5 and the delete row
    // (section 1, row 0) open nothing.
    rows_ = {
        {editorFieldCell("收货人", name, "收货人姓名"), editorFieldCell("电话", phone, "联系电话"),
         editorAreaCell("省份", uiAreaLv1), editorAreaCell("城市", uiAreaLv2),
         editorAreaCell("区县", uiAreaLv3), editorFieldCell("地址", addr, "详细地址")},
        {deleteCell}};
}

void MyAddressDetailVC::viewDidLoad() {
    ui::TableViewController::viewDidLoad();
    auto* com = getComObj();
    // The area pickers reach the editor only through shared state, so the editor is filed there
    // before anything else.
    com->addressEditVC = self();
    // This is reset on every load, so no level counts as chosen until the area string or a picker
    // adds one.
    editingAreas = nlohmann::json::object();

    const nlohmann::json& address = com->curAddress;
    // A null curAddress means adding: the delete button is hidden and the fields stay empty.
    if (address.is_null()) {
        setTitle(kEditorAddTitle);
        if (auto del = uiDelBtn.lock())
            del->setHidden(true);
        return;
    }
    setTitle(kEditorEditTitle);
    auto value = [&](const char* key) { return recordText(address, key); };
    if (auto f = uiName.lock())
        f->setText(value("name"));
    if (auto f = uiPhone.lock())
        f->setText(value("tel"));
    if (auto f = uiAddr.lock())
        f->setText(value("addr"));
    // Only a whole area string is taken over; anything else leaves the area to be chosen.
    auto area = address.is_object() ? address.find("area") : address.end();
    if (area == address.end() || !area->is_string())
        return;
    auto parts = splitAreaText(area->get<std::string>());
    // For example, "P,11,C,22,D,33" gives six parts, filed as lv1 {P,11}, lv2 {C,22} and lv3
    // {D,33}; five or seven parts leave all three levels unchosen.
    if (parts.size() != 6)
        return;
    editingAreas["lv1"] = {{"name", parts[0]}, {"id", parts[1]}};
    editingAreas["lv2"] = {{"name", parts[2]}, {"id", parts[3]}};
    editingAreas["lv3"] = {{"name", parts[4]}, {"id", parts[5]}};
    // Without this call the labels would keep the not-chosen text and the ids would stay empty.
    updateArea();
}

void MyAddressDetailVC::updateArea() {
    auto show = [&](const char* level, std::weak_ptr<ui::Label>& label,
                    std::optional<std::string>& id) {
        auto it = editingAreas.find(level);
        // A level counts as chosen only when its entry is an object; otherwise the label shows the
        // not-chosen text and the id is reset to none.
        bool chosen = it != editingAreas.end() && it->is_object();
        if (auto l = label.lock())
            l->setText(chosen ? textValue(it->value("name", nlohmann::json())) : kEditorNotChosen);
        id = chosen ? std::optional(textValue(it->value("id", nlohmann::json()))) : std::nullopt;
    };
    show("lv1", uiAreaLv1, areaLv1Id);
    show("lv2", uiAreaLv2, areaLv2Id);
    show("lv3", uiAreaLv3, areaLv3Id);
}

bool MyAddressDetailVC::checkValid() {
    // The && chain stops at the first failure, so only that one message shows; the order is name,
    // phone, province, city, district, address.
    return checkStr(editorFieldText(uiName), kEditorNoName) &&
           checkStr(editorFieldText(uiPhone), kEditorNoTel) &&
           checkStr(areaLv1Id, kEditorNoProvince) && checkStr(areaLv2Id, kEditorNoCity) &&
           checkStr(areaLv3Id, kEditorNoDistrict) &&
           checkStr(editorFieldText(uiAddr), kEditorNoAddr);
}

std::string MyAddressDetailVC::areaText() const {
    // The names come from the labels rather than from editingAreas, so they are whatever
    // updateArea last showed; a missing id becomes an empty slot.
    return fmt::format(kEditorAreaFormat, editorLabelText(uiAreaLv1), areaLv1Id.value_or(""),
                       editorLabelText(uiAreaLv2), areaLv2Id.value_or(""),
                       editorLabelText(uiAreaLv3), areaLv3Id.value_or(""));
}

void MyAddressDetailVC::onSave(ui::Button& /*sender*/) {
    const nlohmann::json& address = getComObj()->curAddress;
    // Any non-null curAddress counts as an update; its id is read only when it is an object, and
    // otherwise an empty id is sent.
    if (!address.is_null())
        reqUpdateAddr(address.is_object() ? textValue(address.value("id", nlohmann::json()))
                                          : std::string());
    else
        reqAddAddr();
}

template <class Params>
void MyAddressDetailVC::fillAddress(Params& p) const {
    p.m_key = getComObj()->userKey();
    p.m_name = editorFieldText(uiName);
    p.m_addr = editorFieldText(uiAddr);
    p.m_tel = editorFieldText(uiPhone);
    p.m_area = areaText();
}

void MyAddressDetailVC::reqAddAddr() {
    // A failed check sends nothing and leaves the editor open with its input.
    if (!checkValid())
        return;
    auto req = ReqAddAddr::create();
    fillAddress(*req->p);
    sendAndClose(*req);
}

void MyAddressDetailVC::reqUpdateAddr(const std::string& addrId) {
    if (!checkValid())
        return;
    auto req = ReqUpdateAddr::create();
    req->p->m_id = addrId;
    fillAddress(*req->p);
    sendAndClose(*req);
}

void MyAddressDetailVC::onDelete(ui::Button& /*sender*/) {
    reqDeleteAddr();
}

void MyAddressDetailVC::reqDeleteAddr() {
    const nlohmann::json& address = getComObj()->curAddress;
    auto req = ReqDeleteAddr::create();
    // Delete runs no checkValid, because it sends only the address id and the user's key.
    req->p->m_id =
        address.is_object() ? textValue(address.value("id", nlohmann::json())) : std::string();
    req->p->m_key = getComObj()->userKey();
    sendAndClose(*req);
}

void MyAddressDetailVC::sendAndClose(ReqBase& req) {
    // The handler holds the editor weakly, so a pending request does not keep a closed editor
    // alive; once the editor is gone, a success does nothing.
    std::weak_ptr<MyAddressDetailVC> weak = self();
    // A failure was shown by the request layer; the editor stays with its input.
    req.get(
        [weak](nlohmann::json&) {
            auto editor = weak.lock();
            if (auto nav = editor ? editor->navigationController() : nullptr)
                nav->popViewControllerAnimated(true);
        },
        nullptr);
}

void MyAddressDetailVC::onBack(ui::Button& /*sender*/) {
    if (auto nav = navigationController())
        nav->popViewControllerAnimated(true);
}

int MyAddressDetailVC::numberOfSectionsInTableView(ui::TableView&) {
    return static_cast<int>(rows_.size());
}

int MyAddressDetailVC::numberOfRowsInSection(ui::TableView&, int section) {
    // Sections out of range give no rows, and cellForRowAtIndexPath relies on this to bound its
    // index.
    if (section < 0 || section >= static_cast<int>(rows_.size()))
        return 0;
    return static_cast<int>(rows_[section].size());
}

std::shared_ptr<ui::TableViewCell> MyAddressDetailVC::cellForRowAtIndexPath(
    ui::TableView& tableView, const ui::IndexPath& indexPath) {
    if (indexPath.row < 0 || indexPath.row >= numberOfRowsInSection(tableView, indexPath.section))
        return nullptr;
    return rows_[indexPath.section][indexPath.row];
}

double MyAddressDetailVC::heightForRowAtIndexPath(ui::TableView& tableView,
                                                  const ui::IndexPath& indexPath) {
    // Heights come from each prebuilt cell's frame: 50 for input rows and 64 for the delete row. A
    // row outside the table falls back to 50.
    auto cell = cellForRowAtIndexPath(tableView, indexPath);
    return cell ? cell->frame().height() : kEditorRowHeight;
}

double MyAddressDetailVC::heightForHeaderInSection(ui::TableView&, int /*section*/) {
    return 20;
}

void MyAddressDetailVC::didSelectRowAtIndexPath(ui::TableView& tableView,
                                                const ui::IndexPath& indexPath) {
    tableView.deselectRowAtIndexPath(indexPath, true);
    // Only when all three levels are present can the city and district rows open their own level;
    // with fewer, any area row starts again at the province picker. For example, with lv1 and lv2
    // chosen the size is 2, so tapping the district row opens area1.
    const bool allLevels = editingAreas.size() == 3;
    switch (indexPath.row) {
        case kEditorRowArea1:
            performSegueWithIdentifier("area1", shared_from_this());
            break;
        case kEditorRowArea2:
            performSegueWithIdentifier(allLevels ? "area2" : "area1", shared_from_this());
            break;
        case kEditorRowArea3:
            performSegueWithIdentifier(allLevels ? "area3" : "area1", shared_from_this());
            break;
        default:
            break;
    }
}
