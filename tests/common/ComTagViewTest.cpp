/*
 * Checks how ComTagView turns a list of texts into bordered labels. Each label is sized from the
 * measured text plus fixed padding and placed left to right with a five-point gap. A label moves
 * to a new row when it would pass the view's width. The tests recompute the expected frames with
 * the same measurement helper, so they follow the platform's font metrics. They also cover reflow
 * after a resize, a first tag wider than the view, and each addTags call replacing all subviews.
 */
#include <gtest/gtest.h>

#include "common/ComTagView.h"
#include "platform/graphics/TextMeasure.h"

namespace {

// Measures with the 13-point system font in a 2000 by 2000 box, which is large enough that none of
// these single-line texts wraps.
gfx::Rect measured(const std::string& text) {
    return gfx::TextMeasure::boundingRect(text, gfx::Font::systemFont(13), {2000, 2000});
}

}  // namespace

TEST(ComTagView, LabelSizeAndLook) {
    auto view = ComTagView::create({0, 0, 300, 100});
    view->addTags({"喜剧"});
    ASSERT_EQ(view->tagViewAry.size(), 1u);
    auto label = view->tagViewAry[0];
    gfx::Rect r = measured("喜剧");
    ASSERT_GT(r.width(), 0);
    // The label adds 16 points of width and 4 of height to the text's bounds; a 26 by 16 text
    // gives a 42 by 20 frame at the origin.
    EXPECT_EQ(label->frame(), gfx::Rect(0, 0, r.width() + 16, r.height() + 4));
    EXPECT_EQ(label->text(), "喜剧");
    EXPECT_EQ(label->textAlignment(), ui::TextAlignment::Center);
    EXPECT_EQ(label->font(), gfx::Font::systemFont(13));
    EXPECT_EQ(label->textColor(), gfx::Color::rgb255(88, 81, 83));
    EXPECT_TRUE(label->layer().masksToBounds);
    // A corner radius of half the label's height rounds both ends fully.
    EXPECT_DOUBLE_EQ(label->layer().cornerRadius, (r.height() + 4) / 2);
    EXPECT_EQ(label->layer().borderColor, gfx::Color::rgb255(88, 81, 83));
    EXPECT_EQ(label->layer().borderWidth, 1.0);
    EXPECT_EQ(view->subviews().size(), 1u);
}

TEST(ComTagView, TagsFlowIntoRowsFivePointsApart) {
    auto view = ComTagView::create({0, 0, 200, 300});
    std::vector<std::string> texts = {"动作",   "科幻", "冒险",     "爱情片", "喜剧",
                                      "纪录片", "动画", "悬疑惊悚", "战争",   "历史"};
    view->addTags(texts);
    EXPECT_EQ(view->tagAry, texts);
    ASSERT_EQ(view->tagViewAry.size(), texts.size());

    // The expected places, worked out from the measured sizes.
    double x = 0, y = 0;
    int rows = 1;
    for (std::size_t i = 0; i < texts.size(); ++i) {
        gfx::Rect r = measured(texts[i]);
        double w = r.width() + 16, h = r.height() + 4;
        // Applies the wrap rule before placing: a tag that would end past 200 moves down by its
        // own height plus 5 and returns to x 0.
        if (x + w > 200) {
            y += h + 5;
            x = 0;
            ++rows;
        }
        EXPECT_EQ(view->tagViewAry[i]->frame(), gfx::Rect(x, y, w, h)) << texts[i];
        EXPECT_EQ(view->tagViewAry[i]->text(), texts[i]);
        x += w + 5;
    }
    // Ten tags in 200 points take at least three rows, so the wrap path runs more than once.
    EXPECT_GT(rows, 2);
    EXPECT_EQ(view->frame(), gfx::Rect(0, 0, 200, 300));  // its own size is left alone
}

TEST(ComTagView, WidthChangeReflowsWhenDrawn) {
    auto view = ComTagView::create({0, 0, 1000, 40});
    view->addTags({"a", "b", "c"});
    EXPECT_EQ(view->tagViewAry[2]->frame().y(), 0);
    double w = view->tagViewAry[0]->frame().width();
    // The new width equals the first tag's width, so a second tag on any row would pass the edge.
    view->setFrame({0, 0, w, 40});  // room for one tag a row
    // Layout is redone only when the view is drawn, so the frames change only after display.
    view->display();
    double h = view->tagViewAry[0]->frame().height();
    EXPECT_EQ(view->tagViewAry[1]->frame().origin, gfx::Point(0, h + 5));
    EXPECT_EQ(view->tagViewAry[2]->frame().origin, gfx::Point(0, 2 * (h + 5)));
}

TEST(ComTagView, WideFirstTagStartsBelowAnEmptyRow) {
    auto view = ComTagView::create({0, 0, 30, 100});
    view->addTags({"一个很长很长的标签", "短"});
    auto first = view->tagViewAry[0]->frame();
    // The wrap test runs even for the first tag at x 0, so a tag wider than the view leaves row 0
    // empty.
    EXPECT_EQ(first.origin, gfx::Point(0, first.height() + 5));
    // The next tag is tested against the row the wide one made, so it wraps too.
    auto second = view->tagViewAry[1]->frame();
    // The second tag's y is the first tag's y plus the second tag's own height plus 5.
    EXPECT_EQ(second.origin, gfx::Point(0, first.y() + second.height() + 5));
}

TEST(ComTagView, NewTagsReplaceEverySubview) {
    auto view = ComTagView::create({0, 0, 300, 100});
    view->addSubview(ui::View::create());
    view->addTags({"a", "b"});
    // Two subviews, not three, because addTags removed the plain view added before it.
    EXPECT_EQ(view->subviews().size(), 2u);
    view->addTags({});
    EXPECT_TRUE(view->subviews().empty());
    EXPECT_TRUE(view->tagViewAry.empty());
}
