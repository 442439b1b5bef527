#pragma once

namespace engine {

// The default look of HTML elements, before a page's own styles: which
// elements are blocks, list items and table parts, the headings' sizes, the
// margins of paragraphs and lists, bold, italic, links in blue and underlined,
// and what is never shown (head, scripts, styles).
extern const char* const kMasterStyleSheet;

}  // namespace engine
