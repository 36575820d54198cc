#pragma once

#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <tuple>
#include <vector>

#include "platform/ui/CollectionViewCell.h"
#include "platform/ui/CollectionViewDataSource.h"
#include "platform/ui/CollectionViewFlowLayout.h"
#include "platform/ui/CollectionViewReusableView.h"
#include "platform/ui/IndexPath.h"
#include "platform/ui/LayoutPassLoop.h"
#include "platform/ui/ReuseQueue.h"
#include "platform/ui/ScrollView.h"

namespace ui {

// Sections of items laid out by a flow layout over a scroll view. As with tables, reloadData
// reads the counts and sizes, only what meets the visible rectangle is asked for, and views
// with a reuse identifier go back to their queue when they leave the screen and on reload.
class CollectionView : public ScrollView {
  public:
    static inline const std::string elementKindSectionHeader = "header";
    static inline const std::string elementKindSectionFooter = "footer";
    using CellFactory = std::function<std::shared_ptr<CollectionViewCell>()>;
    using ViewFactory = std::function<std::shared_ptr<CollectionViewReusableView>()>;

    static std::shared_ptr<CollectionView> create(const gfx::Rect& frame = {},
                                                  const CollectionViewFlowLayout& layout = {});
    ~CollectionView() override;

    // Both held weakly.
    std::shared_ptr<CollectionViewDataSource> dataSource() const { return dataSource_.lock(); }
    void setDataSource(std::weak_ptr<CollectionViewDataSource> dataSource);
    std::shared_ptr<CollectionViewDelegate> delegate() const { return delegate_.lock(); }
    void setDelegate(std::weak_ptr<CollectionViewDelegate> delegate);

    CollectionViewFlowLayout& flowLayout() { return layout_; }
    const CollectionViewFlowLayout& flowLayout() const { return layout_; }

    void reloadData();
    bool hasLoadedData() const { return loaded_; }
    int numberOfSections() const { return static_cast<int>(sections_.size()); }
    int numberOfItemsInSection(int section) const;
    gfx::Rect frameForItemAtIndexPath(const IndexPath& indexPath) const;

    // Views on the screen.
    std::shared_ptr<CollectionViewCell> cellForItemAtIndexPath(const IndexPath& indexPath) const;
    std::vector<IndexPath> indexPathsForVisibleItems() const;
    std::shared_ptr<CollectionViewReusableView> supplementaryViewForElementKind(
        const std::string& kind, int section) const;

    // Always a view: a free one of the identifier, or a new one from its prototype.
    std::shared_ptr<CollectionViewCell> dequeueReusableCellWithReuseIdentifier(
        const std::string& identifier, const IndexPath& indexPath);
    std::shared_ptr<CollectionViewReusableView> dequeueReusableSupplementaryViewOfKind(
        const std::string& kind, const std::string& identifier, const IndexPath& indexPath);
    void registerPrototype(const std::string& identifier, CellFactory factory);
    void registerSupplementaryPrototype(const std::string& kind, const std::string& identifier,
                                        ViewFactory factory);

    // A user's tap on an item (scrolled into view first); false when it is not in the collection.
    bool simulateTapOnItem(const IndexPath& indexPath);

    void layoutSubviews() override;
    void boundsDidChange() override;

  protected:
    CollectionView(const gfx::Rect& frame, const CollectionViewFlowLayout& layout);
    void contentOffsetDidChange() override;

  private:
    enum class Element { Cell, Header, Footer };
    using Key = std::tuple<int, int, Element>;  // section, item, element
    struct Section {
        gfx::Rect header;
        gfx::Rect footer;
        std::vector<gfx::Rect> items;
    };

    void loadLayout();
    void layoutVisibleElements();
    void layoutPass();
    std::shared_ptr<CollectionViewReusableView> makeElement(const Key& key);
    void recycle(Element element, const std::shared_ptr<CollectionViewReusableView>& view);
    void recycleAll();
    bool contains(const IndexPath& indexPath) const;
    static std::string queueName(Element element, const std::string& identifier);

    std::weak_ptr<CollectionViewDataSource> dataSource_;
    std::weak_ptr<CollectionViewDelegate> delegate_;
    CollectionViewFlowLayout layout_;
    bool loaded_ = false;
    std::vector<Section> sections_;
    std::map<Key, std::shared_ptr<CollectionViewReusableView>> visible_;
    ReuseQueue<CollectionViewReusableView> reuseQueue_;  // by queueName
    LayoutPassLoop layoutLoop_;
};

}  // namespace ui
