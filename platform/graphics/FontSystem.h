#pragma once

#include <map>
#include <string>

#include "platform/graphics/Font.h"

typedef struct _PangoContext PangoContext;
typedef struct _PangoFontMap PangoFontMap;
typedef struct _PangoFontDescription PangoFontDescription;

namespace gfx {

// The fonts every layout uses. The system font is pinned to one installed family through a
// private font configuration with fixed hinting and metrics settings, so that measured text is
// the same on every machine with the same font package, whatever the machine's own font setup.
class FontSystem {
  public:
    static constexpr const char* kSystemFamily = "WenQuanYi Micro Hei";

    static FontSystem& shared();

    // A new context on the shared font map with the fixed settings; the caller unrefs it.
    PangoContext* createContext() const;
    // The context measurement uses (identity transform).
    PangoContext* measuringContext() const { return measuring_; }
    // The description of a font request, kept for the life of the process.
    const PangoFontDescription* description(const Font& font);
    // False when the pinned family was not installed and the machine's defaults are used.
    bool hasSystemFamily() const { return pinned_; }

    FontSystem(const FontSystem&) = delete;
    FontSystem& operator=(const FontSystem&) = delete;

  private:
    FontSystem();
    ~FontSystem() = delete;  // lives as long as the process

    PangoFontMap* map_ = nullptr;
    PangoContext* measuring_ = nullptr;
    bool pinned_ = false;
    std::map<std::pair<double, Font::Weight>, PangoFontDescription*> descriptions_;
};

}  // namespace gfx
