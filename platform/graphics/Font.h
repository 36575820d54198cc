#pragma once

#include <string>

namespace gfx {

// A font request: the system family at a size and weight. Measurement lives in TextMeasure.h.
struct Font {
    enum class Weight { Regular, Light, Bold };

    double pointSize = 17;
    Weight weight = Weight::Regular;

    bool operator==(const Font&) const = default;

    static Font systemFont(double size) { return {size, Weight::Regular}; }
    static Font boldSystemFont(double size) { return {size, Weight::Bold}; }
    static Font lightSystemFont(double size) { return {size, Weight::Light}; }
    // A font by descriptor family and face, as a storyboard names it ("System", "Light").
    static Font withFamilyAndFace(const std::string& family, const std::string& face, double size);
};

}  // namespace gfx
