#pragma once

#include "platform/graphics/Geometry.h"

namespace ui {

// How a collection view lays out its sections from top to bottom: a header, the items in rows
// from left to right (a row wraps when the next item does not fit), a footer.
struct CollectionViewFlowLayout {
    gfx::Size itemSize{50, 50};
    double minimumLineSpacing = 10;
    double minimumInteritemSpacing = 10;
    gfx::EdgeInsets sectionInset;
    gfx::Size headerReferenceSize;  // only the height counts: headers span the width
    gfx::Size footerReferenceSize;
};

}  // namespace ui
