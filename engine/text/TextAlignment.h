#pragma once

namespace engine {

// Where each line sits across the label's width.
enum class TextHAlignment { Left, Center, Right };
// Where the block of lines sits in the label's height (only matters when the
// label has a fixed height).
enum class TextVAlignment { Top, Center, Bottom };

}  // namespace engine
