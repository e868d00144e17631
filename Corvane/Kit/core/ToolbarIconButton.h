#pragma once
// An icon-only toolbar button whose tooltip names its key shortcut.
#include <string>
#include <string_view>

namespace corvane {

struct ToolbarIconButton {
    // "Reply All (⇧⌘R)" with a shortcut, the bare title without one. Hover actions use it too.
    static std::string tooltip(std::string_view title, std::string_view shortcut) {
        std::string text(title);
        if (!shortcut.empty()) text += " (" + std::string(shortcut) + ")";
        return text;
    }
};

}  // namespace corvane
