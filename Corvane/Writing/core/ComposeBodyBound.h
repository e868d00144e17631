#pragma once
// How much of a body the editor lays out: the text area lays a paragraph out whole and in time
// that grows with the square of its length (a 64 KiB line takes a fifth of a second, 8 MiB many
// minutes), and the whole text at every load. A body past these bounds is shown up to them; the
// rest stays outside the editor, unchanged, and goes out with the message.
#include <cstddef>
#include <string_view>

namespace corvane {

struct ComposeBodyBound {
    // Measured in the editor: 128 KiB in lines of 8 KiB take about 70 ms to lay out and draw.
    static constexpr std::size_t kLongestLine = 8192;  // bytes of one line
    static constexpr std::size_t kMostText = 131072;   // bytes in all

    // Both parts lie in the text that was split: a tail of megabytes is not copied to cut it off.
    struct Split {
        std::string_view shown;  // the text to lay out
        std::string_view tail;   // what follows it, empty when the whole text is shown
    };
    // Cuts before the first byte past either bound, on a character's start and never inside a
    // CR LF, so shown + tail is `text` again.
    static Split split(std::string_view text, std::size_t longestLine = kLongestLine, std::size_t mostText = kMostText);
};

}  // namespace corvane
