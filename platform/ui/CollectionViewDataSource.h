#pragma once

#include <memory>
#include <string>

#include "platform/graphics/Geometry.h"
#include "platform/ui/CollectionViewFlowLayout.h"
#include "platform/ui/IndexPath.h"
#include "platform/ui/ScrollViewDelegate.h"

namespace ui {

class CollectionView;
class CollectionViewCell;
class CollectionViewReusableView;

// What a collection view asks of its screen; counts and sizes are read at reloadData.
class CollectionViewDataSource {
  public:
    virtual ~CollectionViewDataSource() = default;

    virtual int numberOfSectionsInCollectionView(CollectionView&) { return 1; }
    virtual int numberOfItemsInSection(CollectionView& collectionView, int section) = 0;
    virtual std::shared_ptr<CollectionViewCell> cellForItemAtIndexPath(
        CollectionView& collectionView, const IndexPath& indexPath) = 0;
    // A header or footer (kind CollectionView::elementKindSectionHeader or ...Footer); asked only
    // for sections where its size is not empty. The index path's item is 0.
    virtual std::shared_ptr<CollectionViewReusableView> viewForSupplementaryElementOfKind(
        CollectionView&, const std::string& /*kind*/, const IndexPath&) {
        return nullptr;
    }
};

// What a collection view tells its screen, and the flow layout's sizes per item and section
// (defaults: the layout's own).
class CollectionViewDelegate : public ScrollViewDelegate {
  public:
    virtual void didSelectItemAtIndexPath(CollectionView&, const IndexPath&) {}
    virtual gfx::Size sizeForItemAtIndexPath(CollectionView&,
                                             const CollectionViewFlowLayout& layout,
                                             const IndexPath&) {
        return layout.itemSize;
    }
    virtual gfx::Size referenceSizeForHeaderInSection(CollectionView&,
                                                      const CollectionViewFlowLayout& layout, int) {
        return layout.headerReferenceSize;
    }
    virtual gfx::Size referenceSizeForFooterInSection(CollectionView&,
                                                      const CollectionViewFlowLayout& layout, int) {
        return layout.footerReferenceSize;
    }
};

}  // namespace ui
