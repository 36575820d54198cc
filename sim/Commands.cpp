/*
 * Turns each typed command into a simulated user or device action on the running application. Most
 * handlers take a fresh outline of the screen and resolve a target from it by #number or by text.
 * They then check that touches are not blocked and act through UserInput or a view's simulate
 * call, reporting problems with sim.fail and remarks with sim.note. The peer commands answer
 * pending WeChat, QQ or Alipay requests. commandTable maps names and aliases to handlers with a
 * usage line and a help line; findCommand and helpText read that table.
 */
#include "sim/Commands.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <optional>

#include "platform/graphics/Image.h"
#include "platform/services/alipay/PaymentService.h"
#include "platform/services/location/LocationService.h"
#include "platform/services/map/MapView.h"
#include "platform/services/qq/Api.h"
#include "platform/services/wechat/Api.h"
#include "platform/ui/AlertView.h"
#include "platform/ui/Application.h"
#include "platform/ui/BarButtonItem.h"
#include "platform/ui/Button.h"
#include "platform/ui/Carousel.h"
#include "platform/ui/CollectionView.h"
#include "platform/ui/ImagePickerController.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/PagingCarousel.h"
#include "platform/ui/PlaceGrid.h"
#include "platform/ui/RefreshControl.h"
#include "platform/ui/TableView.h"
#include "platform/ui/TextField.h"
#include "platform/ui/TextView.h"
#include "platform/ui/UserInput.h"
#include "platform/ui/WebView.h"
#include "platform/ui/Window.h"
#include "sim/Simulator.h"

namespace sim {

namespace {

using Kind = ScreenOutline::Kind;

// The whole text must be consumed and the value must be finite. So "3x", "inf" and "" all give
// nothing; the empty case comes from stod throwing.
std::optional<double> parseNumber(const std::string& text) {
    try {
        std::size_t used = 0;
        double value = std::stod(text, &used);
        if (used != text.size() || !std::isfinite(value))
            return std::nullopt;
        return value;
    } catch (const std::exception&) {
        return std::nullopt;
    }
}

// Accepts only whole, non-negative numbers up to one million. "2.5" and "-1" are refused, while
// "3.0" gives 3.
std::optional<int> parseIndex(const std::string& text) {
    auto value = parseNumber(text);
    if (!value || *value < 0 || *value != std::floor(*value) || *value > 1e6)
        return std::nullopt;
    return static_cast<int>(*value);
}

// Prints the usage from the table when the command is known, otherwise just the name, and returns
// whatever sim.fail returns.
bool usage(Simulator& sim, const CommandLine& command) {
    auto* spec = findCommand(command.name);
    return sim.fail("usage: " + (spec ? spec->usage : command.name));
}

// Returns true after reporting why. The message depends on whether an alert is the cause or the
// progress overlay is.
bool blocked(Simulator& sim) {
    if (!ui::UserInput::touchesBlocked())
        return false;
    sim.fail(ui::AlertView::shownAlerts().empty()
                 ? "touches are blocked while the overlay shows its status; wait"
                 : "an alert is showing; tap one of its buttons");
    return true;
}

// "#n" names: a number of the outline; an item's text otherwise.
const ScreenOutline::Item* resolve(Simulator& sim, const ScreenOutline& outline,
                                   const std::string& target) {
    // The item points into outline, so every caller keeps its outline alive for as long as it uses
    // the item. On failure the outline's own error text is reported and null is returned.
    std::string error;
    auto* item = outline.find(target, error);
    if (!item)
        sim.fail(error);
    return item;
}

bool tapRow(Simulator& sim, const ScreenOutline::Item& row) {
    if (blocked(sim))
        return false;
    bool selected = false;
    // Only table and collection lists can be selected this way. Any other list kind falls through
    // to the failure.
    if (auto table = std::dynamic_pointer_cast<ui::TableView>(row.list))
        selected = table->simulateTapOnRow(*row.row);
    else if (auto collection = std::dynamic_pointer_cast<ui::CollectionView>(row.list))
        selected = collection->simulateTapOnItem(*row.row);
    return selected || sim.fail("the row cannot be selected");
}

// A tap on the map away from its markers.
bool tapMap(Simulator& sim, const ScreenOutline::Item& item) {
    if (blocked(sim))
        return false;
    auto map = std::static_pointer_cast<services::map::MapView>(item.view);
    gfx::Rect b = map->bounds();
    // Tries nine spots in a fixed order: the centre first, then the quarter points, column by
    // column. The first spot that lies in no marker's frame gets the tap. Null annotations are
    // skipped.
    for (double fx : {0.5, 0.25, 0.75}) {
        for (double fy : {0.5, 0.25, 0.75}) {
            gfx::Point spot{b.minX() + b.width() * fx, b.minY() + b.height() * fy};
            bool onMarker = false;
            for (auto& annotation : map->annotations()) {
                auto marker = annotation ? map->markerFor(*annotation) : nullptr;
                onMarker = onMarker || (marker && marker->frame().contains(spot));
            }
            if (!onMarker) {
                map->tapAt(spot);
                return true;
            }
        }
    }
    return sim.fail("markers cover the map");
}

bool tap(Simulator& sim, const CommandLine& command) {
    if (command.args.empty())
        return usage(sim, command);
    auto outline = sim.outline();
    auto* item = resolve(sim, outline, command.rest());
    if (!item)
        return false;
    switch (item->kind) {
        case Kind::AlertButton:
            // The tap is aimed at the button of that alert by its index in the outline item.
            return item->alert->tapButton(item->alertButton) || sim.fail("the alert is gone");
        case Kind::Row:
            return tapRow(sim, *item);
        case Kind::Map:
            return tapMap(sim, *item);
        case Kind::Seats:
            return sim.fail("name the seat: seat ROW NUMBER");
        case Kind::List:
        case Kind::Sideways:
        case Kind::Web:
        case Kind::Overlay:
        case Kind::Alert:
            return sim.fail("that cannot be tapped; name a row, a button or a text");
        case Kind::Carousel:
        case Kind::Text: {
            // A finger on a text, or in a carousel's middle, lands on whatever takes touches
            // there; on a web page, on the words named (a link's own, in a paragraph).
            if (blocked(sim))
                return false;
            auto win = sim.window();
            // If the outline gave no area, the whole bounds of the view are used.
            gfx::Rect area = item->area.value_or(item->view->bounds());
            // On a web page, the words typed are searched for first, then the item's own text, and
            // finally the whole area. This is how a link inside a paragraph gets hit rather than
            // the paragraph's centre.
            if (auto web = std::dynamic_pointer_cast<ui::WebView>(item->view); web && item->area)
                area = web->rectOfText(command.rest(), *item->area)
                           .value_or(web->rectOfText(item->text, *item->area).value_or(area));
            // Converting to no view gives window coordinates, which is what tapAt takes.
            gfx::Point centre = item->view->convertRect(area, nullptr).center();
            return (win && ui::UserInput::tapAt(win, centre)) ||
                   sim.fail(item->text.empty() ? "nothing there takes a tap"
                                               : "nothing takes a tap on \"" + item->text + "\"");
        }
        default:
            if (blocked(sim))
                return false;
            return ui::UserInput::tap(item->view) ||
                   sim.fail("the tap did not reach it (covered, disabled or not interactive)");
    }
}

bool type(Simulator& sim, const CommandLine& command) {
    if (command.args.empty())
        return usage(sim, command);
    std::shared_ptr<ui::View> target;
    std::string text;
    // With a single argument, the text goes to the field being edited. With two or more, the first
    // word always names the field, so text with spaces meant for the focused field must be quoted.
    if (command.args.size() == 1) {
        target = ui::View::firstResponder();
        text = command.args[0];
        if (!target)
            return sim.fail("no field is being edited; name one: type FIELD TEXT");
    } else {
        auto outline = sim.outline();
        auto* item = resolve(sim, outline, command.args[0]);
        if (!item)
            return false;
        if (item->kind != Kind::Field && item->kind != Kind::TextArea)
            return sim.fail("\"" + command.args[0] + "\" is not a text field");
        target = item->view;
        text = command.rest(1);
    }
    // Blocking is checked after the target is found, so a wrong name is reported before the
    // overlay or alert.
    if (blocked(sim))
        return false;
    bool taken = false;
    if (auto field = std::dynamic_pointer_cast<ui::TextField>(target))
        taken = ui::UserInput::typeText(field, text);
    else if (auto area = std::dynamic_pointer_cast<ui::TextView>(target))
        taken = ui::UserInput::typeText(area, text);
    else
        return sim.fail("the focused view does not take text");
    // A field that refuses some characters, for instance because of a length limit, only causes a
    // note. The command still succeeds.
    if (!taken)
        sim.note("the field did not take every character");
    return true;
}

bool erase(Simulator& sim, const CommandLine& command) {
    int count = 1;
    std::shared_ptr<ui::View> target = ui::View::firstResponder();
    std::size_t next = 0;
    // A first argument that reads as a number is the count; anything else names the field. So
    // "delete 3" removes three characters from the focused field, and "delete #4 2" removes two
    // from item #4.
    if (!command.args.empty() && !parseIndex(command.args[0])) {
        auto outline = sim.outline();
        auto* item = resolve(sim, outline, command.args[0]);
        if (!item)
            return false;
        target = item->view;
        next = 1;
    }
    if (next < command.args.size()) {
        auto n = parseIndex(command.args[next]);
        // A count of 0 is refused, because deleting nothing is treated as a usage error.
        if (!n || *n < 1)
            return usage(sim, command);
        count = *n;
    }
    if (blocked(sim))
        return false;
    if (auto field = std::dynamic_pointer_cast<ui::TextField>(target)) {
        // A field that is not being edited is tapped first, so the deletion lands where editing
        // starts.
        if (!field->isEditing())
            ui::UserInput::tap(field);
        ui::UserInput::deleteBackward(field, count);
        return true;
    }
    if (auto area = std::dynamic_pointer_cast<ui::TextView>(target)) {
        if (!area->isFirstResponder())
            ui::UserInput::tap(area);
        ui::UserInput::deleteBackward(area, count);
        return true;
    }
    return sim.fail("no text field to delete from");
}

// "[#list] ROW" or "[#list] SECTION.ROW".
bool select(Simulator& sim, const CommandLine& command) {
    // Without a list name, the first list of the outline is used. For example, "select 1.2" taps
    // section 1, row 2, and "select 3" taps section 0, row 3.
    if (command.args.empty() || command.args.size() > 2)
        return usage(sim, command);
    auto outline = sim.outline();
    const ScreenOutline::Item* list = nullptr;
    if (command.args.size() == 2) {
        list = resolve(sim, outline, command.args[0]);
        if (!list)
            return false;
        if (list->kind != Kind::List)
            return sim.fail("\"" + command.args[0] + "\" is not a list");
    } else {
        list = outline.first({Kind::List});
        if (!list)
            return sim.fail("there is no list on this screen");
    }
    const std::string& spot = command.args.back();
    int section = 0;
    std::optional<int> row;
    if (auto dot = spot.find('.'); dot != std::string::npos) {
        auto s = parseIndex(spot.substr(0, dot));
        row = parseIndex(spot.substr(dot + 1));
        // Both halves of SECTION.ROW must be valid indexes; a missing or bad row is caught by the
        // check below.
        if (!s)
            return usage(sim, command);
        section = *s;
    } else {
        row = parseIndex(spot);
    }
    if (!row)
        return usage(sim, command);
    auto path = ui::IndexPath::forRow(*row, section);
    if (blocked(sim))
        return false;
    bool selected = false;
    if (auto table = std::dynamic_pointer_cast<ui::TableView>(list->view))
        selected = table->simulateTapOnRow(path);
    else if (auto collection = std::dynamic_pointer_cast<ui::CollectionView>(list->view))
        selected = collection->simulateTapOnItem(path);
    return selected || sim.fail("the list has no row " + spot);
}

// count is the number of arguments the command itself needs. One more than that means the first
// argument names the target; otherwise the first list is used, then the first web page.
std::shared_ptr<ui::ScrollView> scrollTarget(Simulator& sim, const std::vector<std::string>& args,
                                             std::size_t count) {
    auto outline = sim.outline();
    const ScreenOutline::Item* item = nullptr;
    if (args.size() > count) {
        item = resolve(sim, outline, args[0]);
        if (!item)
            return nullptr;
    } else {
        item = outline.first({Kind::List});
        if (!item)
            item = outline.first({Kind::Web});
        if (!item) {
            sim.fail("there is nothing to scroll on this screen");
            return nullptr;
        }
    }
    // A web page scrolls by its own scroll view (a line of the page names the page).
    auto scroll = std::dynamic_pointer_cast<ui::ScrollView>(item->view);
    if (auto web = std::dynamic_pointer_cast<ui::WebView>(item->view))
        scroll = web->scrollView();
    if (!scroll)
        sim.fail("that does not scroll");
    return scroll;
}

bool scroll(Simulator& sim, const CommandLine& command) {
    if (command.args.empty() || command.args.size() > 2)
        return usage(sim, command);
    auto view = scrollTarget(sim, command.args, 1);
    if (!view)
        return false;
    const std::string& amount = command.args.back();
    // A screenful is 80% of the view's height. For example, a 600-point list scrolls 480 points
    // per down or up, and a bare number scrolls by that many points.
    double page = view->frame().size.height * 0.8;
    std::optional<double> dy = amount == "down" ? std::optional<double>(page)
                               : amount == "up" ? std::optional<double>(-page)
                                                : parseNumber(amount);
    if (!dy)
        return usage(sim, command);
    if (blocked(sim))
        return false;
    // A drag that lets go inside the content's range.
    gfx::Point offset = view->contentOffset();
    // The upper limit is raised to the lower one when the content is shorter than the view. For
    // example, offset 0, minimum 0, maximum 300 and down 480 gives 300.
    double y = std::clamp(offset.y + *dy, view->minimumContentOffset().y,
                          std::max(view->minimumContentOffset().y, view->maximumContentOffset().y));
    view->simulateDrag({offset.x, y});
    return true;
}

bool pull(Simulator& sim, const CommandLine& command) {
    if (command.args.size() > 1)
        return usage(sim, command);
    auto view = scrollTarget(sim, command.args, 0);
    if (!view)
        return false;
    if (blocked(sim))
        return false;
    // Tables use their own pull-to-refresh. Any other scroll view is dragged 20 points beyond the
    // refresh trigger distance above its top.
    if (auto table = std::dynamic_pointer_cast<ui::TableView>(view)) {
        table->simulatePullToRefresh();
    } else {
        gfx::Point offset = view->contentOffset();
        view->simulateDrag(
            {offset.x, view->minimumContentOffset().y - ui::RefreshControl::kTriggerDistance - 20});
    }
    return true;
}

bool isDirection(const std::string& word) {
    return word == "left" || word == "right";
}

// "swipe [TARGET] left|right [N]": a finger moving left brings in what lies to the right.
bool swipe(Simulator& sim, const CommandLine& command) {
    // at is where the direction word sits. "swipe left 2" gives 0, and "swipe #5 right" gives 1.
    // Counts above 1000 are refused.
    const auto& a = command.args;
    std::size_t at = !a.empty() && isDirection(a[0]) ? 0 : 1;
    if (a.size() <= at || !isDirection(a[at]) || a.size() > at + 2)
        return usage(sim, command);
    int times = 1;
    if (a.size() == at + 2) {
        auto n = parseIndex(a[at + 1]);
        if (!n || *n < 1 || *n > 1000)
            return usage(sim, command);
        times = *n;
    }
    auto outline = sim.outline();
    const ScreenOutline::Item* item =
        at == 1 ? resolve(sim, outline, a[0]) : outline.first({Kind::Carousel, Kind::Sideways});
    if (!item)
        return at == 1 ? false : sim.fail("there is nothing to swipe on this screen");
    if (blocked(sim))
        return false;
    // Left means forward, so the content moves toward what lies to the right.
    bool forward = a[at] == "left";
    if (auto paging = std::dynamic_pointer_cast<ui::PagingCarousel>(item->view)) {
        for (int i = 0; i < times; ++i) {
            // A paging carousel is given its page duration between swipes, so each swipe starts
            // after the previous page has settled.
            if (i > 0)
                sim.wait(ui::PagingCarousel::kPageDuration);
            paging->simulateSwipe(forward);
        }
        return true;
    }
    // A looping carousel takes all the swipes at once, as a signed count.
    if (auto looping = std::dynamic_pointer_cast<ui::Carousel>(item->view)) {
        looping->simulateSwipe(forward ? times : -times);
        return true;
    }
    auto strip = std::dynamic_pointer_cast<ui::ScrollView>(item->view);
    if (!strip || item->kind == Kind::List)
        return sim.fail("that does not move sideways; name a carousel or a sideways strip");
    gfx::Point offset = strip->contentOffset();
    // For example, a 300-point strip swiped left twice moves 480 points right, clamped to the
    // content's range like scroll.
    double dx = strip->bounds().width() * 0.8 * times * (forward ? 1 : -1);
    double low = strip->minimumContentOffset().x;
    double x = std::clamp(offset.x + dx, low, std::max(low, strip->maximumContentOffset().x));
    strip->simulateDrag({x, offset.y});
    return true;
}

// The way back a user sees: the navigation bar's back control, else a button of the screen
// that reads "返回".
std::shared_ptr<ui::Button> shownBackControl(Simulator& sim,
                                             const std::shared_ptr<ui::NavigationController>& nav) {
    // The bar's back control counts only when both the controller and the bar itself show the bar.
    // A hidden bar falls through to the screen's own buttons.
    if (nav && !nav->isNavigationBarHidden() && !nav->navigationBar()->isEffectivelyHidden()) {
        if (auto control = nav->navigationBar()->visibleBackControl())
            return control;
    }
    auto outline = sim.outline();
    for (auto& item : outline.items()) {
        // The first button of the outline whose text equals kBackTitle exactly is chosen.
        if (item.kind == Kind::Button && item.text == ui::BarButtonItem::kBackTitle)
            return std::static_pointer_cast<ui::Button>(item.view);
    }
    return nullptr;
}

// Goes back as a user does: through the screen's own way back, so that what the screen does on
// leaving (cancelling a reservation) happens; only a screen with none is swiped away from its
// edge.
bool back(Simulator& sim, const CommandLine&) {
    // The target screen is found before the blocked check, but nothing is tapped or popped while
    // touches are blocked.
    auto win = sim.window();
    auto vc = win ? win->visibleViewController() : nullptr;
    auto nav = vc ? vc->navigationController() : nullptr;
    if (blocked(sim))
        return false;
    if (auto control = shownBackControl(sim, nav)) {
        bool inBar = nav && control->isDescendantOfView(*nav->navigationBar());
        if (!ui::UserInput::tap(control))
            return sim.fail("the back button did not take the tap");
        sim.note(inBar ? "back: tapped the navigation bar's back button"
                       : "back: tapped the screen's \"返回\" button");
        return true;
    }
    // An edge swipe needs a screen underneath, so a root screen with no back control fails here.
    if (!nav || nav->viewControllers().size() < 2)
        return sim.fail("there is no screen to go back to");
    nav->popViewControllerAnimated(true);
    sim.note("back: the screen has no back button; swiped it away from the left edge");
    return true;
}

bool tab(Simulator& sim, const CommandLine& command) {
    if (command.args.empty())
        return usage(sim, command);
    auto outline = sim.outline();
    std::vector<const ScreenOutline::Item*> tabs;
    for (auto& item : outline.items()) {
        if (item.kind == Kind::Tab)
            tabs.push_back(&item);
    }
    if (tabs.empty())
        return sim.fail("there is no tab bar on this screen");
    const ScreenOutline::Item* chosen = nullptr;
    std::string name = command.rest();
    // A title that reads as a number is always taken as a position. Numbers count from 1 in
    // outline order.
    if (auto n = parseIndex(name)) {
        if (*n < 1 || *n > static_cast<int>(tabs.size()))
            return sim.fail("tabs are numbered 1 to " + std::to_string(tabs.size()));
        chosen = tabs[*n - 1];
    } else {
        for (auto* t : tabs) {
            // When titles repeat, the last tab with that title wins.
            if (t->text == name)
                chosen = t;
        }
        if (!chosen)
            return sim.fail("there is no tab \"" + name + "\"");
    }
    if (blocked(sim))
        return false;
    return ui::UserInput::tap(chosen->view) || sim.fail("the tab did not take the tap");
}

bool wait(Simulator& sim, const CommandLine& command) {
    auto seconds = command.args.size() == 1 ? parseNumber(command.args[0]) : std::nullopt;
    // Waits between 0 seconds and one day are allowed, fractions included.
    if (!seconds || *seconds < 0 || *seconds > 86400)
        return usage(sim, command);
    sim.wait(*seconds);
    return true;
}

bool open(Simulator& sim, const CommandLine& command) {
    if (command.args.size() != 1)
        return usage(sim, command);
    // The application's YES or NO is only reported. The command succeeds either way.
    bool taken = ui::Application::shared().openIncomingURL(command.args[0]);
    sim.note(std::string("the application answered ") + (taken ? "YES" : "NO"));
    return true;
}

// Each peer call returns false when nothing of that kind is waiting, which becomes the failure
// message.
bool answered(Simulator& sim, bool ok, const std::string& what) {
    return ok || sim.fail(what + " is waiting for an answer");
}

bool wechat(Simulator& sim, const CommandLine& command) {
    auto& peer = services::wechat::Api::peer();
    auto& a = command.args;
    // Argument counts must match exactly; for example, "wechat pay" alone falls through to the
    // usage line.
    if (a.size() == 2 && a[0] == "approve")
        return answered(sim, peer.approveAuthorization(a[1]), "no WeChat authorisation");
    if (a.size() == 1 && a[0] == "refuse")
        return answered(sim, peer.refuseAuthorization(), "no WeChat authorisation");
    if (a.size() == 1 && a[0] == "cancel")
        return answered(sim, peer.cancelAuthorization(), "no WeChat authorisation");
    if (a.size() == 2 && a[0] == "pay") {
        if (a[1] == "complete")
            return answered(sim, peer.completePayment(), "no WeChat payment");
        if (a[1] == "fail")
            return answered(sim, peer.failPayment(), "no WeChat payment");
        if (a[1] == "cancel")
            return answered(sim, peer.cancelPayment(), "no WeChat payment");
    }
    if (a.size() == 2 && a[0] == "share") {
        if (a[1] == "ok")
            return answered(sim, peer.succeedShare(), "no WeChat share");
        if (a[1] == "fail")
            return answered(sim, peer.failShare(), "no WeChat share");
    }
    return usage(sim, command);
}

bool qq(Simulator& sim, const CommandLine& command) {
    auto& peer = services::qq::Api::peer();
    auto& a = command.args;
    if (a.size() == 2 && a[0] == "approve")
        return answered(sim, peer.approveAuthorization(a[1]), "no QQ authorisation");
    if (a.size() == 1 && a[0] == "refuse")
        return answered(sim, peer.refuseAuthorization(), "no QQ authorisation");
    if (a.size() == 1 && a[0] == "cancel")
        return answered(sim, peer.cancelAuthorization(), "no QQ authorisation");
    // These two answers need no pending request. They change whether the application finds QQ on
    // the device.
    if (a.size() == 1 && (a[0] == "absent" || a[0] == "installed")) {
        peer.setInstalled(a[0] == "installed");
        sim.note(a[0] == "installed" ? "QQ is installed" : "QQ is not installed");
        return true;
    }
    if (a.size() == 2 && a[0] == "share") {
        if (a[1] == "ok")
            return answered(sim, peer.succeedShare(), "no QQ share");
        if (a[1] == "fail")
            return answered(sim, peer.failShare(), "no QQ share");
    }
    return usage(sim, command);
}

bool alipay(Simulator& sim, const CommandLine& command) {
    // Alipay answers only payments; there is no authorisation and no sharing for it here.
    auto& peer = services::alipay::PaymentService::defaultService().peer();
    auto& a = command.args;
    if (a.size() == 1 && a[0] == "complete")
        return answered(sim, peer.completePayment(), "no Alipay payment");
    if (a.size() == 1 && a[0] == "fail")
        return answered(sim, peer.failPayment(), "no Alipay payment");
    if (a.size() == 1 && a[0] == "cancel")
        return answered(sim, peer.cancelPayment(), "no Alipay payment");
    return usage(sim, command);
}

// A picture the user "took" when no file is named: a soft gradient.
std::shared_ptr<gfx::Image> samplePicture() {
    // Red runs from 80 to 229 across the picture and green from 120 to 219 down it, using integer
    // division. At x = 320, red is 80 + 150*320/640 = 155. Each pixel packs a full alpha byte,
    // then red, green and blue.
    const int w = 640, h = 480;
    auto image = gfx::Image::create(w, h);
    for (int y = 0; y < h; ++y) {
        for (int x = 0; x < w; ++x) {
            auto r = static_cast<std::uint32_t>(80 + 150 * x / w);
            auto g = static_cast<std::uint32_t>(120 + 100 * y / h);
            std::uint32_t b = 200;
            image->data()[y * w + x] = 0xFF000000u | (r << 16) | (g << 8) | b;
        }
    }
    image->setName("sample-picture");
    return image;
}

// The code a phone would receive by SMS, typed into a field when one is named.
bool sms(Simulator& sim, const CommandLine& command) {
    // The code comes from the simulator's inbox function. A missing function, or no code for that
    // number, fails the same way.
    if (command.args.empty())
        return usage(sim, command);
    const std::string& mobile = command.args[0];
    auto code = sim.smsInbox() ? sim.smsInbox()(mobile) : std::nullopt;
    if (!code)
        return sim.fail("no SMS was sent to " + mobile);
    sim.note("SMS to " + mobile + ": 验证码 " + *code);
    if (command.args.size() == 1)
        return true;
    auto outline = sim.outline();
    auto* item = resolve(sim, outline, command.rest(1));
    if (!item)
        return false;
    auto field = std::dynamic_pointer_cast<ui::TextField>(item->view);
    if (!field)
        return sim.fail("\"" + command.rest(1) + "\" is not a text field");
    if (blocked(sim))
        return false;
    // The field is emptied first, so the code replaces any earlier text instead of being added to
    // it.
    field->setText("");
    if (!ui::UserInput::typeText(field, *code))
        sim.note("the field did not take every character");
    return true;
}

bool pick(Simulator& sim, const CommandLine& command) {
    if (command.args.size() > 1)
        return usage(sim, command);
    auto win = sim.window();
    // The picker must be the visible view controller. A picker that is covered by another screen
    // is not found.
    auto picker = std::dynamic_pointer_cast<ui::ImagePickerController>(
        win ? win->visibleViewController() : nullptr);
    if (!picker)
        return sim.fail("no image picker is showing");
    // The word cancel always cancels, so it cannot be used as a file name. Any other argument is
    // read as a picture file.
    if (!command.args.empty() && command.args[0] == "cancel") {
        picker->simulateCancel();
        return true;
    }
    auto image = command.args.empty() ? samplePicture() : gfx::Image::fromFile(command.args[0]);
    if (!image)
        return sim.fail("not a PNG or JPEG picture: " + command.args[0]);
    picker->simulatePick(image);
    return true;
}

bool position(Simulator& sim, const CommandLine& command) {
    auto& service = services::location::LocationService::shared();
    auto& a = command.args;
    // none removes the position altogether.
    if (a.size() == 1 && a[0] == "none") {
        service.setPosition(std::nullopt);
        return true;
    }
    if (a.size() < 2 || a.size() > 3)
        return usage(sim, command);
    auto lat = parseNumber(a[0]);
    auto lon = parseNumber(a[1]);
    // The accuracy defaults to 10. The latitude must be within 90 and the longitude within 180 in
    // absolute value, and the accuracy must not be negative.
    auto accuracy = a.size() == 3 ? parseNumber(a[2]) : std::optional<double>(10.0);
    if (!lat || !lon || !accuracy || std::abs(*lat) > 90 || std::abs(*lon) > 180 || *accuracy < 0)
        return usage(sim, command);
    services::location::Location where;
    where.coordinate = {*lat, *lon};
    where.horizontalAccuracy = *accuracy;
    service.setPosition(where);
    return true;
}

// The user's answer to the location permission: given at the prompt when it has not shown yet,
// else changed in the device's settings.
bool location(Simulator& sim, const CommandLine& command) {
    using services::location::AuthorizationStatus;
    const auto& a = command.args;
    if (a.size() != 1 || (a[0] != "allow" && a[0] != "refuse"))
        return usage(sim, command);
    auto status =
        a[0] == "allow" ? AuthorizationStatus::AuthorizedAlways : AuthorizationStatus::Denied;
    auto& service = services::location::LocationService::shared();
    // The prompt's answer is always stored. An undecided status is left for the prompt to apply; a
    // decided one is changed at once.
    service.setPromptAnswer(status);
    if (service.authorizationStatus() == AuthorizationStatus::NotDetermined)
        sim.note("the permission prompt will be answered so when it shows");
    else
        service.changeAuthorizationStatus(status);
    sim.note(a[0] == "allow" ? "the location is allowed to this application"
                             : "the location is refused to this application");
    return true;
}

bool camera(Simulator& sim, const CommandLine& command) {
    const auto& a = command.args;
    if (a.size() != 1 || (a[0] != "on" && a[0] != "off"))
        return usage(sim, command);
    // This changes availability for the camera source only; other sources are left alone.
    ui::ImagePickerController::setSourceTypeAvailable(ui::ImagePickerController::SourceType::Camera,
                                                      a[0] == "on");
    sim.note(a[0] == "on" ? "the camera is available" : "there is no camera");
    return true;
}

// A finger on the seat the user is told as ROW排NUMBER号.
bool seat(Simulator& sim, const CommandLine& command) {
    // The last two arguments are the row and the number; a third argument before them names the
    // map. For row 3, number 5, the seat reads 3排5号.
    const auto& a = command.args;
    if (a.size() != 2 && a.size() != 3)
        return usage(sim, command);
    auto row = parseIndex(a[a.size() - 2]);
    auto number = parseIndex(a[a.size() - 1]);
    if (!row || !number)
        return usage(sim, command);
    auto outline = sim.outline();
    auto* item = a.size() == 3 ? resolve(sim, outline, a[0]) : outline.first({Kind::Seats});
    if (!item)
        return a.size() == 3 || sim.fail("no seat map on the screen");
    auto grid = std::dynamic_pointer_cast<ui::PlaceGrid>(item->view);
    if (!grid)
        return sim.fail("that is not a seat map");
    const std::string name = std::to_string(*row) + "排" + std::to_string(*number) + "号";
    if (auto p = grid->findPlace(*row, *number)) {
        // A finger on a sold seat does nothing; that is no failure of the command.
        if (p->state == ui::PlaceGrid::State::Taken) {
            sim.note(name + " is sold: the tap does nothing");
            return true;
        }
        if (blocked(sim))
            return false;
        // The tap goes to the centre of the seat's frame inside the map, so a seat that is covered
        // or off-screen reports the failure below.
        return ui::UserInput::tap(item->view, p->frame.center()) ||
               sim.fail("the tap did not reach " + name);
    }
    return sim.fail("the map has no seat " + name);
}

bool shot(Simulator& sim, const CommandLine& command) {
    if (command.args.size() != 1)
        return usage(sim, command);
    // An empty path means no picture was written.
    auto path = sim.shot(command.args[0]);
    if (path.empty())
        return sim.fail("no picture was written (no shots folder or no window)");
    sim.out() << "  (screen: " << path.string() << ")\n";
    return true;
}

bool expect(Simulator& sim, const CommandLine& command) {
    if (command.args.empty())
        return usage(sim, command);
    std::string text = command.rest();
    // Plain substring search over the outline text, so "expect 提交" also matches a longer label
    // that contains it.
    if (sim.outline().text().find(text) != std::string::npos)
        return true;
    return sim.fail("the screen does not show \"" + text + "\"");
}

bool help(Simulator& sim, const CommandLine&) {
    sim.out() << helpText();
    return true;
}

// The handler for show and quit: it succeeds without acting.
bool nothing(Simulator&, const CommandLine&) {
    return true;
}

}  // namespace

const std::vector<CommandSpec>& commandTable() {
    // Each entry holds a name, aliases, a usage line, a help line and a handler; shot, expect,
    // help and quit also set the trailing flags of CommandSpec. The order of the table is the
    // order of the help text and of the lookup.
    static const std::vector<CommandSpec> table = {
        {"tap",
         {},
         "tap TARGET",
         "tap a button, field, row, tab or text; TARGET is its #number or what it reads",
         tap},
        {"type",
         {},
         "type [FIELD] TEXT",
         "type into a field (by #number or placeholder), or into the one being edited",
         type},
        {"delete", {}, "delete [FIELD] [COUNT]", "press the delete key (COUNT times)", erase},
        {"select",
         {"row"},
         "select [LIST] ROW|SECTION.ROW",
         "tap a row of a list by its number",
         select},
        {"scroll",
         {},
         "scroll [LIST|PAGE] down|up|POINTS",
         "drag a list or a web page by a screenful or by points",
         scroll},
        {"pull", {}, "pull [LIST]", "pull a list down to refresh it", pull},
        {"swipe",
         {},
         "swipe [TARGET] left|right [N]",
         "swipe a carousel or a sideways strip (N times); left brings in what lies right",
         swipe},
        {"seat",
         {},
         "seat [MAP] ROW NUMBER",
         "pick or unpick the seat of that row and number on a seat map",
         seat},
        {"back",
         {},
         "back",
         "go back: tap the navigation bar's back button, else the screen's 返回; with neither, "
         "swipe from the left edge (it says which)",
         back},
        {"tab", {}, "tab NUMBER|TITLE", "choose a tab (numbered from 1)", tab},
        {"wait", {}, "wait SECONDS", "let time pass", wait},
        {"open", {}, "open URL", "another application opens a URL in this one", open},
        {"wechat",
         {},
         "wechat approve CODE|refuse|cancel|pay complete|fail|cancel|share ok|fail",
         "answer as the WeChat application",
         wechat},
        {"qq",
         {},
         "qq approve TOKEN|refuse|cancel|share ok|fail|absent|installed",
         "answer as the QQ application, or remove it from the device (absent) or put it back",
         qq},
        {"alipay", {}, "alipay complete|fail|cancel", "answer as the Alipay application", alipay},
        {"pick",
         {},
         "pick [FILE|cancel]",
         "choose a picture in the image picker (a sample one without FILE)",
         pick},
        {"position",
         {},
         "position LATITUDE LONGITUDE [ACCURACY]|none",
         "set where the device is",
         position},
        {"location",
         {},
         "location allow|refuse",
         "answer the location permission prompt, or change the answer in the settings",
         location},
        {"camera",
         {},
         "camera on|off",
         "whether the device has a camera for the image picker (off at start)",
         camera},
        {"sms",
         {},
         "sms MOBILE [FIELD]",
         "read the last SMS code sent to a number (and type it into FIELD)",
         sms},
        {"shot", {}, "shot NAME", "draw the screen to NAME.png in the shots folder", shot, false},
        {"expect",
         {},
         "expect TEXT",
         "fail unless the screen's outline shows TEXT (for scripts)",
         expect,
         false},
        {"show", {"look"}, "show", "print the screen again", nothing},
        {"help", {"?"}, "help", "this list", help, false},
        {"quit", {"exit"}, "quit", "end the session", nothing, false, true},
    };
    return table;
}

// Matches the name or any alias exactly, and the earliest entry in the table wins. Unknown names
// give null.
const CommandSpec* findCommand(const std::string& name) {
    for (auto& spec : commandTable()) {
        if (spec.name == name)
            return &spec;
        for (auto& alias : spec.aliases) {
            if (alias == name)
                return &spec;
        }
    }
    return nullptr;
}

std::string helpText() {
    std::string text = "commands:\n";
    for (auto& spec : commandTable()) {
        std::string line = "  " + spec.usage;
        // Usage lines are padded to 40 columns. A usage of 38 or more characters, counting the
        // two-space indent, puts its description on the next line, indented 40.
        if (line.size() < 40)
            line.resize(40, ' ');
        else
            line += "\n" + std::string(40, ' ');
        text += line + spec.description + "\n";
    }
    text +=
        "Quote an argument that has spaces: tap \"sign in\". #numbers are those of the last "
        "screen printed.\n";
    return text;
}

}  // namespace sim
