/*
 * A plain RGBA value with named constructors for common colours and for 0..255 or hex input; every
 * component defaults to 0, so a default Color is transparent black.
 */
#pragma once

#include <cstdint>

namespace gfx {

// An RGBA colour with components from 0 to 1.
struct Color {
    double red = 0;
    double green = 0;
    double blue = 0;
    double alpha = 0;

    bool operator==(const Color&) const = default;

    static Color rgba(double r, double g, double b, double a = 1.0) { return {r, g, b, a}; }
    // Components in 0..255, as screens write them.
    static Color rgb255(int r, int g, int b, double a = 1.0) {
        return {r / 255.0, g / 255.0, b / 255.0, a};
    }
    static Color hex(std::uint32_t rgb, double a = 1.0) {
        // Only the low 24 bits are read, as red, green, blue from high to low, and alpha comes
        // from a alone: 0xFF8000 gives rgb255(255, 128, 0).
        return rgb255((rgb >> 16) & 0xFF, (rgb >> 8) & 0xFF, rgb & 0xFF, a);
    }
    // w is a grey level, so white(0.5) equals grayColor().
    static Color white(double w = 1.0, double a = 1.0) { return {w, w, w, a}; }
    static Color black() { return {0, 0, 0, 1}; }
    static Color clear() { return {0, 0, 0, 0}; }
    static Color whiteColor() { return {1, 1, 1, 1}; }
    static Color grayColor() { return {0.5, 0.5, 0.5, 1}; }
    static Color lightGrayColor() { return {2.0 / 3, 2.0 / 3, 2.0 / 3, 1}; }
    static Color darkGrayColor() { return {1.0 / 3, 1.0 / 3, 1.0 / 3, 1}; }
    static Color redColor() { return {1, 0, 0, 1}; }
    static Color blueColor() { return {0, 0, 1, 1}; }
    static Color orangeColor() { return {1, 0.5, 0, 1}; }

    Color withAlpha(double a) const { return {red, green, blue, a}; }
    // Any colour with alpha at or below 0 counts as clear, whatever its other components.
    bool isClear() const { return alpha <= 0; }
};

}  // namespace gfx
