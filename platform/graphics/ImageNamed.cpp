// Named images: resources/images/<name>.png, loaded once and cached.
#include <cstdlib>
#include <filesystem>
#include <map>

#include "platform/foundation/Log.h"
#include "platform/graphics/Image.h"

#ifndef DOVREL_DEFAULT_RESOURCES
#define DOVREL_DEFAULT_RESOURCES "resources"
#endif

namespace gfx {

namespace {

// Process-wide cache keyed by base name, created on first use.
std::map<std::string, std::shared_ptr<Image>>& namedCache() {
    static std::map<std::string, std::shared_ptr<Image>> cache;
    return cache;
}

// Strips one trailing ".png" only when something precedes it: "icon.png" gives "icon", while
// ".png" stays as it is.
std::string baseName(const std::string& name) {
    const std::string ext = ".png";
    if (name.size() > ext.size() && name.compare(name.size() - ext.size(), ext.size(), ext) == 0)
        return name.substr(0, name.size() - ext.size());
    return name;
}

}  // namespace

std::string Image::imagesFolder() {
    std::string folder;
    // An empty variable counts as unset and falls through to the next choice.
    if (const char* r = std::getenv("DOVREL_RESOURCES"); r && *r) {
        folder = r;
    } else if (const char* s = std::getenv("DOVREL_SOURCE_DIR"); s && *s) {
        folder = s;
        folder += "/resources";
    } else {
        folder = DOVREL_DEFAULT_RESOURCES;
    }
    folder += "/images";
    return folder;
}

void Image::clearNamedCache() {
    namedCache().clear();
}

// Keyed by base name, so "icon" and "icon.png" share one entry. Only found images are cached, so a
// missing name is searched for and logged on every call.
std::shared_ptr<Image> Image::named(const std::string& name) {
    std::string base = baseName(name);
    auto& cache = namedCache();
    if (auto it = cache.find(base); it != cache.end())
        return it->second;
    if (!base.empty()) {
        std::string folder = imagesFolder();
        // The @2x file is tried first; if it exists but fails to decode, the plain file is tried
        // next.
        const std::pair<const char*, double> variants[] = {{"@2x.png", 2.0}, {".png", 1.0}};
        for (const auto& [suffix, scale] : variants) {
            std::string path = folder + "/" + base + suffix;
            std::error_code ec;
            // The error_code overload turns filesystem errors into "not a file" instead of
            // exceptions.
            if (!std::filesystem::is_regular_file(path, ec))
                continue;
            if (auto image = fromFile(path, scale)) {
                image->setName(base);
                cache.emplace(base, image);
                return image;
            }
        }
    }
    foundation::logLine("graphics: no image named \"" + name + "\"");
    return nullptr;
}

}  // namespace gfx
