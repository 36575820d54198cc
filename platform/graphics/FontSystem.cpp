#include "platform/graphics/FontSystem.h"

#include <cairo.h>
#include <fontconfig/fontconfig.h>
#include <pango/pangocairo.h>
#include <pango/pangofc-fontmap.h>
#include <unistd.h>

#include <string>

#include "platform/foundation/Log.h"

#if defined(__SANITIZE_ADDRESS__)
// The font library keeps caches for the life of the process that the leak checker cannot see
// the owners of; they are not ours to free.
extern "C" const char* __lsan_default_suppressions() {
    return "leak:libfontconfig.so\n";
}
#endif

namespace gfx {

namespace {

// Bold requests on a family with one weight get a synthetic bold face.
constexpr const char* kRules = R"(<?xml version="1.0"?>
<!DOCTYPE fontconfig SYSTEM "fonts.dtd">
<fontconfig>
  <match target="font">
    <test name="weight" compare="less_eq"><const>medium</const></test>
    <test target="pattern" name="weight" compare="more_eq"><const>bold</const></test>
    <edit name="embolden" mode="assign"><bool>true</bool></edit>
    <edit name="weight" mode="assign"><const>bold</const></edit>
  </match>
</fontconfig>
)";

// Where the family's Debian package installs it.
constexpr const char* kPackagedFamilyFile = "/usr/share/fonts/truetype/wqy/wqy-microhei.ttc";

// The file of the pinned family: where its package puts it, else looked up in the machine's
// configuration. Loading that configuration (parsing its files) is a good part of a first
// launch, so it is only done when the file is elsewhere.
std::string systemFamilyFile() {
    if (access(kPackagedFamilyFile, R_OK) == 0)
        return kPackagedFamilyFile;
    FcPattern* pattern = FcPatternCreate();
    FcPatternAddString(pattern, FC_FAMILY,
                       reinterpret_cast<const FcChar8*>(FontSystem::kSystemFamily));
    FcObjectSet* objects = FcObjectSetBuild(FC_FILE, nullptr);
    FcFontSet* found = FcFontList(nullptr, pattern, objects);
    std::string file;
    if (found && found->nfont > 0) {
        FcChar8* path = nullptr;
        if (FcPatternGetString(found->fonts[0], FC_FILE, 0, &path) == FcResultMatch)
            file = reinterpret_cast<const char*>(path);
    }
    if (found)
        FcFontSetDestroy(found);
    FcObjectSetDestroy(objects);
    FcPatternDestroy(pattern);
    return file;
}

// A configuration holding only the pinned font and our rules: no machine or user settings.
FcConfig* pinnedConfig(const std::string& file) {
    FcConfig* config = FcConfigCreate();
    if (!FcConfigParseAndLoadFromMemory(config, reinterpret_cast<const FcChar8*>(kRules), FcTrue) ||
        !FcConfigAppFontAddFile(config, reinterpret_cast<const FcChar8*>(file.c_str()))) {
        FcConfigDestroy(config);
        return nullptr;
    }
    return config;
}

void applyFixedOptions(PangoContext* context) {
    cairo_font_options_t* options = cairo_font_options_create();
    cairo_font_options_set_hint_style(options, CAIRO_HINT_STYLE_NONE);
    cairo_font_options_set_hint_metrics(options, CAIRO_HINT_METRICS_OFF);
    cairo_font_options_set_antialias(options, CAIRO_ANTIALIAS_GRAY);
    pango_cairo_context_set_font_options(context, options);
    cairo_font_options_destroy(options);
    pango_cairo_context_set_resolution(context, 72);  // one point per user-space unit
    pango_context_set_round_glyph_positions(context, FALSE);
    pango_context_set_base_dir(context, PANGO_DIRECTION_LTR);
}

}  // namespace

FontSystem& FontSystem::shared() {
    static FontSystem* system = new FontSystem();
    return *system;
}

FontSystem::FontSystem() {
    map_ = pango_cairo_font_map_new_for_font_type(CAIRO_FONT_TYPE_FT);
    std::string file = systemFamilyFile();
    FcConfig* config = file.empty() ? nullptr : pinnedConfig(file);
    if (config && map_ && PANGO_IS_FC_FONT_MAP(map_)) {
        pango_fc_font_map_set_config(PANGO_FC_FONT_MAP(map_), config);
        FcConfigDestroy(config);  // the font map holds its own reference
        pinned_ = true;
    } else {
        if (config)
            FcConfigDestroy(config);
        foundation::logLine(
            "graphics: the system font family is not installed; text uses the machine's "
            "default font");
        if (!map_)
            map_ = pango_cairo_font_map_new();
    }
    measuring_ = createContext();
}

PangoContext* FontSystem::createContext() const {
    PangoContext* context = pango_font_map_create_context(map_);
    applyFixedOptions(context);
    return context;
}

const PangoFontDescription* FontSystem::description(const Font& font) {
    auto key = std::make_pair(font.pointSize, font.weight);
    auto it = descriptions_.find(key);
    if (it != descriptions_.end())
        return it->second;
    PangoFontDescription* d = pango_font_description_new();
    pango_font_description_set_family(d, kSystemFamily);
    switch (font.weight) {
        case Font::Weight::Light:
            pango_font_description_set_weight(d, PANGO_WEIGHT_LIGHT);
            break;
        case Font::Weight::Bold:
            pango_font_description_set_weight(d, PANGO_WEIGHT_BOLD);
            break;
        case Font::Weight::Regular:
            pango_font_description_set_weight(d, PANGO_WEIGHT_NORMAL);
            break;
    }
    double size = font.pointSize > 0 ? font.pointSize : 1;
    pango_font_description_set_absolute_size(d, size * PANGO_SCALE);
    descriptions_.emplace(key, d);
    return d;
}

}  // namespace gfx
