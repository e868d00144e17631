/*
 * Translates between stored list settings and the row look. Reading starts from a default at every
 * key, so an empty store gives a complete value.
 */
#include "Kit/core/ListStyleMetrics.h"

#include "Platform/DefaultsDomain.h"

namespace corvane {

ListStyleMetrics ListStyleMetrics::fromDefaults(const DefaultsDomain& defaults) {
    ListStyleMetrics metrics;
    const bool compact = defaults.text(densityKey).value_or("comfortable") == "compact";
    metrics.density = compact ? ListDensity::compact : ListDensity::comfortable;
    const auto lines = defaults.integer(previewLinesKey).value_or(2);
    // 0 and 1 are taken as they are; any other number, negative ones included, means two lines.
    metrics.preview = lines == 0 ? PreviewLines::none : lines == 1 ? PreviewLines::one : PreviewLines::two;
    metrics.textSize = ListTextSize::fromRawValue(defaults.text(textSizeKey).value_or("medium")).value_or(ListTextSize::medium);
    metrics.senderAddressOnHover = defaults.boolean(addressOnHoverKey).value_or(true);
    const auto level = defaults.text(densityLevelKey);
    // The qualifier is needed: inside the struct, plain `rowDensity` names the field, not the
    // function.
    metrics.rowDensity = corvane::rowDensity(level ? std::optional<std::string_view>(*level) : std::nullopt, compact);
    metrics.showsAttachmentChips = defaults.boolean(attachmentChipsKey).value_or(true);
    metrics.showsPills = defaults.boolean(pillsKey).value_or(true);
    return metrics;
}

void ListStyleMetrics::writeRowDensity(DefaultsDomain& defaults, RowDensity density) {
    // Compact leaves an earlier "listDensityLevel" in place, so a later read passes both that
    // level and the compact flag to rowDensity().
    if (density == RowDensity::compact) {
        (void)defaults.set(densityKey, std::string("compact"));
        return;
    }
    (void)defaults.set(densityKey, std::string("comfortable"));
    (void)defaults.set(densityLevelKey, std::string(rawValue(density)));
}

}  // namespace corvane
