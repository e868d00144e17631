#pragma once
// The screener's verdict on a message's sender. The case order matters: the first two let a
// message through, the last two hold it back.
#include <cstdint>

namespace corvane {

enum class ScreenerVerdict : std::uint8_t { inbox, promotions, screening, blocked };

}  // namespace corvane
