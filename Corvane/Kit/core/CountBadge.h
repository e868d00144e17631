#pragma once
// How many of something there are: a short number, bare or in a tinted capsule.
#include <string>
#include <string_view>

namespace corvane {

struct CountBadge {
    enum class Style { plain, capsule };
    enum class TextColor { white, accent, inkSoft };

    // Nothing is drawn, and no space taken, for 0 or less.
    static constexpr bool isShown(long long count) { return count > 0; }
    // The digits, or "999+" from 1000 on: how every count the app shows is written (badges,
    // chips, tab pills, list and page headers).
    static std::string cappedText(long long count);
    // That, or empty when not shown. Profile tiles show counts the same way.
    static std::string text(long long count);
    // "12 unread": always the true count.
    static std::string accessibilityLabel(long long count, std::string_view noun);
    // White on a selected row (emphasis included), else the accent when emphasized.
    static constexpr TextColor textColor(bool emphasized, bool onSelectedRow) {
        if (onSelectedRow) return TextColor::white;
        return emphasized ? TextColor::accent : TextColor::inkSoft;
    }
    // The capsule: white at 0.2 on a selected row, else the ink at 0.07.
    static constexpr double capsuleOpacity(bool onSelectedRow) { return onSelectedRow ? 0.2 : 0.07; }
};

}  // namespace corvane
