// A bounded random run over the web page paths: pages built from pieces of HTML, CSS and script
// that are known to stress a parser and a layout, mutated byte by byte. Seeded, so a failure
// repeats: web_fuzz ROUNDS [SEED].
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <random>
#include <string>
#include <vector>

#include "tests/web/PageFuzzer.h"

namespace {

// The fragments are joined with no regard to nesting. Tags stay open, comments and CDATA go
// unclosed, and script and style text lands in markup as often as inside its element.
const std::vector<std::string> kPieces = {
    "<div>",
    "</div>",
    "<p>",
    "</p>",
    "<table>",
    "<tr>",
    "<td>",
    "</td>",
    "</table>",
    "<ul><li>",
    "<ol><li>",
    "</li>",
    "<img src='x.png' alt='a'>",
    "<img src=''>",
    "<a href='next.html'>",
    "</a>",
    "<br>",
    "<hr>",
    "<span style='display:inline-block;width:50px'>",
    "</span>",
    "<b><i><u>",
    "</u></i></b>",
    "<pre>",
    "</pre>",
    "<h1>",
    "</h1>",
    "text ",
    "中文字 ",
    "&amp;",
    "&#x1F600;",
    "&#0;",
    "<!--",
    "-->",
    "<![CDATA[",
    "]]>",
    "<script>",
    "</script>",
    "<style>",
    "</style>",
    "<title>",
    "</title>",
    "<div style='float:left;width:30%'>",
    "<div style='position:absolute;top:-10px;left:200%'>",
    "<div style='position:fixed'>",
    "<div style='height:1e9px'>",
    "<div style='width:-1px;margin:-50px'>",
    "<div style='overflow:hidden;height:10px'>",
    "<div style='display:table-cell'>",
    "<div style='border:3px solid red;border-radius:5px'>",
    "<div style='background:url(bg.png) repeat'>",
    "<li style='list-style-type:decimal'>",
    "<td colspan='1000000' rowspan='-1'>",
    "<div onclick='n++'>",
    "<div onclick='throw 1'>",
    "<div onclick='while(1){}'>",
    "<div id='a'>",
    "p { margin: 3em } ",
    "@import url(a.css); ",
    "@media (max-width: 100px) { div { display: none } } ",
    "div:nth-child(2n+1) { color: red } ",
    "* { font-size: 0 } ",
    "body { font-size: 400px } ",
    "var n = 0;",
    "document.getElementById('a').setAttribute('style', 'height:10px');",
    "document.getElementById('a').setAttribute('class', 'x');",
    "document.height;",
    "location.search;",
    "JSON.parse('{');",
    "new Array(1e7).join('x');",
    "(function f(){ f(); })();",
    "/(a*)*b/.test('aaaaaaaaaaaaaaaaaaaaaaaa');",
    "\"",
    "'",
    "<",
    ">",
    "/",
    "=",
    " ",
    "\n"};

std::string randomPage(std::mt19937& rng) {
    // count gives 0 to 60 pieces and piece draws uniformly from kPieces. The flips later take
    // count/10, so 0 to 6 bytes. Flips are skipped on an empty page, where the index range 0 to
    // size-1 would be invalid.
    std::uniform_int_distribution<std::size_t> count(0, 60), piece(0, kPieces.size() - 1);
    std::uniform_int_distribution<int> byte(0, 255), chance(0, 9);
    std::string page;
    std::size_t n = count(rng);
    for (std::size_t i = 0; i < n; ++i)
        page += kPieces[piece(rng)];
    // One page in ten gets a NUL byte followed by another 0 to 60 pieces. Because the page is
    // passed with its size, the bytes after the NUL still reach fuzzPage.
    if (chance(rng) == 0) {
        page += '\0';
        for (std::size_t i = 0, m = count(rng); i < m; ++i)
            page += kPieces[piece(rng)];
    }
    // Some bytes flipped at random.
    for (std::size_t i = 0, flips = page.empty() ? 0 : count(rng) / 10; i < flips; ++i)
        page[std::uniform_int_distribution<std::size_t>(0, page.size() - 1)(rng)] =
            static_cast<char>(byte(rng));
    return page;
}

}  // namespace

int main(int argc, char** argv) {
    // atol reads a missing number as 0, so a non-numeric first argument runs no rounds.
    long rounds = argc > 1 ? std::atol(argv[1]) : 1000;
    // The second argument is cast to unsigned, so a negative seed wraps rather than failing.
    unsigned seed = argc > 2 ? static_cast<unsigned>(std::atol(argv[2])) : 20261214u;
    std::mt19937 rng(seed);
    // One generator runs through all rounds, so each page depends on every earlier draw. Repeating
    // a failing round needs the same seed and at least as many rounds.
    for (long i = 0; i < rounds; ++i) {
        std::string page = randomPage(rng);
        // The data and size are passed together, so the embedded NUL and any flipped zero bytes
        // stay part of the page.
        webfuzz::fuzzPage(reinterpret_cast<const std::uint8_t*>(page.data()), page.size());
    }
    // The message is printed whenever the loop completes, that is, once every round has returned.
    std::printf("web_fuzz: %ld rounds, seed %u, nothing found\n", rounds, seed);
    return 0;
}
