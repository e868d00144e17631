#pragma once
// The sizes a widget comes in, with the size in points each one is drawn at.
#include <cstdint>

namespace corvane {

enum class WidgetFamily : std::uint8_t { small, medium, large };

struct WidgetSize {
    int width = 0;
    int height = 0;
};

constexpr WidgetSize widgetSize(WidgetFamily family) {
    switch (family) {
        case WidgetFamily::small: return {170, 170};
        case WidgetFamily::medium: return {364, 170};
        case WidgetFamily::large: return {364, 382};
    }
    return {170, 170};
}

}  // namespace corvane
