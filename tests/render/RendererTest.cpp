/*
 * Tests the view renderer by drawing a view tree at scale 2 and sampling its pixels. The fixture
 * builds a white root of 375 by 667 points and resets the shared progress overlay before and after
 * each test, because the overlay is drawn on top of any screen. at and count render once into
 * picture on their first call and reuse it, so a test that changes views after sampling must reset
 * picture first. near compares each colour channel within a tolerance. The tests cover corners and
 * clipping, alpha and hiding, borders, text alignment, controls, image content modes, drawing
 * again on a kept canvas, scrolling, tables, the overlay, very long texts, PNG output and the
 * navigation bar.
 */
#include "platform/ui/render/Renderer.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <vector>

#include "platform/foundation/Clock.h"
#include "platform/foundation/RunLoop.h"
#include "platform/ui/Button.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/ProgressOverlay.h"
#include "platform/ui/ScrollView.h"
#include "platform/ui/Switch.h"
#include "platform/ui/TableView.h"
#include "platform/ui/TableViewCell.h"
#include "platform/ui/TableViewDataSource.h"
#include "platform/ui/TextField.h"
#include "platform/ui/TextView.h"
#include "platform/ui/View.h"

using gfx::Color;
using gfx::Rect;
using ui::View;

namespace {

const Color kRed = Color::redColor();
const Color kBlue = Color::blueColor();
const Color kWhite = Color::whiteColor();

// Each channel is compared by absolute difference. The default of 0.03 allows for rounding; count
// uses a looser 0.1 to take in anti-aliased text edges.
bool near(Color a, Color b, double tolerance = 0.03) {
    return std::abs(a.red - b.red) <= tolerance && std::abs(a.green - b.green) <= tolerance &&
           std::abs(a.blue - b.blue) <= tolerance && std::abs(a.alpha - b.alpha) <= tolerance;
}

// A screen: a white root of 375 by 667 points, drawn at 2x.
class RenderTest : public ::testing::Test {
  protected:
    void SetUp() override {
        // Without this reset, a message shown by an earlier test would be drawn into this test's
        // pictures.
        ui::ProgressOverlay::resetShared();
        root = View::create({0, 0, 375, 667});
        root->setBackgroundColor(kWhite);
    }
    void TearDown() override { ui::ProgressOverlay::resetShared(); }

    // The colour at a point of the screen, in points.
    Color at(double x, double y) {
        // Once cached, the picture ignores later view changes until it is reset.
        if (!picture)
            picture = ui::render::renderImage(*root);
        // Points become pixels by doubling and truncating: at(70, 130) reads pixel (140, 260).
        return picture->pixelAt(static_cast<int>(x * 2), static_cast<int>(y * 2));
    }
    // How many pixels of a rectangle (points) are close to the colour.
    int count(Rect r, Color c) {
        if (!picture)
            picture = ui::render::renderImage(*root);
        int n = 0;
        // The rectangle becomes a half-open pixel range: {0, 100, 187.5, 40} covers columns 0 to
        // 374 and rows 200 to 279.
        for (int y = static_cast<int>(r.minY() * 2); y < static_cast<int>(r.maxY() * 2); ++y)
            for (int x = static_cast<int>(r.minX() * 2); x < static_cast<int>(r.maxX() * 2); ++x)
                if (near(picture->pixelAt(x, y), c, 0.1))
                    ++n;
        return n;
    }
    std::shared_ptr<View> add(Rect frame, Color background, View* parent = nullptr) {
        auto v = View::create(frame);
        v->setBackgroundColor(background);
        (parent ? *parent : *root).addSubview(v);
        return v;
    }

    std::shared_ptr<View> root;
    std::shared_ptr<gfx::Image> picture;
};

}  // namespace

TEST_F(RenderTest, PictureIsTheScreenAtTwiceItsSize) {
    auto image = ui::render::renderImage(*root);
    // 375 × 2 = 750 and 667 × 2 = 1334.
    EXPECT_EQ(image->pixelWidth(), 750);
    EXPECT_EQ(image->pixelHeight(), 1334);
    EXPECT_EQ(image->scale(), 2.0);
}

TEST_F(RenderTest, RoundedViewHasItsColourAtTheCentreAndClearCorners) {
    // The root is made clear so that points outside the rounded corners read as clear rather than
    // white.
    root->setBackgroundColor(Color::clear());
    auto v = add({20, 100, 100, 60}, kRed);
    v->layer().cornerRadius = 20;
    EXPECT_TRUE(near(at(70, 130), kRed));
    // The point (21, 101) is one point in from the frame's corner, outside the radius-20 arc.
    EXPECT_TRUE(at(21, 101).isClear());
    EXPECT_TRUE(at(119, 159).isClear());
    // At mid-height the left edge lies on the straight side, so it stays red.
    EXPECT_TRUE(near(at(21, 130), kRed));
}

TEST_F(RenderTest, AlphaAndHiddenViews) {
    // Half-alpha blue over white gives (0.5, 0.5, 1); a view alpha of 0.5 is expected to give the
    // same colour.
    add({0, 0, 100, 100}, kBlue.withAlpha(0.5));
    auto faded = add({100, 0, 100, 100}, kBlue);
    faded->setAlpha(0.5);
    auto hidden = add({200, 0, 100, 100}, kRed);
    hidden->setHidden(true);
    // This view lies within the hidden view's frame and is added as its child.
    add({0, 0, 20, 20}, kRed, hidden.get());  // inside a hidden view: not drawn either
    Color half{0.5, 0.5, 1, 1};
    EXPECT_TRUE(near(at(50, 50), half));
    EXPECT_TRUE(near(at(150, 50), half));
    EXPECT_TRUE(near(at(250, 50), kWhite));
    EXPECT_TRUE(near(at(205, 5), kWhite));
}

TEST_F(RenderTest, ClippingFollowsTheCorner) {
    auto clipping = add({50, 50, 100, 100}, Color::clear());
    clipping->setClipsToBounds(true);
    // A radius of 50 on a 100-point square makes a circle, which clips a child that covers the
    // whole square.
    clipping->layer().cornerRadius = 50;
    add({-50, -50, 300, 300}, kRed, clipping.get());
    auto open = add({200, 50, 100, 100}, Color::clear());
    // The child at x −50 of an open view lands at screen x 150 to 170 and y 50 to 70, which is
    // where (160, 60) samples.
    add({-50, 0, 20, 20}, kBlue, open.get());
    EXPECT_TRUE(near(at(100, 100), kRed));
    // The point (52, 52) lies inside the clipping view's frame but outside its circle.
    EXPECT_TRUE(near(at(52, 52), kWhite));  // outside the circle
    EXPECT_TRUE(near(at(40, 100), kWhite));
    EXPECT_TRUE(near(at(160, 10 + 50), kBlue));  // a view that does not clip lets it show
}

TEST_F(RenderTest, BorderIsDrawnOverTheSubviews) {
    auto v = add({50, 50, 100, 100}, kWhite);
    v->layer().borderWidth = 2;
    v->layer().borderColor = kBlue;
    add({0, 0, 100, 100}, kRed, v.get());
    // x 51 lies inside the 2-point border on the left edge; the border is drawn after the red
    // child, so it shows blue there.
    EXPECT_TRUE(near(at(51, 100), kBlue));
    EXPECT_TRUE(near(at(60, 100), kRed));
}

TEST_F(RenderTest, LabelsDrawTheirTextInColourAndAlignment) {
    struct Case {
        ui::TextAlignment alignment;
        double inkMid;  // where the ink's middle is, as a fraction of the width
    };
    for (auto c : {Case{ui::TextAlignment::Left, 0.25}, Case{ui::TextAlignment::Center, 0.5},
                   Case{ui::TextAlignment::Right, 0.75}}) {
        root->removeAllSubviews();
        picture.reset();
        auto label = ui::Label::create({0, 100, 375, 40});
        label->setText("电影 Movie");
        label->setFont(gfx::Font::systemFont(20));
        label->setTextColor(kBlue);
        label->setTextAlignment(c.alignment);
        root->addSubview(label);
        // The halves split at 187.5, the root's middle.
        int left = count({0, 100, 187.5, 40}, kBlue), right = count({187.5, 100, 187.5, 40}, kBlue);
        EXPECT_GT(left + right, 50);
        if (c.inkMid < 0.5) {
            EXPECT_EQ(right, 0);
        } else if (c.inkMid > 0.5) {
            EXPECT_EQ(left, 0);
        } else {
            // Centred text must split its ink evenly, within 30% of the total.
            EXPECT_NEAR(left, right, (left + right) * 0.3);
        }
        // No ink may fall above the label's frame.
        EXPECT_EQ(count({0, 0, 375, 100}, kBlue), 0);
    }
}

TEST_F(RenderTest, ButtonsShowBackgroundImageAndTitle) {
    auto button = ui::Button::create({50, 50, 200, 44});
    auto green = gfx::Image::create(4, 4);
    // 16 is the 4 × 4 pixel count.
    std::fill(green->data(), green->data() + 16, 0xFF00FF00u);
    button->setBackgroundImage(green);
    button->setTitle("确定");
    button->setTitleColor(kRed);
    root->addSubview(button);
    EXPECT_TRUE(near(at(55, 55), Color::rgba(0, 1, 0)));
    EXPECT_GT(count({50, 50, 200, 44}, kRed), 20);
    // The title's ink must fall in both halves or in neither; with the count above, that means the
    // title spans the middle.
    EXPECT_EQ(count({50, 50, 100, 44}, kRed) > 0, count({150, 50, 100, 44}, kRed) > 0);
}

TEST_F(RenderTest, ButtonWithANamedImageDrawsIt) {
    auto button = ui::Button::create({0, 0, 60, 60});
    button->setImage(gfx::Image::named("单选_选择"));
    root->addSubview(button);
    // The named image is expected to contain orange pixels.
    int orange = count({0, 0, 60, 60}, Color::rgb255(255, 128, 0));
    EXPECT_GT(orange, 40);
    EXPECT_EQ(count({0, 0, 18, 60}, Color::rgb255(255, 128, 0)), 0);  // centred, 22 wide
}

TEST_F(RenderTest, TextFieldsShowPlaceholderUntilThereIsText) {
    auto field = ui::TextField::create({20, 20, 300, 40});
    field->setPlaceholder("请输入手机号");
    field->setTextColor(kBlue);
    root->addSubview(field);
    // The placeholder shows in its own grey, not in the text colour.
    EXPECT_EQ(count({20, 20, 300, 40}, kBlue), 0);
    EXPECT_GT(count({20, 20, 300, 40}, Color::rgba(0.7, 0.7, 0.72)), 20);
    field->setText("13800000000");
    // The cached picture is dropped so that the set text is drawn.
    picture.reset();
    EXPECT_GT(count({20, 20, 300, 40}, kBlue), 20);
}

TEST_F(RenderTest, ImageViewsPlaceThePictureByContentMode) {
    // A 20 × 10 picture has 200 pixels.
    auto wide = gfx::Image::create(20, 10);
    std::fill(wide->data(), wide->data() + 200, 0xFFFF0000u);
    auto fit = ui::ImageView::create(wide);
    fit->setFrame({0, 0, 100, 100});
    fit->setContentMode(gfx::ContentMode::ScaleAspectFit);
    root->addSubview(fit);
    auto fill = ui::ImageView::create(wide);
    fill->setFrame({200, 0, 100, 100});
    fill->setContentMode(gfx::ContentMode::ScaleAspectFill);
    fill->setClipsToBounds(true);
    root->addSubview(fill);
    // Fitted into 100 by 100, the picture becomes 100 × 50 centred at y 25 to 75, so y 50 is red
    // and y 10 is white.
    EXPECT_TRUE(near(at(50, 50), kRed));
    EXPECT_TRUE(near(at(50, 10), kWhite));  // above the fitted picture
    // Filled, it becomes 200 × 100 and spans x 150 to 350 before clipping; clipping to 200 to 300
    // leaves x 190 white.
    EXPECT_TRUE(near(at(210, 10), kRed));
    EXPECT_TRUE(near(at(190, 50), kWhite));  // the overflow is clipped
}

// A screen drawn again on a kept canvas, as the simulator draws it, must come out to the pixel
// as a fresh drawing, also after its pictures or its background changed.
TEST_F(RenderTest, ScreenDrawnAgainOnAKeptCanvasIsTheSameToThePixel) {
    // Every fifth diagonal pixel differs from the others, so scaling and blending have a varied
    // pattern to work on.
    auto picture = [](int width, int height, std::uint32_t colour) {
        auto image = gfx::Image::create(width, height, 2);
        for (int i = 0; i < width * height; ++i)
            image->data()[i] = (i / width + i % width) % 5 == 0 ? 0x80000000u | (colour & 0x7f7f7f)
                                                                : 0xff000000u | colour;
        return image;
    };
    auto seat = picture(48, 48, 0x20a040), poster = picture(33, 47, 0xc03010);
    auto otherSeat = picture(48, 48, 0x3050e0);
    auto list = ui::ScrollView::create({0, 64, 375, 300});
    list->setContentSize({375, 1000});
    list->setContentOffset({0, 25});
    root->addSubview(list);
    std::vector<std::shared_ptr<ui::ImageView>> views;
    for (int row = 0; row < 7; ++row) {
        auto view = ui::ImageView::create(row % 2 ? poster : seat);
        // Each row shifts by 0.25 points, which puts the views off the pixel grid.
        view->setFrame({10 + row * 0.25, 5 + row * 50.0, 40, 40});
        view->setContentMode(gfx::ContentMode::ScaleAspectFill);
        // Row 3 is left unclipped so its overflow is drawn too, until a later change turns
        // clipping on.
        view->setClipsToBounds(row != 3);
        view->layer().cornerRadius = 6;
        list->addSubview(view);
        views.push_back(view);
    }
    // The changes build on one another; the first changes nothing.
    const std::function<void()> changes[] = {
        [] {},
        [&] {
            views[0]->setImage(otherSeat);
            views[1]->setImage(seat);
        },
        [&] {
            views[2]->setFrame({12, 105, 44, 36});
        },
        [&] { views[4]->layer().cornerRadius = 15; },
        [&] { views[0]->setContentMode(gfx::ContentMode::ScaleToFill); },
        [&] { views[3]->setClipsToBounds(true); },
        [&] {
            // A half-point offset puts the content between pixels.
            list->setContentOffset({0, 60.5});
        },
        [&] { root->setBackgroundColor(kWhite.withAlpha(0.5)); },
        [&] { root->setBackgroundColor(kBlue); },
    };
    // One canvas, matching the root's size and scale, is kept across every step and frame, so
    // pixels left over from an earlier drawing would show up as differences.
    gfx::Canvas kept(root->frame().size, 2);
    int step = 0;
    for (const auto& change : changes) {
        SCOPED_TRACE(step++);
        change();
        auto fresh = ui::render::renderImage(*root);
        // Three drawings per step check that repeated drawing keeps the result the same.
        for (int frame = 0; frame < 3; ++frame) {
            ui::render::renderInto(kept, *root);
            auto drawn = kept.image();
            // 750 × 1334 pixels are compared.
            EXPECT_TRUE(std::equal(fresh->data(), fresh->data() + 750 * 1334, drawn->data()))
                << "frame " << frame;
        }
    }
}

TEST_F(RenderTest, ScrollViewShowsItsContentFromTheOffset) {
    auto scroll = ui::ScrollView::create({0, 100, 375, 200});
    scroll->setContentSize({375, 1000});
    root->addSubview(scroll);
    add({0, 500, 375, 50}, kRed, scroll.get());
    add({0, 0, 375, 50}, kBlue, scroll.get());
    scroll->setContentOffset({0, 450});
    EXPECT_TRUE(near(at(100, 175), kRed));  // 500 - 450 + 100
    // The blue row at content y 0 has scrolled above the view, and nothing above the scroll view
    // may show it.
    EXPECT_EQ(count({0, 0, 375, 100}, kBlue), 0);
}

TEST_F(RenderTest, SwitchShowsItsTintWhenOn) {
    auto on = ui::Switch::create({10, 10, 51, 31});
    on->setOn(true);
    on->setOnTintColor(kRed);
    auto off = ui::Switch::create({100, 10, 51, 31});
    root->addSubview(on);
    root->addSubview(off);
    // (18, 25) lies on the track of the switch that is on.
    EXPECT_TRUE(near(at(18, 25), kRed));
    EXPECT_EQ(count({100, 10, 51, 31}, kRed), 0);
}

namespace {
class Rows : public ui::TableViewDataSource {
  public:
    // 40 rows of 50 points make 2000 points, far more than the 667 on the screen.
    int numberOfRowsInSection(ui::TableView&, int) override { return 40; }
    std::shared_ptr<ui::TableViewCell> cellForRowAtIndexPath(ui::TableView&,
                                                             const ui::IndexPath& path) override {
        auto cell = ui::TableViewCell::create();
        cell->setBackgroundColor(path.row % 2 ? kRed : kBlue);
        ++asked;
        return cell;
    }
    int asked = 0;
};
}  // namespace

TEST_F(RenderTest, TableCellsOnTheScreenAreDrawn) {
    auto rows = std::make_shared<Rows>();
    auto table = ui::TableView::create({0, 0, 375, 667});
    table->setRowHeight(50);
    table->setSeparatorStyle(ui::TableView::SeparatorStyle::None);
    table->setDataSource(rows);
    root->addSubview(table);
    EXPECT_TRUE(near(at(100, 25), kBlue));
    EXPECT_TRUE(near(at(100, 75), kRed));
    EXPECT_TRUE(near(at(100, 660), kRed));  // row 13
    // Only the rows on the screen, about 14, should be asked for.
    EXPECT_LT(rows->asked, 20);
}

TEST_F(RenderTest, ProgressOverlayIsDrawnOnTop) {
    add({0, 0, 375, 667}, kRed);
    auto& overlay = ui::ProgressOverlay::shared();
    overlay.setBackgroundColor(Color::rgba(0, 0, 0, 0.8));
    overlay.setForegroundColor(kWhite);
    overlay.showWithStatus("加载中", ui::ProgressOverlay::MaskType::Black);
    EXPECT_TRUE(near(at(10, 10), Color::rgba(0.5, 0, 0)));  // the mask darkens the screen
    EXPECT_TRUE(near(at(187.5, 290), Color::rgba(0.05, 0, 0), 0.06));  // inside the box
    EXPECT_GT(count({137, 283, 100, 100}, kWhite), 20);                // spinner and text
    picture.reset();
    // With these options the overlay is expected to be left out, so the corner reads plain red.
    auto plain = ui::render::renderImage(*root, {2.0, false});
    EXPECT_TRUE(near(plain->pixelAt(20, 20), kRed));
}

TEST_F(RenderTest, AMessageOfAnyLengthFitsTheScreen) {
    add({0, 0, 375, 667}, kRed);
    auto& overlay = ui::ProgressOverlay::shared();
    overlay.setBackgroundColor(Color::rgba(0, 0, 0, 0.8));
    overlay.setForegroundColor(kWhite);
    // The message is 65536 characters long.
    overlay.showInfoWithStatus(std::string(65536, 'x'));
    EXPECT_TRUE(near(at(187.5, 10), kRed)) << "the box covers the top of the screen";
    EXPECT_TRUE(near(at(187.5, 657), kRed)) << "the box covers the bottom of the screen";
    EXPECT_TRUE(near(at(187.5, 333), Color::rgba(0.2, 0, 0), 0.25)) << "no box in the middle";
}

// Texts that never wrap (tabs, characters that take no room) reach layout by every road a
// screen draws text: each is laid out only as far as its box shows, and a message box is no
// wider than its text's box.
TEST_F(RenderTest, TextsThatNeverWrapAreDrawnInEveryControl) {
    // The texts are runs of 200 and of a million tabs, a million tabs followed by a space, and "a"
    // followed by 300000 U+200B characters.
    const std::string texts[] = {
        "Failed:" + std::string(200, '\t') + "\nTry again later",
        "Failed:" + std::string(1000000, '\t') + "\nTry again later",
        std::string(1000000, '\t') + " ",
        [] {
            std::string s = "a";
            for (int i = 0; i < 300000; ++i)
                s += "\u200B";
            return s;
        }(),
    };
    for (const std::string& text : texts) {
        SCOPED_TRACE(text.size());
        root->removeAllSubviews();
        picture.reset();
        add({0, 0, 375, 667}, kRed);
        auto label = ui::Label::create({0, 0, 375, 300});
        label->setNumberOfLines(0);
        label->setText(text);
        root->addSubview(label);
        // One button has only a title and the other also has an image, so both title layouts are
        // drawn.
        for (bool pictured : {false, true}) {
            auto button = ui::Button::create({0, pictured ? 344.0 : 300.0, 375, 44});
            button->setTitle(text);
            if (pictured)
                button->setImage(gfx::Image::named("单选_选择"));
            root->addSubview(button);
        }
        // A plain field and a secure field are drawn, so the secure display of the text is laid
        // out as well.
        for (bool secure : {false, true}) {
            auto field = ui::TextField::create({0, secure ? 428.0 : 388.0, 375, 40});
            field->setSecureTextEntry(secure);
            field->setText(text);
            root->addSubview(field);
        }
        auto view = ui::TextView::create({0, 468, 375, 199});
        view->setText(text);
        root->addSubview(view);
        auto& overlay = ui::ProgressOverlay::shared();
        overlay.setBackgroundColor(Color::rgba(0, 0, 0, 0.8));
        overlay.showInfoWithStatus(text);
        // Points at x 5 and x 370, mid-height, stay red only if the box is narrower than the
        // screen.
        EXPECT_TRUE(near(at(5, 333), kRed)) << "the message box covers the side of the screen";
        EXPECT_TRUE(near(at(370, 333), kRed)) << "the message box covers the side of the screen";
    }
}

TEST_F(RenderTest, WritesAPngFile) {
    add({0, 0, 10, 10}, kRed);
    auto path = std::filesystem::temp_directory_path() / "render-test.png";
    // Writing reports success; the write into a folder that does not exist must report failure.
    ASSERT_TRUE(ui::render::renderToPng(*root, path.string()));
    // The file is read back at scale 2, so its size is in points. Pixel (4, 4) falls inside the
    // red 10-point square, which is 20 pixels wide.
    auto back = gfx::Image::fromFile(path.string(), 2);
    std::filesystem::remove(path);
    ASSERT_TRUE(back);
    EXPECT_EQ(back->size(), (gfx::Size{375, 667}));
    EXPECT_TRUE(near(back->pixelAt(4, 4), kRed));
    EXPECT_FALSE(ui::render::renderToPng(*root, "/nonexistent/folder/screen.png"));
}

TEST_F(RenderTest, NavigationBarIsDrawnAboveTheScreenWithItsTitleAndBackButton) {
    // A manual clock on the main run loop lets the push's deferred work run on demand; the loop is
    // reset at the end so other tests are not affected.
    foundation::RunLoop::resetMain(std::make_shared<foundation::ManualClock>());
    auto first = ui::ViewController::create();
    auto nav = ui::NavigationController::create(first);
    auto second = ui::ViewController::create();
    second->setTitle("电子票");
    second->view()->setBackgroundColor(kBlue);
    nav->pushViewController(second, false);
    // runDue runs the work the push left pending.
    foundation::RunLoop::main().runDue();
    root->addSubview(nav->view());

    const Color bar = Color::rgb255(248, 248, 248);
    const Color tint = Color::rgb255(0, 122, 255);
    EXPECT_TRUE(near(at(300, 10), bar));
    // The arrow and "返回" on the left, the title in dark strokes in the middle.
    EXPECT_GT(count({0, 20, 80, 44}, tint), 40);
    EXPECT_GT(count({120, 20, 135, 44}, Color::black()), 40);
    // The screen starts below the bar.
    EXPECT_TRUE(near(at(187, 66), kBlue));
    EXPECT_EQ(count({0, 0, 375, 63}, kBlue), 0);
    foundation::RunLoop::resetMain();
}
