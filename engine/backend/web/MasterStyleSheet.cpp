/*
 * Holds the default style sheet as one string constant, which the web engine loads into its
 * litehtml context before it makes a page. Including the header matters here: a const at namespace
 * scope is private to its file unless an earlier declaration says extern.
 */
#include "engine/backend/web/MasterStyleSheet.h"

namespace engine {

// The raw string ends only at the closing parenthesis followed by css and a quote, so the rules
// may use parentheses and quotes freely. Margins in em count from the element's own font size: an
// h1 in a 16px body is 2em = 32px, and its margins are 0.67 * 32, about 21px. The rule for lists
// within lists has two element names in its selector, so it outweighs the 1em margins given to
// single lists.
const char* const kMasterStyleSheet = R"css(
html, body, div, p, address, blockquote, center, dl, dt, dd, form, fieldset, h1, h2, h3, h4,
h5, h6, header, footer, main, nav, section, article, aside, figure, figcaption, ol, ul, menu,
pre, hr, legend {
    display: block;
}
head, title, meta, link, style, script, noscript, template, base {
    display: none;
}
li { display: list-item; }
table { display: table; border-collapse: separate; border-spacing: 2px; }
caption { display: table-caption; text-align: center; }
thead { display: table-header-group; }
tbody { display: table-row-group; }
tfoot { display: table-footer-group; }
tr { display: table-row; }
col { display: table-column; }
colgroup { display: table-column-group; }
td, th { display: table-cell; padding: 1px; vertical-align: middle; }
th { font-weight: bold; text-align: center; }

body { margin: 8px; color: #000000; font-size: 16px; }
p, blockquote, dl, ol, ul, menu, fieldset, form { margin-top: 1em; margin-bottom: 1em; }
ol ol, ol ul, ul ol, ul ul { margin-top: 0; margin-bottom: 0; }
ol, ul, menu { padding-left: 40px; }
ol { list-style-type: decimal; }
ul, menu { list-style-type: disc; }
dd { margin-left: 40px; }
blockquote, figure { margin-left: 40px; margin-right: 40px; }

h1 { font-size: 2em; margin-top: 0.67em; margin-bottom: 0.67em; }
h2 { font-size: 1.5em; margin-top: 0.83em; margin-bottom: 0.83em; }
h3 { font-size: 1.17em; margin-top: 1em; margin-bottom: 1em; }
h4 { margin-top: 1.33em; margin-bottom: 1.33em; }
h5 { font-size: 0.83em; margin-top: 1.67em; margin-bottom: 1.67em; }
h6 { font-size: 0.67em; margin-top: 2.33em; margin-bottom: 2.33em; }
h1, h2, h3, h4, h5, h6, b, strong { font-weight: bold; }

i, em, cite, var, address, dfn { font-style: italic; }
pre, code, kbd, samp, tt { font-family: monospace; }
pre { white-space: pre; margin-top: 1em; margin-bottom: 1em; }
small, sub, sup { font-size: 0.83em; }
big { font-size: 1.17em; }
u, ins { text-decoration: underline; }
s, strike, del { text-decoration: line-through; }
center { text-align: center; }
a { color: #0645ad; text-decoration: underline; }
hr { border-top: 1px solid #a0a0a0; height: 0; margin-top: 0.5em; margin-bottom: 0.5em; }
img { display: inline-block; }
br { display: block; }
)css";

}  // namespace engine
