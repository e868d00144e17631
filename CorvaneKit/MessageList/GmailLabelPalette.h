#pragma once
// The account-palette ink a Gmail label is drawn in. Kept beside the palette: the label reading
// and writing lives with the IMAP client, which knows nothing of colours.
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string_view>

namespace corvane::GmailLabels {

// With a colour (0xRRGGBB): the ink whose light colour is nearest in CIE L*a*b* (CIE76), the
// lower slot on a tie. Without one: 64-bit FNV-1a of the lower-cased name's UTF-8 bytes modulo
// 24, so labels that differ only in case share an ink (an empty name gives 5).
std::size_t paletteIndex(std::string_view name, std::optional<std::uint32_t> color);

}  // namespace corvane::GmailLabels
