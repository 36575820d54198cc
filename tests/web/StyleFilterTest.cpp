#include "platform/ui/web/StyleFilter.h"

#include <gtest/gtest.h>
#include <litehtml/litehtml.h>
#include <litehtml/stylesheet.h>

#include <algorithm>
#include <random>
#include <string>
#include <vector>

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
        // A block closing around formatting elements leaves them to be opened again, inside
        // whatever holds the next text or inline tag.
        {"formatting tags left open are reopened in each later block",
         "<div><b class=1><i>x</div><div>y</div><div>z</div>", 3, 9, 3, 0, 3},
        {"not those closed, nor those whose end tag came after their block",
         "<div><b>x</b></div><div><i>y</div></i><p>z</p>", 2, 5, 3, 0, 3},
        {"at most three alike are reopened", "<div><b><b><b><b><b></div><p>x</p>", 6, 10, 1, 0, 3},
        {"a paragraph closes what was opened in it", "<p><b class=1>x</p><p>y<div>z</div>", 2, 6, 3,
         0, 5},
        {"nor in a table's next cell", "<table><tr><td><b>x</td><td>y</td></tr></table>", 4, 5, 2,
         2, 2},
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

// The parser compares each attribute of a tag with those before it: a tag costs its attributes
// squared. Read as the parser's tag states read them, from wherever a tag could start.
TEST(PageShapeTest, AttributesAreCountedAsTheParserReadsThemWhereverATagCouldStart) {
    struct Case {
        std::string name, html;
        double pairs;
    } cases[] = {
        {"names, values and blanks", "<p a b=1 c = '2' d=\"3\">x</p>", 16},
        {"tags add up, end tags as well", "<p a b>x</p c><br d>", 4 + 1 + 1},
        {"a quoted value hides an end", "<p a='x>y' b>z", 4},
        {"an unquoted value does not", "<p a=x>y b>z", 1},
        {"names right after a quoted value or a slash", "<p a=\"\"b/c/d=''e>", 25},
        {"an equals sign where a name begins is one", "<p = a>", 4},
        {"a tag the page ends in", "<p a b c", 9},
        {"a comment the parser ends early hides nothing", "<!--><p a b>-->", 4},
        {"nor does text that might be a title's or a script's",
         "<title><script></title><p a b c></script>", 9},
        {"no tag: no letter after the bracket", "< a b> <1 c d> x<=y", 0},
    };
    for (const auto& c : cases)
        EXPECT_EQ(PageShape::of(c.html, splitIntoWordsAndSpaces).attributePairs, c.pairs) << c.name;
}

TEST(StyleFilterTest, KeepsTheRulesAPageCanAffordInTheirOrder) {
    PageShape small = PageShape::of(repeatedText("<div>", 10), splitIntoWordsAndSpaces);
    PageShape deep = PageShape::of(repeatedText("<div>", 250), splitIntoWordsAndSpaces);
    PageShape middling = PageShape::of(repeatedText("<div>", 26), splitIntoWordsAndSpaces);
    struct Case {
        std::string name;
        const PageShape& shape;
        std::string css, kept;
    } cases[] = {
        {"plain rules", small, "p { color: red }\ndiv>p+a~b, .c {x:y}",
         "p{ color: red }div>p+a~b, .c{x:y}"},
        {"comments go, and a brace in a string takes its rule or declaration with it", small,
         "/* } */ a[title='}{,'] { x:y } b { content: \"}\"; color: red } c:not(.x, .y) {}",
         "b{color: red;}c:not(.x, .y){}"},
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
        // The engine fails on a media query with a parenthesis left open: the whole page with it.
        {"media it cannot read take their rules with them", small,
         "@media (,y) {p{x:y}} @import url(a.css) (,y); "
         "@media screen and (min-width: 10px), print {q{x:y}} @media screen, ( {p{x:y}}",
         "@media screen and (min-width: 10px), print{q{x:y}}"},
        // The engine takes what follows an import's address as its media, block and all.
        {"an import has no block", small,
         "@import url(a.css) {a: (,y} @imports{a: (,y} @import url(b.css); p{x:y}",
         "@import url(b.css);p{x:y}"},
        {"blocks nested up to the bound are kept, deeper ones dropped with their rules", small,
         repeatedText("@media screen{", 8) + "p{x:y}" + repeatedText("}", 8) +
             repeatedText("@media{", 9) + "q{x:y}" + repeatedText("}", 9) + "a{x:y}",
         repeatedText("@media screen{", 8) + "p{x:y}" + repeatedText("}", 8) + "@media{" +
             repeatedText("@media{", 7) + repeatedText("}", 8) + "a{x:y}"},
        {"a block left open runs to the end", small, "p { color: red", "p{ color: red}"},
        {"statements that are not at-rules are dropped", small, "garbage; p {x:y}", "p{x:y}"},
        {"an empty selector is no rule", small, "{x:y} , p {x:y} p {x:y}", "p{x:y}"},
        {"descendant combinators on a deep page cost more than it can afford", deep,
         "p div div div div {x:y} div div {x:y} div > div > div > div > div {x:y}",
         "div div{x:y}div > div > div > div > div{x:y}"},
        // Failing, it tries every chain of the page's ancestors shorter than itself.
        {"more descendant combinators than the page is deep", middling,
         repeatedText("div ", 30) + "p {x:y} p {x:y}", "p{x:y}"},
    };
    for (const auto& c : cases) {
        StyleFilter filter(c.shape);
        EXPECT_EQ(filter.admit(c.css), c.kept) << c.name;
    }
}

// What the HTML engine itself reads from a sheet: each selector's parts, its descendant
// combinators and its rightmost tag.
struct EngineSelector {
    std::size_t parts = 0, descendants = 0;
    std::string tag;
};

std::vector<EngineSelector> engineReading(const std::string& css) {
    litehtml::css sheet;
    sheet.parse_stylesheet(css.c_str(), nullptr, nullptr, nullptr);
    std::vector<EngineSelector> selectors;
    for (const auto& selector : sheet.selectors()) {
        EngineSelector read;
        read.tag = selector->m_right.m_tag;
        for (auto part = selector; part; part = part->m_left) {
            ++read.parts;
            if (part->m_left && part->m_combinator == litehtml::combinator_descendant)
                ++read.descendants;
        }
        selectors.push_back(read);
    }
    return selectors;
}

// On a page 250 elements deep, a selector with three descendant combinators would take some
// 10^8 steps to match: no more than two are affordable.
constexpr std::size_t kDeepPageDescendants = 2;

// Sheets whose rules, read as the engine reads them, hide a rule of 31 parts: passed on as they
// are, matching it takes minutes (or, repeated, gigabytes). The rule after them still applies.
TEST(StyleFilterTest, TheEngineReadsNoRuleThatDidNotPass) {
    PageShape deep = PageShape::of(repeatedText("<div>", 250), splitIntoWordsAndSpaces);
    const std::string hidden = repeatedText("div ", 30) + "div";
    struct Case {
        std::string name, css;
    } cases[] = {
        {"inside a declaration's block", "p{x:{} " + hidden + "{color:blue}}"},
        {"after a quoted brace", "p{content:\"} " + hidden + "{color:blue} \"}"},
        {"after a brace in single quotes", "p{content:'} " + hidden + "{color:blue} '}"},
        {"in a media block", "@media screen{p{content:\"} " + hidden + "{color:blue} \"}}"},
        {"in a font face", "@font-face{src:\"} " + hidden + "{color:blue} \"}"},
        {"in a selector's string", "p[title=\"{x:y} " + hidden + "{color:blue} \"]{x:y}"},
        {"in a selector's brackets", "p[x{a:b} " + hidden + "{c:d} y]{e:f}"},
        {"after an import's quoted semicolon", "@import \"a;" + hidden + "{color:blue} \";"},
        {"after a media query's quoted semicolon",
         "@media screen and \"a;" + hidden + "{color:blue} \"{p{x:y}}"},
        {"behind a comment opened in a string",
         "p{x:\"/*\"} q{y:\"*/ } " + hidden + "{color:blue} \"}"},
        {"after a comma in parentheses", "b:not(x, " + hidden + "){color:blue}"},
        {"after a comma in single quotes", "b[x='x, " + hidden + "']{color:blue}"},
        {"in double quotes", "b\"x " + hidden + "\"{color:blue}"},
    };
    for (const auto& c : cases) {
        StyleFilter filter(deep);
        std::string handedOn = filter.admit(c.css + " q{color:red}");
        bool lastRuleRead = false;
        for (const auto& selector : engineReading(handedOn)) {
            EXPECT_LE(selector.parts, StyleFilter::kMaxCompounds) << c.name << ": " << handedOn;
            EXPECT_LE(selector.descendants, kDeepPageDescendants) << c.name << ": " << handedOn;
            lastRuleRead = lastRuleRead || selector.tag == "q";
        }
        EXPECT_TRUE(lastRuleRead) << c.name << ": " << handedOn;
    }
}

// Random sheets of the pieces that make readings differ: whatever the filter hands on, the
// engine reads from it only selectors that the page can afford.
TEST(StyleFilterTest, WhateverTheSheetTheEngineReadsOnlyAffordableSelectors) {
    PageShape deep = PageShape::of(repeatedText("<div>", 250), splitIntoWordsAndSpaces);
    const std::vector<std::string> pieces = {
        "div",      "div",       " ",   " ",     ">",
        "~",        "+",         ",",   "{",     "}",
        "\"",       "'",         "(",   ")",     "[",
        "]",        ";",         "/*",  "*/",    "\n",
        "\\",       "=",         "x:y", ":not(", "@media screen",
        "@import ", "@font-face"};
    std::mt19937 random(20240611);
    for (int round = 0; round < 3000; ++round) {
        std::string css;
        for (int n = int(random() % 120); n > 0; --n)
            css += pieces[random() % pieces.size()];
        StyleFilter filter(deep);
        SCOPED_TRACE(css);
        std::string handedOn = filter.admit(css);
        SCOPED_TRACE(handedOn);
        auto selectors = engineReading(handedOn);
        for (const auto& selector : selectors) {
            ASSERT_LE(selector.parts, StyleFilter::kMaxCompounds);
            ASSERT_LE(selector.descendants, kDeepPageDescendants);
        }
        ASSERT_LE(double(selectors.size()) * 252, StyleFilter::kMaxRuleElements);
    }
}

TEST(StyleFilterTest, MediaTheEngineCanRead) {
    for (const char* media : {"", "screen", "print, screen", "(min-width: 10em)", "()",
                              "screen and (max-width: 600px), (orientation: landscape)"})
        EXPECT_TRUE(StyleFilter::mediaReadable(media)) << media;
    for (const char* media : {"(", "screen and (", "( ,y)", "screen, (a, b)", "(x))("})
        EXPECT_FALSE(StyleFilter::mediaReadable(media)) << media;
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

// The engine parses the text inside a pseudo-class's parentheses at every match, and matches
// what a :not holds as well.
TEST(StyleFilterTest, SelectorsInsideNotAreCosted) {
    PageShape divs = PageShape::of(repeatedText("<div>x</div>", 5000), splitIntoWordsAndSpaces);
    StyleFilter flat(divs);
    std::string rule = "div" + repeatedText(":not(p)", 280) + "{x:y}";
    std::size_t kept = flat.admit(repeatedText(rule, 10)).size() / rule.size();
    EXPECT_GE(kept, 1u);
    EXPECT_LE(kept, 3u);

    PageShape small = PageShape::of("<div>x</div>", splitIntoWordsAndSpaces);
    auto nested = [](int n) {
        return "div" + repeatedText(":not(", n) + "p" + repeatedText(")", n) + "{x:y}";
    };
    StyleFilter shallow(small), deep(small);
    EXPECT_EQ(shallow.admit(nested(8) + "q{x:y}"), nested(8) + "q{x:y}");
    EXPECT_EQ(deep.admit(nested(300) + "q{x:y}"), "q{x:y}");
}

// Each element a rule applies to parses its declarations anew.
TEST(StyleFilterTest, RulesAreCostedByWhatTheyDeclare) {
    PageShape shape = PageShape::of(repeatedText("<p>x</p>", 10000), splitIntoWordsAndSpaces);
    struct Case {
        std::string name, rule;
        std::size_t kept;
    } cases[] = {
        {"one declaration", "p{color:red}", 131},
        {"a hundred", "p{" + repeatedText("color:red;", 100) + "}",
         std::size_t(StyleFilter::kMaxRuleElements / (10002 * 100))},
        {"one as long as a hundred", "p{font-family:" + std::string(3200, 'a') + "}",
         std::size_t(StyleFilter::kMaxRuleElements / (10002 * 100))},
    };
    for (const auto& c : cases) {
        StyleFilter filter(shape);
        EXPECT_EQ(filter.admit(repeatedText(c.rule, 131)).size() / c.rule.size(), c.kept) << c.name;
    }
}

TEST(StyleFilterTest, RulesTimesElementsAreBounded) {
    PageShape shape = PageShape::of(repeatedText("<p>x</p>", 20000), splitIntoWordsAndSpaces);
    StyleFilter filter(shape);
    std::string kept = filter.admit(repeatedText("p{x:y}", 1000));
    // Each rule is matched against every element: at most kMaxRuleElements of those pairs.
    EXPECT_EQ(kept.size() / 6, std::size_t(StyleFilter::kMaxRuleElements / 20002));
}

// The declarations a filtered sheet (or style attribute) hands on, in order, as the engine splits
// them; those blanked out are gone.
std::vector<std::string> declarationsOf(const std::string& handedOn) {
    std::vector<std::string> kept;
    std::string declaration;
    bool inBlock = handedOn.find('{') == std::string::npos;
    char quote = 0;
    for (char c : handedOn + ";") {
        if (quote || c == '"') {
            quote = quote == c ? 0 : quote ? quote : c;
        } else if (c == '{' || c == '}') {
            inBlock = c == '{';
            c = ';';
        }
        if (quote || c != ';') {
            declaration += inBlock ? std::string(1, c) : "";
            continue;
        }
        auto first = declaration.find_first_not_of(' ');
        if (first != std::string::npos)
            kept.push_back(
                declaration.substr(first, declaration.find_last_not_of(' ') - first + 1));
        declaration.clear();
    }
    return kept;
}

// The engine puts a property's text in place of var() until none is left: a property that
// reaches itself makes it loop for ever.
TEST(StyleFilterTest, NoCustomPropertyThatCouldReachItselfIsHandedOn) {
    PageShape shape = PageShape::of("<p>x</p>", splitIntoWordsAndSpaces);
    using List = std::vector<std::string>;
    struct Case {
        std::string name, css;
        List kept;
    } cases[] = {
        {"itself", "p{--a:var(--a);width:var(--a)}", List{"width:var(--a)"}},
        {"itself, on another element", "html{--a:var(--a)} p{color:var(--a)}",
         List{"color:var(--a)"}},
        {"each other", "p{--a:var(--b);--b:var(--a);color:var(--a)}",
         List{"--a:var(--b)", "color:var(--a)"}},
        {"through a third, in any case and blanks", "p{--a:var( --b ) red} q{--B:var(--c)}",
         List{"--a:var( --b ) red", "--B:var(--c)"}},
        {"and the one closing the ring", "p{--a:var( --b ) red} q{--B:var(--c)} r{--c:var(--A)}",
         List{"--a:var( --b ) red", "--B:var(--c)"}},
        {"chains and properties defined twice are kept",
         "p{--a:red;--b:var(--a);--a:blue;color:var(--b) !important}",
         List{"--a:red", "--b:var(--a)", "--a:blue", "color:var(--b) !important"}},
        // Read up to the first closing parenthesis, any property by name, spliced as text.
        {"var() of anything but a custom property's name",
         "div{width:var(width);color:var(--a, red);top:var(--a(x));x:var(--a;y:1}", List{"y:1"}},
        {"text after it that would join a var( of its own", "p{--v:v;width:var(--v)ar(--w)}",
         List{"--v:v"}},
        {"declarations split where the engine splits them",
         "p{content:\"a;--a:var(--a)\";--b:x;--b:var(--b)}",
         List{"content:\"a;--a:var(--a)\"", "--b:x"}},
    };
    for (const auto& c : cases) {
        StyleFilter filter(shape);
        EXPECT_EQ(declarationsOf(filter.admit(c.css)), c.kept) << c.name;
    }
}

// Pages may bring their properties in several sheets and style attributes, and scripts later:
// a cycle is refused wherever its last link comes from.
TEST(StyleFilterTest, CustomPropertiesAreOnePageWide) {
    PageShape shape = PageShape::of("<p>x</p>", splitIntoWordsAndSpaces);
    StyleFilter filter(shape);
    EXPECT_EQ(filter.admit("p{--a:var(--b)}"), "p{--a:var(--b)}");
    EXPECT_EQ(declarationsOf(filter.admitInline("--b:var(--c);color:red")),
              (std::vector<std::string>{"--b:var(--c)", "color:red"}));
    EXPECT_EQ(declarationsOf(filter.admitInline("--c:var(--a);width:var(--c)")),
              std::vector<std::string>{"width:var(--c)"});
    EXPECT_EQ(declarationsOf(filter.admit("html{--c:1px;--c:var(--b)}")),
              std::vector<std::string>{"--c:1px"});
}

// Each var() puts in a value that may hold var()s: a property made of two of the previous one
// doubles at each step, and forty steps would take terabytes.
std::string doublingSteps(const std::string& name, const std::string& first, int steps) {
    std::string css = name + "0:" + first + ";";
    for (int i = 1; i <= steps; ++i) {
        std::string previous = "var(" + name + std::to_string(i - 1) + ")";
        css += name + std::to_string(i) + ":" + previous + " " + previous + ";";
    }
    return css;
}

// The first step of such a chain that was dropped (those after it name a property that is not
// there: the engine leaves them as they are).
int firstStepDropped(const std::string& name, const std::vector<std::string>& kept) {
    for (int i = 0;; ++i)
        if (std::find_if(kept.begin(), kept.end(), [&](const std::string& declaration) {
                return declaration.rfind(name + std::to_string(i) + ":", 0) == 0;
            }) == kept.end())
            return i;
}

TEST(StyleFilterTest, CustomPropertiesThatMultiplyAreCutWhereTheyWouldOutgrowThePage) {
    PageShape small = PageShape::of("<p>x</p>", splitIntoWordsAndSpaces);
    PageShape large = PageShape::of(repeatedText("<p>x</p>", 10000), splitIntoWordsAndSpaces);
    StyleFilter alone(small), onMany(large);
    int dropped = firstStepDropped(
        "--a", declarationsOf(alone.admitInline(doublingSteps("--a", "xxxxxxxx", 40))));
    EXPECT_GE(dropped, 8);
    EXPECT_LE(dropped, 16);
    // In a rule for every paragraph, each step costs ten thousand times as much.
    int droppedOnMany = firstStepDropped(
        "--a", declarationsOf(onMany.admit("p{" + doublingSteps("--a", "xxxxxxxx", 40) + "}")));
    EXPECT_LT(droppedOnMany, dropped);
    EXPECT_GE(droppedOnMany, 3);

    // A property that grows later grows every value made of it: past the bound it is refused.
    StyleFilter growing(small);
    EXPECT_EQ(
        firstStepDropped("--b", declarationsOf(growing.admitInline(doublingSteps("--b", "x", 8)))),
        9);
    std::string huge = "--b0:" + std::string(1 << 20, 'x');
    EXPECT_EQ(declarationsOf(growing.admitInline(huge)), std::vector<std::string>{});
    EXPECT_EQ(declarationsOf(growing.admitInline("--b0:y")), std::vector<std::string>{"--b0:y"});
}

}  // namespace
