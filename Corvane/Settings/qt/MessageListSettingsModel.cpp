/*
 * Serves the message list section from two sources: the look of the rows comes from the defaults
 * under the ListStyleMetrics keys, and the grouping by sender from the mail store. The getters
 * keep no copy; they read the source again on each call and fall back to a fixed answer while it
 * is absent. The choice lists supply the raw values that the setters accept back. Setters for
 * density, text size and tabs parse their text into a typed value first, and text that does not
 * parse is dropped without a write.
 */
#include "Settings/qt/MessageListSettingsModel.h"

#include <QVariantMap>

#include "Kit/core/ListStyleMetrics.h"
#include "Platform/DefaultsDomain.h"

namespace corvane {

namespace {

// A string_view need not end in a zero byte, so the length goes along with the pointer.
QString listSettingText(std::string_view text) { return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size())); }

// The value is a QVariant because the pickers differ in type: density and text size use text,
// preview lines an int, matching what their getters return.
QVariantMap listChoice(QVariant value, const char* title) {
    return {{QStringLiteral("value"), std::move(value)}, {QStringLiteral("title"), QString::fromUtf8(title)}};
}

}  // namespace

MessageListSettingsModel::MessageListSettingsModel(QObject* parent)
    : ListSettingsModel({StoreGroup::settings, StoreGroup::requests}, parent) {}

QVariantList MessageListSettingsModel::densityChoices() {
    return {listChoice(QStringLiteral("compact"), "Compact"), listChoice(QStringLiteral("standard"), "Standard"),
            listChoice(QStringLiteral("comfortable"), "Comfortable")};
}

QVariantList MessageListSettingsModel::previewChoices() {
    return {listChoice(0, "None"), listChoice(1, "1 Line"), listChoice(2, "2 Lines")};
}

QVariantList MessageListSettingsModel::textSizeChoices() {
    QVariantList choices;
    // Columns: the stored raw value, the segment's short label, and the full name that becomes
    // accessibleName.
    const char* sizes[][3] = {{"small", "S", "Small"}, {"medium", "M", "Medium"}, {"large", "L", "Large"},
                              {"extraLarge", "XL", "Extra Large"}};
    for (const auto& size : sizes) {
        auto choice = listChoice(QString::fromLatin1(size[0]), size[1]);
        choice.insert(QStringLiteral("accessibleName"), QString::fromLatin1(size[2]));
        choices.append(choice);
    }
    return choices;
}

QVariantList MessageListSettingsModel::tabChoices() {
    QVariantList choices;
    for (const InboxTab tab : {InboxTab::primary, InboxTab::updates, InboxTab::promotions, InboxTab::paperTrail})
        choices.append(QVariantMap{{QStringLiteral("tab"), listSettingText(tab.rawValue())},
                                   {QStringLiteral("title"), listSettingText(tab.title())}});
    return choices;
}

QString MessageListSettingsModel::density() const {
    const auto* stored = defaults();
    // Without defaults, a default-constructed ListStyleMetrics decides the density, so the
    // fallback is not spelled out a second time here.
    const auto metrics = stored ? ListStyleMetrics::fromDefaults(*stored) : ListStyleMetrics{};
    return listSettingText(rawValue(metrics.rowDensity));
}

int MessageListSettingsModel::previewLines() const {
    const auto* stored = defaults();
    // No range check on reading: a missing value gives 2 ("2 Lines"), while a stored 5 comes back
    // as 5.
    return stored ? static_cast<int>(stored->integer(ListStyleMetrics::previewLinesKey).value_or(2)) : 2;
}

QString MessageListSettingsModel::textSize() const {
    const auto* stored = defaults();
    return QString::fromStdString(stored ? stored->text(ListStyleMetrics::textSizeKey).value_or("medium") : "medium");
}

// The fallback covers both cases, no defaults at all and a key without a stored boolean.
bool MessageListSettingsModel::flag(std::string_view key, bool fallback) const {
    const auto* stored = defaults();
    return stored ? stored->boolean(key).value_or(fallback) : fallback;
}

void MessageListSettingsModel::setFlag(std::string_view key, bool on) {
    if (auto* stored = defaults()) (void)stored->set(key, on);
}

bool MessageListSettingsModel::addressOnHover() const { return flag(ListStyleMetrics::addressOnHoverKey, true); }
bool MessageListSettingsModel::showChips() const { return flag(ListStyleMetrics::attachmentChipsKey, true); }
bool MessageListSettingsModel::chipsEnabled() const { return density() != QLatin1String("compact"); }
bool MessageListSettingsModel::showPills() const { return flag(ListStyleMetrics::pillsKey, true); }
bool MessageListSettingsModel::groupingShown() const { return mailStore() && mailStore()->splitInbox(); }

QStringList MessageListSettingsModel::groupedTabs() const {
    // The order is that of the store's groupedTabs, not necessarily that of tabChoices().
    QStringList tabs;
    if (mailStore())
        for (const auto tab : mailStore()->listUI().groupedTabs) tabs.append(listSettingText(tab.rawValue()));
    return tabs;
}

void MessageListSettingsModel::setDensity(const QString& density) {
    auto* stored = defaults();
    // Unknown text yields an empty result. Writing through ListStyleMetrics mirrors density(),
    // which reads through it.
    const auto chosen = rowDensityFromRaw(density.toStdString());
    if (stored && chosen) ListStyleMetrics::writeRowDensity(*stored, *chosen);
}

void MessageListSettingsModel::setPreviewLines(int lines) {
    // The range is that of previewChoices(), so -1 or 3 is ignored. The value is widened to 64
    // bits before it is stored, and previewLines() narrows it again.
    if (auto* stored = defaults(); stored && lines >= 0 && lines <= 2)
        (void)stored->set(ListStyleMetrics::previewLinesKey, std::int64_t{lines});
}

void MessageListSettingsModel::setTextSize(const QString& size) {
    auto* stored = defaults();
    // What gets stored is the raw value of the parsed size, not the caller's text.
    if (const auto chosen = ListTextSize::fromRawValue(size.toStdString()); stored && chosen)
        (void)stored->set(ListStyleMetrics::textSizeKey, std::string(chosen->rawValue()));
}

void MessageListSettingsModel::setAddressOnHover(bool on) { setFlag(ListStyleMetrics::addressOnHoverKey, on); }
void MessageListSettingsModel::setShowChips(bool on) { setFlag(ListStyleMetrics::attachmentChipsKey, on); }
void MessageListSettingsModel::setShowPills(bool on) { setFlag(ListStyleMetrics::pillsKey, on); }

void MessageListSettingsModel::setTabGrouped(const QString& tab, bool on) {
    const auto chosen = InboxTab::fromRawValue(tab.toStdString());
    if (mailStore() && chosen) mailStore()->setGroupBySender(on, *chosen);
}

}  // namespace corvane
