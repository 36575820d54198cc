#include "platform/ui/web/StyleFilter.h"

#include <gtest/gtest.h>

#include <string>

#include "platform/ui/web/PageShape.h"

using ui::web::PageShape;
using ui::web::StyleFilter;

namespace {

std::size_t splitIntoWordsAndSpaces(std::string_view text) {
    std::size_t pieces = 0;
    bool word = false;
    for (char c : text) {
        bool space = c == ' ' || c == '\n';
        pieces += space || !word ? 1 : 0;
        word = !space;
    }
    return pieces;
}

std::string repeatedText(const std::string& piece, int times) {
    std::string out;
    for (int i = 0; i < times; ++i)
        out += piece;
    return out;
}

TEST(PageShapeTest, CountsWhatTheEngineWouldBuild) {
    struct Case {
        std::string name, html;
        std::size_t depth, elements, textPieces, tableCells, widestFamily;
    } cases[] = {
        {"text and elements", "<p>a b</p><div><span>c</span></div>", 2, 3, 4, 0, 2},
        {"void elements open no level", "<div><br><img><hr></div>", 1, 4, 0, 0, 3},
        {"list items close their siblings", "<ul><li>a<li>b<li>c</ul>", 2, 4, 3, 0, 3},
        {"a table's grid is its rows by its widest row",
         "<table><tr><td>a<td colspan='3'>b<tr><td>c</table>", 3, 6, 3, 8, 2},
        {"a colspan is read no larger than a browser's", "<table><tr><td colspan=99999>x</table>",
         3, 3, 1, 1000, 1},
        {"script and style text is split as well", "<style>p {}</style><script>var a = 1;</script>",
         0, 2, 10, 0, 2},
        {"comments are skipped", "<!-- <div><div> -->x", 0, 0, 1, 0, 0},
    };
    for (const auto& c : cases) {
        PageShape shape = PageShape::of(c.html, splitIntoWordsAndSpaces);
        EXPECT_EQ(shape.depth, c.depth) << c.name;
        EXPECT_EQ(shape.elements, c.elements) << c.name;
        EXPECT_EQ(shape.textPieces, c.textPieces) << c.name;
        EXPECT_EQ(shape.tableCells, c.tableCells) << c.name;
        EXPECT_EQ(shape.widestFamily, c.widestFamily) << c.name;
    }
}

TEST(StyleFilterTest, KeepsTheRulesAPageCanAffordInTheirOrder) {
    PageShape small = PageShape::of(repeatedText("<div>", 10), splitIntoWordsAndSpaces);
    PageShape deep = PageShape::of(repeatedText("<div>", 250), splitIntoWordsAndSpaces);
    struct Case {
        std::string name;
        const PageShape& shape;
        std::string css, kept;
    } cases[] = {
        {"plain rules", small, "p { color: red }\ndiv>p+a~b, .c {x:y}",
         "p{ color: red }div>p+a~b, .c{x:y}"},
        {"comments go, strings and brackets keep their braces and commas", small,
         "/* } */ a[title='}{,'] { content: \"}\" } b:not(.x, .y) {}",
         "a[title='}{,']{ content: \"}\" }b:not(.x, .y){}"},
        {"32 parts are kept, 33 are dropped with the whole rule", small,
         repeatedText("a ", 31) + "b {x:y} " + repeatedText("a ", 32) + "b, c {x:y} d {x:y}",
         repeatedText("a ", 31) + "b{x:y}d{x:y}"},
        {"combinators with or without blanks are one part boundary each", small,
         repeatedText("a>", 31) + "b {x:y}" + repeatedText("a > ", 32) + "b {x:y}",
         repeatedText("a>", 31) + "b{x:y}"},
        {"at-rules: statements kept, media blocks filtered, others as they are", small,
         "@import url(a.css); @media screen { " + repeatedText("a ", 40) +
             "{x:y} p {x:y} } @font-face { font-family: f }",
         "@import url(a.css);@media screen{p{x:y}}@font-face{ font-family: f }"},
        {"a block left open runs to the end", small, "p { color: red", "p{ color: red}"},
        {"statements that are not at-rules are dropped", small, "garbage; p {x:y}", "p{x:y}"},
        {"an empty selector is no rule", small, "{x:y} , p {x:y} p {x:y}", "p{x:y}"},
        {"descendant combinators on a deep page cost more than it can afford", deep,
         "p div div div div {x:y} div div {x:y} div > div > div > div > div {x:y}",
         "div div{x:y}div > div > div > div > div{x:y}"},
    };
    for (const auto& c : cases) {
        StyleFilter filter(c.shape);
        EXPECT_EQ(filter.admit(c.css), c.kept) << c.name;
    }
}

TEST(StyleFilterTest, StyleTextPastItsBoundIsIgnoredOverAllSheets) {
    PageShape shape = PageShape::of("<p>x</p>", splitIntoWordsAndSpaces);
    StyleFilter filter(shape);
    std::string rule = "p{x:y}";
    std::string sheet = repeatedText(rule, int(StyleFilter::kMaxStyleBytes / rule.size()) - 1);
    EXPECT_EQ(filter.admit(sheet), sheet);
    EXPECT_EQ(filter.admit("a{x:y}b{x:y}"), "a{x:y}");
    EXPECT_EQ(filter.admit("c{x:y}"), "");
}

TEST(StyleFilterTest, RulesTimesElementsAreBounded) {
    PageShape shape = PageShape::of(repeatedText("<p>x</p>", 20000), splitIntoWordsAndSpaces);
    StyleFilter filter(shape);
    std::string kept = filter.admit(repeatedText("p{x:y}", 1000));
    // Each rule is matched against every element: at most kMaxRuleElements of those pairs.
    EXPECT_EQ(kept.size() / 6, std::size_t(StyleFilter::kMaxRuleElements / 20002));
}

}  // namespace
