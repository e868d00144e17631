#pragma once
// The look of the message list's rows, read live from the list settings: layout, preview lines,
// text size, row spacing and which extras rows show.
#include <string_view>

#include "Kit/core/RowDensity.h"
#include "MessageList/ListDensity.h"
#include "MessageList/ListTextSize.h"
#include "MessageList/PreviewLines.h"

namespace corvane {

class DefaultsDomain;

struct ListStyleMetrics {
    ListDensity density = ListDensity::comfortable;
    PreviewLines preview = PreviewLines::two;
    ListTextSize textSize = ListTextSize::medium;
    bool senderAddressOnHover = true;
    RowDensity rowDensity = RowDensity::comfortable;
    bool showsAttachmentChips = true;
    bool showsPills = true;

    friend bool operator==(const ListStyleMetrics&, const ListStyleMetrics&) = default;

    // The settings' keys.
    static constexpr std::string_view previewLinesKey = "listPreviewLines";
    static constexpr std::string_view densityKey = "listDensity";
    static constexpr std::string_view densityLevelKey = "listDensityLevel";
    static constexpr std::string_view textSizeKey = "listTextSize";
    static constexpr std::string_view addressOnHoverKey = "listSenderAddressOnHover";
    static constexpr std::string_view attachmentChipsKey = "listShowAttachmentChips";
    static constexpr std::string_view pillsKey = "listShowPills";
    static constexpr std::string_view vipsFirstKey = "listVIPsFirst";
    static constexpr std::string_view swipeActionsKey = "listSwipeActions";
    static constexpr std::string_view hoverActionsKey = "listHoverActions";

    // A missing or unrecognised setting reads as its default.
    static ListStyleMetrics fromDefaults(const DefaultsDomain& defaults);
    // Writes the row density the way the settings keep it: compact in "listDensity" alone, the
    // other two as "comfortable" there and the level in "listDensityLevel".
    static void writeRowDensity(DefaultsDomain& defaults, RowDensity density);
};

}  // namespace corvane
