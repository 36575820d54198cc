// Draws the application's named images into a folder (default: resources/images of the source
// tree). Each image is drawn in points on a canvas at two pixels per point and saved as
// "<name>@2x.png"; the application icon is a plain 180-pixel picture.
#include <cairo.h>

#include <cmath>
#include <cstdio>
#include <functional>
#include <string>
#include <vector>

#include "platform/graphics/Canvas.h"

using gfx::Canvas;
using gfx::Color;
using gfx::Rect;

namespace {

const Color kOrange = Color::rgb255(255, 128, 0);
const Color kGrey = Color::rgb255(170, 170, 170);
const Color kDarkGrey = Color::rgb255(120, 120, 120);
const Color kRed = Color::rgb255(232, 72, 72);
const Color kGreen = Color::rgb255(60, 180, 90);
const Color kGold = Color::rgb255(255, 180, 0);
const Color kBrand = Color::rgb255(36, 188, 255);

// Copies the colour's four channels as they are into cairo's source.
void source(cairo_t* cr, Color c) {
    cairo_set_source_rgba(cr, c.red, c.green, c.blue, c.alpha);
}

// Four quarter arcs run clockwise from the top-right corner; cairo joins them with straight edges.
// The sub-path start lets several shapes share one path and be filled together. A radius above
// half the width or height makes the corners overlap.
void roundedPath(cairo_t* cr, double x, double y, double w, double h, double r) {
    cairo_new_sub_path(cr);
    cairo_arc(cr, x + w - r, y + r, r, -M_PI / 2, 0);
    cairo_arc(cr, x + w - r, y + h - r, r, 0, M_PI / 2);
    cairo_arc(cr, x + r, y + h - r, r, M_PI / 2, M_PI);
    cairo_arc(cr, x + r, y + r, r, M_PI, 3 * M_PI / 2);
    cairo_close_path(cr);
}

// Ten points alternate between the outer radius and 0.42 of it, 36 degrees apart, starting
// straight up: with outer 12 at (15, 16) the first point is (15, 4).
void starPath(cairo_t* cr, double cx, double cy, double outer) {
    double inner = outer * 0.42;
    for (int i = 0; i < 10; ++i) {
        double r = i % 2 == 0 ? outer : inner;
        double a = -M_PI / 2 + i * M_PI / 5;
        if (i == 0)
            cairo_move_to(cr, cx + r * std::cos(a), cy + r * std::sin(a));
        else
            cairo_line_to(cr, cx + r * std::cos(a), cy + r * std::sin(a));
    }
    cairo_close_path(cr);
}

// Starts at the bottom tip, cy + 0.8s, and two mirrored curves meet at the dip between the lobes,
// cy - 0.45s: at cy 10.5 and s 8.5 those are 17.3 and about 6.68.
void heartPath(cairo_t* cr, double cx, double cy, double s) {
    cairo_move_to(cr, cx, cy + s * 0.8);
    cairo_curve_to(cr, cx - s * 1.3, cy - s * 0.1, cx - s * 0.7, cy - s * 1.1, cx, cy - s * 0.45);
    cairo_curve_to(cr, cx + s * 0.7, cy - s * 1.1, cx + s * 1.3, cy - s * 0.1, cx, cy + s * 0.8);
    cairo_close_path(cr);
}

// Fills, or outlines at the width, the current path.
void finish(cairo_t* cr, Color c, double outline) {
    // Either way cairo clears the path, so every shape is drawn by its own call.
    source(cr, c);
    if (outline > 0) {
        cairo_set_line_width(cr, outline);
        cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
        cairo_stroke(cr);
    } else {
        cairo_fill(cr);
    }
}

// Seats: free (white with a green outline), taken (grey), selected (green with a tick).
void seat(cairo_t* cr, Color fill, Color line, bool tick) {
    // Back and cushion are two sub-paths of one path: filled with the path kept, then outlined
    // together by finish.
    roundedPath(cr, 5, 3, 14, 13, 3);
    roundedPath(cr, 2, 13, 20, 7, 2.5);
    source(cr, fill);
    cairo_fill_preserve(cr);
    finish(cr, line, 1.5);
    source(cr, line);
    // The legs take the line colour and are filled only, with no outline.
    cairo_rectangle(cr, 5, 20, 2, 2.5);
    cairo_rectangle(cr, 17, 20, 2, 2.5);
    cairo_fill(cr);
    if (tick) {
        cairo_move_to(cr, 8, 9.5);
        cairo_line_to(cr, 11, 12.5);
        cairo_line_to(cr, 16.5, 6.5);
        // The round cap outlasts this picture's draw call; main's save and restore keep it from
        // carrying further.
        cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
        finish(cr, Color::whiteColor(), 2);
    }
}

void radio(cairo_t* cr, bool selected) {
    Color c = selected ? kOrange : kGrey;
    // A 22-point picture: a ring of radius 9 at its centre, stroked 1.5 wide, reaches to 1.25
    // points from each edge.
    cairo_arc(cr, 11, 11, 9, 0, 2 * M_PI);
    finish(cr, c, 1.5);
    if (selected) {
        cairo_arc(cr, 11, 11, 5, 0, 2 * M_PI);
        finish(cr, c, 0);
    }
}

void truck(cairo_t* cr, Color c) {
    roundedPath(cr, 3, 8, 15, 12, 1.5);
    finish(cr, c, 1.8);
    // The cab is an open line, so its left side is the box's right edge.
    cairo_move_to(cr, 18, 11);
    cairo_line_to(cr, 23.5, 11);
    cairo_line_to(cr, 27, 15);
    cairo_line_to(cr, 27, 20);
    cairo_line_to(cr, 18, 20);
    finish(cr, c, 1.8);
    // The wheels are filled white before being outlined, covering the box and cab lines that pass
    // under them.
    for (double x : {8.5, 22.5}) {
        cairo_new_sub_path(cr);
        cairo_arc(cr, x, 22, 2.6, 0, 2 * M_PI);
        source(cr, Color::whiteColor());
        cairo_fill_preserve(cr);
        finish(cr, c, 1.8);
    }
}

void bag(cairo_t* cr, Color c) {
    roundedPath(cr, 6, 11, 18, 15, 2);
    finish(cr, c, 1.8);
    cairo_new_sub_path(cr);
    // Half a circle from left to right across the top: the handle above the bag's top edge.
    cairo_arc(cr, 15, 11, 4.5, M_PI, 2 * M_PI);
    finish(cr, c, 1.8);
    cairo_arc(cr, 15, 18, 2, 0, 2 * M_PI);
    finish(cr, c, 0);
}

void eticket(cairo_t* cr, Color c) {
    roundedPath(cr, 8, 3, 14, 24, 2.5);
    finish(cr, c, 1.8);
    source(cr, c);
    // A small code on the screen and the home button.
    for (int i = 0; i < 3; ++i)
        for (int j = 0; j < 3; ++j)
            if ((i + j) % 2 == 0 || (i == 1 && j == 2))
                cairo_rectangle(cr, 11.5 + i * 2.5, 8 + j * 2.5, 2, 2);
    cairo_fill(cr);
    cairo_arc(cr, 15, 23.5, 1.3, 0, 2 * M_PI);
    cairo_fill(cr);
    cairo_move_to(cr, 11, 17.5);
    cairo_line_to(cr, 19, 17.5);
    finish(cr, c, 1.2);
}

void clockIcon(cairo_t* cr) {
    cairo_arc(cr, 10, 10, 7.5, 0, 2 * M_PI);
    finish(cr, kRed, 1.6);
    // One stroke from the top of the dial through its centre and out to the lower right.
    cairo_move_to(cr, 10, 5.5);
    cairo_line_to(cr, 10, 10);
    cairo_line_to(cr, 13.5, 12);
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
    finish(cr, kRed, 1.6);
}

void priceIcon(cairo_t* cr) {
    cairo_arc(cr, 10, 10, 8, 0, 2 * M_PI);
    finish(cr, kRed, 0);
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
    // Three strokes share one path and are outlined white over the red disc in one call.
    cairo_move_to(cr, 6.5, 5);
    cairo_line_to(cr, 10, 9.5);
    cairo_line_to(cr, 13.5, 5);
    cairo_move_to(cr, 10, 9.5);
    cairo_line_to(cr, 10, 15.5);
    cairo_move_to(cr, 7, 10.5);
    cairo_line_to(cr, 13, 10.5);
    cairo_move_to(cr, 7, 13);
    cairo_line_to(cr, 13, 13);
    finish(cr, Color::whiteColor(), 1.4);
}

void pinIcon(cairo_t* cr) {
    // A teardrop: curves rise from the tip at the bottom to the sides of a half circle over the
    // top; a white dot is then filled in its head.
    cairo_move_to(cr, 10, 18.5);
    cairo_curve_to(cr, 6, 13.5, 3.5, 10.5, 3.5, 8);
    cairo_arc(cr, 10, 8, 6.5, M_PI, 2 * M_PI);
    cairo_curve_to(cr, 16.5, 10.5, 14, 13.5, 10, 18.5);
    cairo_close_path(cr);
    finish(cr, kRed, 0);
    cairo_arc(cr, 10, 8, 2.5, 0, 2 * M_PI);
    finish(cr, Color::whiteColor(), 0);
}

void phoneIcon(cairo_t* cr) {
    // A handset: two ear pieces joined by a curved grip.
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
    cairo_move_to(cr, 5, 4);
    cairo_curve_to(cr, 3, 9, 8, 15.5, 15, 16);
    finish(cr, kRed, 3.2);
    roundedPath(cr, 3, 2.5, 5, 4, 1.2);
    finish(cr, kRed, 0);
    roundedPath(cr, 13.5, 13, 4, 5, 1.2);
    finish(cr, kRed, 0);
}

void appIcon(cairo_t* cr) {
    // Shades top to bottom, from kBrand at y 0 to the darker blue at y 180, the icon's full
    // height.
    cairo_pattern_t* g = cairo_pattern_create_linear(0, 0, 0, 180);
    cairo_pattern_add_color_stop_rgb(g, 0, kBrand.red, kBrand.green, kBrand.blue);
    cairo_pattern_add_color_stop_rgb(g, 1, 0.05, 0.45, 0.85);
    cairo_rectangle(cr, 0, 0, 180, 180);
    cairo_set_source(cr, g);
    cairo_fill(cr);
    cairo_pattern_destroy(g);
    // A white ticket with notched sides and a star.
    cairo_save(cr);
    // The clip keeps only the halves of the two notch circles that lie inside the ticket.
    cairo_rectangle(cr, 28, 52, 124, 76);
    cairo_clip(cr);
    // Under even-odd the circles overlapping the rounded rectangle become holes, cutting the
    // notches; cairo_restore returns the previous rule.
    cairo_set_fill_rule(cr, CAIRO_FILL_RULE_EVEN_ODD);
    roundedPath(cr, 28, 52, 124, 76, 10);
    cairo_new_sub_path(cr);
    cairo_arc(cr, 28, 90, 12, 0, 2 * M_PI);
    cairo_new_sub_path(cr);
    cairo_arc(cr, 152, 90, 12, 0, 2 * M_PI);
    finish(cr, Color::whiteColor(), 0);
    cairo_restore(cr);
    // Drawn after the restore, so the star is filled over the ticket without the clip or the
    // even-odd rule.
    starPath(cr, 90, 91, 26);
    finish(cr, kGold, 0);
}

// points is the picture's side in points and scale its pixels per point: 24 points at 2 gives a
// 48-pixel image, 180 at 1 gives 180.
struct Picture {
    std::string name;
    double points;
    double scale;
    std::function<void(cairo_t*)> draw;
};

// Each name becomes the file name as it is, before the suffix.
std::vector<Picture> pictures() {
    return {
        {"座位_可选", 24, 2, [](cairo_t* cr) { seat(cr, Color::whiteColor(), kGreen, false); }},
        {"座位_不可选", 24, 2,
         [](cairo_t* cr) { seat(cr, Color::rgb255(205, 205, 205), kDarkGrey, false); }},
        {"座位_选中", 24, 2, [](cairo_t* cr) { seat(cr, kGreen, kGreen, true); }},
        {"单选_选择", 22, 2, [](cairo_t* cr) { radio(cr, true); }},
        {"单选_未选择", 22, 2, [](cairo_t* cr) { radio(cr, false); }},
        {"五星收藏按钮", 30, 2,
         [](cairo_t* cr) {
             starPath(cr, 15, 16, 12);
             finish(cr, kDarkGrey, 1.6);
         }},
        {"五星已收藏按钮", 30, 2,
         [](cairo_t* cr) {
             starPath(cr, 15, 16, 12);
             finish(cr, kGold, 0);
         }},
        {"发现收藏图标", 20, 2,
         [](cairo_t* cr) {
             starPath(cr, 10, 10.7, 8.5);
             finish(cr, kDarkGrey, 1.3);
         }},
        {"发现已收藏图标", 20, 2,
         [](cairo_t* cr) {
             starPath(cr, 10, 10.7, 8.5);
             finish(cr, kOrange, 0);
         }},
        {"点赞图标", 20, 2,
         [](cairo_t* cr) {
             heartPath(cr, 10, 10.5, 8.5);
             finish(cr, kDarkGrey, 1.4);
         }},
        {"已点赞图标", 20, 2,
         [](cairo_t* cr) {
             heartPath(cr, 10, 10.5, 8.5);
             finish(cr, kRed, 0);
         }},
        {"配送_快递_橙", 30, 2, [](cairo_t* cr) { truck(cr, kOrange); }},
        {"配送_快递_灰", 30, 2, [](cairo_t* cr) { truck(cr, kGrey); }},
        {"配送_自取_橙", 30, 2, [](cairo_t* cr) { bag(cr, kOrange); }},
        {"配送_自取_灰", 30, 2, [](cairo_t* cr) { bag(cr, kGrey); }},
        {"配送_电子票_橙", 30, 2, [](cairo_t* cr) { eticket(cr, kOrange); }},
        {"配送_电子票_灰", 30, 2, [](cairo_t* cr) { eticket(cr, kGrey); }},
        {"红_时间", 20, 2, clockIcon},
        {"红_价格", 20, 2, priceIcon},
        {"红_地址", 20, 2, pinIcon},
        {"红_电话", 20, 2, phoneIcon},
        {"岚渡App图标_180", 180, 1, appIcon},
    };
}

}  // namespace

int main(int argc, char** argv) {
    // A folder given as the first argument replaces the default.
    std::string folder = argc > 1 ? argv[1] : gfx::Image::imagesFolder();
    int failures = 0;
    for (const auto& p : pictures()) {
        // Each picture gets a square canvas of its own.
        Canvas canvas({p.points, p.points}, p.scale);
        cairo_t* cr = canvas.cairo();
        cairo_save(cr);
        p.draw(cr);
        cairo_restore(cr);
        // Only a scale of exactly 2 gets "@2x"; the icon, at scale 1, is saved as a plain ".png".
        std::string path = folder + "/" + p.name + (p.scale == 2 ? "@2x.png" : ".png");
        // A failed write is reported and the rest are still drawn; the exit status is 1 if any
        // failed.
        if (!canvas.writePng(path, gfx::PngCompression::Small)) {
            std::fprintf(stderr, "cannot write %s\n", path.c_str());
            ++failures;
        }
    }
    return failures == 0 ? 0 : 1;
}
