#pragma once

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/graphics/Geometry.h"
#include "platform/ui/IndexPath.h"

namespace ui {
class AlertView;
class View;
class ViewController;
class WebView;
class Window;
}  // namespace ui

namespace sim {

// What a user sees on the screen, as text: the screen's title, its texts and controls in the
// order of the view tree, the visible rows of lists, the tab bar, the overlay and the alerts.
// Everything a finger can act on is numbered, so that a command can name it "#n".
class ScreenOutline {
  public:
    enum class Kind {
        Text,
        Button,
        Field,
        TextArea,
        Switch,
        Image,
        Tappable,
        List,
        Row,
        Tab,
        Carousel,  // a paging or looping carousel; a swipe moves it, a tap lands on its middle
        Sideways,  // a strip that scrolls sideways (a horizontal menu)
        Map,
        Web,
        Overlay,
        Alert,
        AlertButton,
    };

    struct Item {
        Kind kind = Kind::Text;
        std::shared_ptr<ui::View> view;
        std::string text;                      // what it shows (a row: its texts joined)
        std::vector<std::string> names;        // what a command may call it by
        int number = 0;                        // 0 when not numbered
        int depth = 0;                         // rows and what is inside them are indented
        std::shared_ptr<ui::View> list;        // a row's table or collection; a marker's map
        std::optional<ui::IndexPath> row;      // a row's index path
        std::shared_ptr<ui::AlertView> alert;  // an alert and its buttons
        std::size_t alertButton = 0;
        std::string line;               // the printed line
        std::optional<gfx::Rect> area;  // the part of the view it is (a line of a web page)
    };

    // The screen of the window: its front-most view that covers the whole window, and what
    // lies above it.
    static ScreenOutline of(const std::shared_ptr<ui::Window>& window);

    const std::vector<Item>& items() const { return items_; }
    const std::string& title() const { return title_; }
    // The printed outline, ending with a newline.
    std::string text() const;

    // The item a command names: "#n"; else the first whose text, title or placeholder is
    // exactly `target` (controls before texts); else the only one that contains it. None, with
    // the reason in `error`, when nothing or more than one thing fits.
    const Item* find(const std::string& target, std::string& error) const;
    const Item* numbered(int number) const;
    // The first item of these kinds (lists and scroll views for "select", "scroll", "pull").
    const Item* first(std::initializer_list<Kind> kinds) const;

  private:
    void walk(const std::shared_ptr<ui::View>& view, const gfx::Rect& clip, int depth);
    void walkTable(const std::shared_ptr<ui::View>& view, const gfx::Rect& clip, int depth);
    void walkCollection(const std::shared_ptr<ui::View>& view, const gfx::Rect& clip, int depth);
    // Subviews of a list that are neither its rows nor its headers: bars and overlays on it.
    void walkOwnSubviews(const std::shared_ptr<ui::View>& list, const gfx::Rect& clip, int depth);
    bool walkCarousel(const std::shared_ptr<ui::View>& view, const gfx::Rect& clip, int depth);
    bool walkMap(const std::shared_ptr<ui::View>& view, int depth);
    void addSideways(const std::shared_ptr<ui::View>& view, int depth);
    void addRow(const std::shared_ptr<ui::View>& list, const std::shared_ptr<ui::View>& cell,
                const ui::IndexPath& path, const gfx::Rect& clip, int depth, bool twoLevels);
    void addTabBar(const std::shared_ptr<ui::View>& bar, int depth);
    void addWebPage(const std::shared_ptr<ui::WebView>& web, const gfx::Rect& visible, int depth);
    void addOverlayAndAlerts();
    Item& add(Kind kind, const std::shared_ptr<ui::View>& view, int depth, bool numbered);

    std::string title_;
    std::string header_;
    std::vector<Item> items_;
    int nextNumber_ = 1;
    std::optional<std::size_t> collectingRow_;  // labels inside a row add to its text
};

}  // namespace sim
