/*
 * Holds the default style sheet as one CSS text. It covers display roles for block, hidden, list
 * and table elements, heading sizes and margins, the styling of inline tags, and the link colour.
 * It is defined once here and declared extern in the header, so every page starts from the same
 * text.
 */
#include "platform/ui/web/DefaultStyle.h"

namespace ui::web {

// The raw-string delimiter lets the CSS hold quotes and # colours without escapes, and the text
// begins with a newline. Sizes in em follow CSS: an h1 inside a 12px body gets 2em = 24px, and its
// 0.67em margins use its own size, about 16px.
const char* const kDefaultStyle = R"CSS(
html, address, blockquote, body, dd, div, dl, dt, fieldset, form, frame, frameset, h1, h2, h3,
h4, h5, h6, noframes, ol, p, ul, center, dir, hr, menu, pre, article, aside, footer, header,
nav, section, main, figure, figcaption, details, summary { display: block; }
head, script, style, title, meta, link, base, template, noscript { display: none; }
html { background-color: white; color: black; }
body { margin: 8px; line-height: normal; }
p, blockquote, ul, ol, dl, figure, pre { margin-top: 1em; margin-bottom: 1em; }
h1 { font-size: 2em; margin-top: 0.67em; margin-bottom: 0.67em; font-weight: bold; }
h2 { font-size: 1.5em; margin-top: 0.83em; margin-bottom: 0.83em; font-weight: bold; }
h3 { font-size: 1.17em; margin-top: 1em; margin-bottom: 1em; font-weight: bold; }
h4 { margin-top: 1.33em; margin-bottom: 1.33em; font-weight: bold; }
h5 { font-size: 0.83em; margin-top: 1.67em; margin-bottom: 1.67em; font-weight: bold; }
h6 { font-size: 0.67em; margin-top: 2.33em; margin-bottom: 2.33em; font-weight: bold; }
b, strong, th { font-weight: bold; }
i, em, cite, var, address { font-style: italic; }
u, ins { text-decoration: underline; }
s, strike, del { text-decoration: line-through; }
small { font-size: 0.83em; }
big { font-size: 1.17em; }
sub { vertical-align: sub; font-size: 0.83em; }
sup { vertical-align: super; font-size: 0.83em; }
pre, code, kbd, samp, tt { font-family: monospace; }
pre { white-space: pre; }
br { display: block; }
a:link, a:visited, a { color: #0066cc; text-decoration: underline; cursor: pointer; }
img { display: inline-block; }
blockquote { margin-left: 40px; margin-right: 40px; }
ul, ol, menu, dir { padding-left: 40px; }
ul { list-style-type: disc; }
ol { list-style-type: decimal; }
li { display: list-item; }
ul ul, ol ul { list-style-type: circle; }
ul ul, ul ol, ol ul, ol ol { margin-top: 0; margin-bottom: 0; }
dd { margin-left: 40px; }
hr { border-style: inset; border-width: 1px; border-color: #c0c0c0; margin-top: 0.5em;
     margin-bottom: 0.5em; }
table { display: table; border-collapse: separate; border-spacing: 2px; }
thead { display: table-header-group; vertical-align: middle; }
tbody { display: table-row-group; vertical-align: middle; }
tfoot { display: table-footer-group; vertical-align: middle; }
tr { display: table-row; vertical-align: inherit; }
td, th { display: table-cell; vertical-align: inherit; padding: 1px; }
th { text-align: center; }
caption { display: table-caption; text-align: center; }
center { text-align: center; }
input, button, select, textarea { display: inline-block; }
)CSS";

}  // namespace ui::web
