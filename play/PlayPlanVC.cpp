/*
 * Runs the screen for buying performance tickets. viewDidLoad wires the collection to this object
 * and asks the server for the plan; the answer fills timeAry and priceAry and reloads, while a
 * failure or an empty list closes the screen. Taps choose a time and a price that is in stock. The
 * prices footer's buttons go through changeNum, which keeps number within 1 to kMaxCount and
 * within the price's stores, and writes the count and sum texts through showCount. onPay checks
 * time, price and stock before reqPrepayPlay places the order and follows the "pay" segue.
 */
#include "play/PlayPlanVC.h"

#include <fmt/format.h>

#include <cstdint>

#include "common/ComFunc.h"
#include "common/ComObj.h"
#include "order/OrderPayVC.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/ProgressOverlay.h"
#include "platform/ui/StoryboardSegue.h"
#include "play/PlayPlanCell.h"
#include "play/PlayPlanSummary.h"
#include "play/PlayPlanTitle.h"
#include "request/ReqCatalogue.h"

namespace {

// Header titles, overlay prompts and the pay button title, each named by where it is used below.
constexpr const char* kPlanChooseTime = "请选择时间";
constexpr const char* kPlanChoosePrice = "请选择票价";
constexpr const char* kPlanNoPrice = "请先选择票价";
constexpr const char* kPlanLowStock = "该票价当前余票不足";
constexpr const char* kPlanPayNoTime = "请选择演出时间";
constexpr const char* kPlanPayNoPrice = "请选择演出票价";
constexpr const char* kPlanNone = "没有排期信息";
constexpr const char* kPlanBuy = "立即购买";

const gfx::Color kPlanBlue = gfx::Color::rgb255(36, 188, 255);

// Looks up with find, so the record is never changed. When the record is not an object or lacks
// the key, it returns one shared static null, so lookups can be chained, as in
// planValue(planValue(answer, "data"), "times"), without checks in between.
const nlohmann::json& planValue(const nlohmann::json& record, const char* key) {
    static const nlohmann::json none;
    if (!record.is_object())
        return none;
    auto it = record.find(key);
    return it == record.end() ? none : *it;
}

void showPlanInfo(const std::string& text) {
    ui::ProgressOverlay::shared().showInfoWithStatus(text);
}

// Anything that is not an array counts as empty, so before the plan arrives (timeAry is null) both
// sections show no items.
int arraySize(const nlohmann::json& ary) {
    return ary.is_array() ? static_cast<int>(ary.size()) : 0;
}

}  // namespace

// The constructor is protected, so the object is made with new here and owned by a shared_ptr from
// the start, which self() relies on.
std::shared_ptr<PlayPlanVC> PlayPlanVC::create() {
    return std::shared_ptr<PlayPlanVC>(new PlayPlanVC());
}

// shared_from_this yields the base type, so it is cast down; this works only once a shared_ptr
// owns the screen, as create ensures.
std::shared_ptr<PlayPlanVC> PlayPlanVC::self() {
    return std::static_pointer_cast<PlayPlanVC>(shared_from_this());
}

void PlayPlanVC::loadView() {
    ui::ViewController::loadView();
    auto root = view();
    auto me = self();
    // Width and height are read once from the root's bounds here; later size changes are followed
    // through the autoresizing masks.
    const double width = root->bounds().width();
    const double height = root->bounds().height();
    root->setBackgroundColor(gfx::Color::white(0.97));

    navigationItem().setLeftBarButtonItem(ui::BarButtonItem::createBack(me, &PlayPlanVC::onBack));

    ui::CollectionViewFlowLayout layout;
    layout.minimumLineSpacing = 10;
    layout.minimumInteritemSpacing = 10;
    layout.sectionInset = {5, 15, 10, 15};
    // The collection stops 60 points short of the bottom to leave room for the pay button. For
    // example, with a height of 667 the collection is 607 tall and the button spans 615 to 659.
    auto collection = ui::CollectionView::create({0, 0, width, height - 60}, layout);
    // A flexible height keeps the bottom strip fixed as the root resizes, just as the button's
    // flexible top margin keeps it pinned to the bottom.
    collection->setAutoresizingMask(ui::AutoresizingFlexibleHeight);
    collection->setBackgroundColor(gfx::Color::whiteColor());
    // The cell, header and footer are registered under the reuse ids that the data source methods
    // below dequeue with.
    collection->registerPrototype(PlayPlanCell::kReuseId, [] { return PlayPlanCell::create(); });
    collection->registerSupplementaryPrototype(ui::CollectionView::elementKindSectionHeader,
                                               PlayPlanTitle::kReuseId,
                                               [] { return PlayPlanTitle::create(); });
    collection->registerSupplementaryPrototype(ui::CollectionView::elementKindSectionFooter,
                                               PlayPlanSummary::kReuseId,
                                               [] { return PlayPlanSummary::create(); });
    root->addSubview(collection);
    uiCollectionView = collection;

    auto pay = ui::Button::create({15, height - 52, width - 30, 44});
    pay->setTitle(kPlanBuy);
    pay->setTitleColor(gfx::Color::whiteColor());
    pay->setBackgroundColor(kPlanBlue);
    pay->layer().cornerRadius = 4;
    pay->addTarget(me, &PlayPlanVC::onPay, ui::ControlEvent::TouchUpInside);
    pay->setAutoresizingMask(ui::AutoresizingFlexibleTopMargin);
    root->addSubview(pay);
}

void PlayPlanVC::viewDidLoad() {
    ui::ViewController::viewDidLoad();
    // The count restarts at 1, matching countText_'s initial "1".
    number = 1;
    setTitle(textValue(planValue(getComObj()->curContent, "name")));
    if (auto collection = uiCollectionView.lock()) {
        auto me = self();
        // The data source and delegate are set only after loadView has built the collection; if
        // the collection is already gone this is skipped and nothing is shown.
        collection->setDataSource(std::static_pointer_cast<ui::CollectionViewDataSource>(me));
        collection->setDelegate(std::static_pointer_cast<ui::CollectionViewDelegate>(me));
    }
    reqPlayTicket();
}

void PlayPlanVC::viewWillAppear(bool animated) {
    ui::ViewController::viewWillAppear(animated);
    if (auto nav = navigationController())
        nav->setNavigationBarHidden(false, false);
}

void PlayPlanVC::reqPlayTicket() {
    auto req = ReqPlayTicket::create();
    // The plan is asked for by the current content's "id" from the shared object.
    req->p->m_id = textValue(planValue(getComObj()->curContent, "id"));
    std::weak_ptr<PlayPlanVC> weak = self();
    // The handlers hold the screen weakly, so an answer that arrives after the screen closed
    // changes nothing.
    req->get(
        [weak](nlohmann::json& answer) {
            auto screen = weak.lock();
            if (!screen)
                return;
            const auto& data = planValue(answer, "data");
            const auto& times = planValue(data, "times");
            const auto& prices = planValue(data, "prices");
            // If either list fails isValidAry, the screen shows the no-plan prompt and leaves
            // instead of offering an empty choice.
            if (!isValidAry(times) || !isValidAry(prices)) {
                showPlanInfo(kPlanNone);
                screen->popSelf();
                return;
            }
            screen->timeAry = times;
            screen->priceAry = prices;
            screen->reload();
        },
        [weak](nlohmann::json*) {
            if (auto screen = weak.lock())
                screen->popSelf();
        });
}

// Returns a pointer into priceAry, or null when no price is chosen or the stored row no longer
// fits the list; the pointer is only good until priceAry is replaced.
const nlohmann::json* PlayPlanVC::chosenPrice() const {
    if (!selectedPrice || *selectedPrice >= static_cast<std::size_t>(arraySize(priceAry)))
        return nullptr;
    return &priceAry[*selectedPrice];
}

// A step of 0, sent after a price is chosen, re-checks the current count against that price.
// Example: number 3, a price with stores 2: n is 3, above 2, so the low-stock prompt shows and the
// sum clears while "3" stays; then minus gives n 2, which fits, so number becomes 2 and the sum is
// twice the price.
void PlayPlanVC::changeNum(int step) {
    const nlohmann::json* price = chosenPrice();
    if (!price) {
        showPlanInfo(kPlanNoPrice);
        return;
    }
    const int n = number + step;
    // The range is checked before the stock, so pressing plus at 4 or minus at 1 is ignored
    // silently, with no prompt.
    if (n < 1 || n > kMaxCount)
        return;
    const std::int64_t stores = intValue(planValue(*price, "stores"));
    if (n > stores) {
        showPlanInfo(kPlanLowStock);
        // The count shown stays; its sum is cleared only while it cannot be paid at this price
        // (a price chosen with less stock than the count), until the count fits again.
        if (number > stores)
            showCount(countText_, "");
        return;
    }
    number = n;
    // The sum is the count times the price's value as read by centsValue, formatted by priceText.
    showCount(fmt::format("{}", n), priceText(n * centsValue(planValue(*price, "price"))));
}

// The texts are stored before the labels are set. The footer's labels may be gone, but the stored
// texts are applied again whenever a footer is handed out.
void PlayPlanVC::showCount(const std::string& count, const std::string& sum) {
    countText_ = count;
    sumText_ = sum;
    if (auto label = uiNumberLabel.lock())
        label->setText(countText_);
    if (auto label = uiSummaryLabel.lock())
        label->setText(sumText_);
}

void PlayPlanVC::onNumberMinus() {
    changeNum(-1);
}

void PlayPlanVC::onNumberPlus() {
    changeNum(1);
}

void PlayPlanVC::onPay(ui::Button& /*sender*/) {
    // checkAndTip gates each step with its own prompt. Time comes first, then price, then stock.
    if (!checkAndTip(selectedTime.has_value(), kPlanPayNoTime))
        return;
    const nlohmann::json* price = chosenPrice();
    if (!checkAndTip(price != nullptr, kPlanPayNoPrice))
        return;
    // Stock is checked again because changeNum can refuse a count and leave a larger number than
    // the chosen price's stores.
    if (number > intValue(planValue(*price, "stores"))) {
        showPlanInfo(kPlanLowStock);
        return;
    }
    reqPrepayPlay();
}

void PlayPlanVC::reqPrepayPlay() {
    const nlohmann::json* price = chosenPrice();
    // The selections are checked again here, including the time row against timeAry, because this
    // method is public and can be reached without onPay.
    if (!selectedTime || !price || *selectedTime >= static_cast<std::size_t>(arraySize(timeAry)))
        return;
    auto* com = getComObj();
    auto req = ReqPrepayPlay::create();
    req->p->m_id = textValue(planValue(com->curContent, "id"));
    req->p->m_time = textValue(planValue(timeAry[*selectedTime], "id"));
    req->p->m_price = textValue(planValue(*price, "id"));
    req->p->m_key = com->userKey();
    // The count the screen holds, whatever its label shows.
    req->p->m_count = fmt::format("{}", number);
    std::weak_ptr<PlayPlanVC> weak = self();
    req->get(
        [weak](nlohmann::json& answer) {
            auto screen = weak.lock();
            if (!screen)
                return;
            // The answer's "data" becomes the shared order info before the segue, so the pay
            // screen it leads to can find it.
            getComObj()->curOrderInfo = planValue(answer, "data");
            screen->performSegueWithIdentifier("pay", screen);
        },
        nullptr);
}

void PlayPlanVC::prepareForSegue(ui::StoryboardSegue& segue, const ui::Sender& /*sender*/) {
    // Only the "pay" segue is handled; a destination that is not an OrderPayVC passes through
    // unchanged.
    if (segue.identifier() != "pay")
        return;
    // Leaving the confirmation keeps a performance order.
    if (auto pay = std::dynamic_pointer_cast<OrderPayVC>(segue.destinationViewController()))
        pay->cancelOrderOnExit = false;
}

void PlayPlanVC::onBack(ui::Button& /*sender*/) {
    popSelf();
}

// Without a navigation controller nothing happens.
void PlayPlanVC::popSelf() {
    if (auto nav = navigationController())
        nav->popViewControllerAnimated(true);
}

void PlayPlanVC::reload() {
    if (auto collection = uiCollectionView.lock())
        collection->reloadData();
}

// Collection

int PlayPlanVC::numberOfItemsInSection(ui::CollectionView& /*collectionView*/, int section) {
    // Section 0 holds the times; every other section holds the prices.
    return section == 0 ? arraySize(timeAry) : arraySize(priceAry);
}

std::shared_ptr<ui::CollectionViewCell> PlayPlanVC::cellForItemAtIndexPath(
    ui::CollectionView& collectionView, const ui::IndexPath& indexPath) {
    auto view =
        collectionView.dequeueReusableCellWithReuseIdentifier(PlayPlanCell::kReuseId, indexPath);
    auto cell = std::dynamic_pointer_cast<PlayPlanCell>(view);
    // A dequeued view that is not a PlayPlanCell is returned unfilled.
    if (!cell)
        return view;
    const auto row = static_cast<std::size_t>(indexPath.row);
    // An unset selection compares unequal to every row, so nothing is marked before a choice; rows
    // past the list's end are left as dequeued.
    if (indexPath.section == 0 && row < static_cast<std::size_t>(arraySize(timeAry)))
        cell->assignTimeData(timeAry[row], selectedTime == row);
    else if (indexPath.section == 1 && row < static_cast<std::size_t>(arraySize(priceAry)))
        cell->assignPriceData(priceAry[row], selectedPrice == row);
    return cell;
}

std::shared_ptr<ui::CollectionViewReusableView> PlayPlanVC::viewForSupplementaryElementOfKind(
    ui::CollectionView& collectionView, const std::string& kind, const ui::IndexPath& indexPath) {
    // Every section gets a header, titled by its section; any kind other than a header gets the
    // summary footer.
    if (kind == ui::CollectionView::elementKindSectionHeader) {
        auto view = collectionView.dequeueReusableSupplementaryViewOfKind(
            kind, PlayPlanTitle::kReuseId, indexPath);
        if (auto header = std::dynamic_pointer_cast<PlayPlanTitle>(view)) {
            if (auto label = header->uiTitle.lock())
                label->setText(indexPath.section == 0 ? kPlanChooseTime : kPlanChoosePrice);
        }
        return view;
    }
    auto view = collectionView.dequeueReusableSupplementaryViewOfKind(
        kind, PlayPlanSummary::kReuseId, indexPath);
    auto footer = std::dynamic_pointer_cast<PlayPlanSummary>(view);
    if (!footer)
        return view;
    // The times section's footer is hidden, and it is also given zero height below.
    footer->setHidden(indexPath.section == 0);
    if (indexPath.section == 1) {
        // The labels are recorded anew each time this footer is handed out, so showCount always
        // writes to the latest one.
        uiNumberLabel = footer->uiNumber;
        uiSummaryLabel = footer->uiSummary;
        auto me = self();
        if (auto minus = footer->uiMinusBtn.lock())
            minus->addTarget(me, &PlayPlanVC::onNumberMinus, ui::ControlEvent::TouchUpInside);
        if (auto plus = footer->uiPlusBtn.lock())
            plus->addTarget(me, &PlayPlanVC::onNumberPlus, ui::ControlEvent::TouchUpInside);
        // Stored texts go onto the newly handed out footer, so a reload keeps the count and sum.
        showCount(countText_, sumText_);
    }
    return footer;
}

void PlayPlanVC::didSelectItemAtIndexPath(ui::CollectionView& /*collectionView*/,
                                          const ui::IndexPath& indexPath) {
    const auto row = static_cast<std::size_t>(indexPath.row);
    if (indexPath.section == 0) {
        if (row >= static_cast<std::size_t>(arraySize(timeAry)))
            return;
        // Any time in range can be chosen; it replaces the earlier choice.
        selectedTime = row;
    } else {
        if (row >= static_cast<std::size_t>(arraySize(priceAry)))
            return;
        // A price with fewer than 1 in stores cannot be chosen; the tap still reloads but changes
        // nothing.
        if (intValue(planValue(priceAry[row], "stores")) >= 1) {
            selectedPrice = row;
            changeNum(0);
        }
    }
    reload();
}

// Times go two to a row and prices three. For example, at a width of 375 the inner width is 345,
// so a time is (345 − 10) / 2 = 167.5 wide and 56 tall, and a price is (345 − 20) / 3 ≈ 108.3 wide
// and 40 tall.
gfx::Size PlayPlanVC::sizeForItemAtIndexPath(ui::CollectionView& collectionView,
                                             const ui::CollectionViewFlowLayout& layout,
                                             const ui::IndexPath& indexPath) {
    const double inner =
        collectionView.bounds().width() - layout.sectionInset.left - layout.sectionInset.right;
    if (indexPath.section == 0)
        return {(inner - layout.minimumInteritemSpacing) / 2, 56};
    return {(inner - 2 * layout.minimumInteritemSpacing) / 3, 40};
}

gfx::Size PlayPlanVC::referenceSizeForHeaderInSection(ui::CollectionView& collectionView,
                                                      const ui::CollectionViewFlowLayout&,
                                                      int /*section*/) {
    return {collectionView.bounds().width(), 40};
}

// Only the prices section gets room for its footer, 80 tall; section 0's footer has no height.
gfx::Size PlayPlanVC::referenceSizeForFooterInSection(ui::CollectionView& collectionView,
                                                      const ui::CollectionViewFlowLayout&,
                                                      int section) {
    return {collectionView.bounds().width(), section == 0 ? 0.0 : 80.0};
}
