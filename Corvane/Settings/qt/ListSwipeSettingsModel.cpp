#include "Settings/qt/ListSwipeSettingsModel.h"

#include <QVariantMap>

#include "Kit/core/ListStyleMetrics.h"
#include "MessageList/SwipeConfig.h"
#include "Platform/DefaultsDomain.h"

namespace corvane {

namespace {

QString swipeSettingText(std::string_view text) { return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size())); }

SwipeConfig storedSwipeConfig(const DefaultsDomain* defaults) {
    return SwipeConfig::fromStorageValue(defaults ? defaults->text(ListStyleMetrics::swipeActionsKey) : std::nullopt);
}

void storeSwipeConfig(DefaultsDomain* defaults, const SwipeConfig& config) {
    if (defaults) (void)defaults->set(ListStyleMetrics::swipeActionsKey, config.storageValue());
}

}  // namespace

ListSwipeSettingsModel::ListSwipeSettingsModel(QObject* parent) : ListSettingsModel({}, parent) {}

bool ListSwipeSettingsModel::swipesEnabled() const { return storedSwipeConfig(defaults()).isEnabled; }

QVariantList ListSwipeSettingsModel::swipeSlots() const {
    const auto config = storedSwipeConfig(defaults());
    const std::tuple<const char*, const char*, SwipeAction> rows[] = {
        {"leadingShort", "Swipe right", config.leadingShort},
        {"leadingLong", "Long swipe right", config.leadingLong},
        {"trailingShort", "Swipe left", config.trailingShort},
        {"trailingLong", "Long swipe left", config.trailingLong},
    };
    QVariantList list;
    for (const auto& [slot, title, action] : rows)
        list.append(QVariantMap{{QStringLiteral("slot"), QString::fromLatin1(slot)},
                                {QStringLiteral("title"), QString::fromLatin1(title)},
                                {QStringLiteral("action"), swipeSettingText(action.rawValue())}});
    return list;
}

QVariantList ListSwipeSettingsModel::choices() {
    QVariantList list;
    for (const auto action : SwipeAction::allCases())
        list.append(QVariantMap{{QStringLiteral("action"), swipeSettingText(action.rawValue())},
                                {QStringLiteral("title"), swipeSettingText(action.settingsTitle())},
                                {QStringLiteral("symbol"), swipeSettingText(action.symbolName(true, false, false))}});
    return list;
}

bool ListSwipeSettingsModel::hoverActions() const {
    const auto* stored = defaults();
    return !stored || stored->boolean(ListStyleMetrics::hoverActionsKey).value_or(true);
}

bool ListSwipeSettingsModel::vipsFirst() const {
    const auto* stored = defaults();
    return stored && stored->boolean(ListStyleMetrics::vipsFirstKey).value_or(false);
}

bool ListSwipeSettingsModel::restoreShown() const { return !(storedSwipeConfig(defaults()) == SwipeConfig::standard()); }

void ListSwipeSettingsModel::setSwipesEnabled(bool on) {
    auto config = storedSwipeConfig(defaults());
    config.isEnabled = on;
    storeSwipeConfig(defaults(), config);
}

void ListSwipeSettingsModel::setSlot(const QString& slot, const QString& action) {
    const auto chosen = SwipeAction::fromRawValue(action.toStdString());
    if (!chosen) return;
    auto config = storedSwipeConfig(defaults());
    if (slot == QLatin1String("leadingShort")) config.leadingShort = *chosen;
    else if (slot == QLatin1String("leadingLong")) config.leadingLong = *chosen;
    else if (slot == QLatin1String("trailingShort")) config.trailingShort = *chosen;
    else if (slot == QLatin1String("trailingLong")) config.trailingLong = *chosen;
    else return;
    storeSwipeConfig(defaults(), config);
}

void ListSwipeSettingsModel::restoreDefaultSwipes() { storeSwipeConfig(defaults(), SwipeConfig::standard()); }

void ListSwipeSettingsModel::setHoverActions(bool on) {
    if (auto* stored = defaults()) (void)stored->set(ListStyleMetrics::hoverActionsKey, on);
}

void ListSwipeSettingsModel::setVipsFirst(bool on) {
    if (auto* stored = defaults()) (void)stored->set(ListStyleMetrics::vipsFirstKey, on);
}

}  // namespace corvane
