#pragma once

namespace ui::web {

// The styles every page starts from: what each element looks like before the page's own rules.
extern const char* const kDefaultStyle;

}  // namespace ui::web
