#pragma once
// The settings window's "Message List" section: how rows look (density, preview, text size, the
// sender's address on hover, attachment chips, pills) and which inbox tabs group by sender. It
// reads and writes the list settings in the defaults at once, so the open lists follow, and the
// grouping through the store.
#include <QString>
#include <QStringList>
#include <QVariantList>

#include "Settings/qt/ListSettingsModel.h"

namespace corvane {

class MessageListSettingsModel : public ListSettingsModel {
    Q_OBJECT
    // {value, title} each, in the order the pickers offer them.
    Q_PROPERTY(QVariantList densityChoices READ densityChoices CONSTANT)
    Q_PROPERTY(QVariantList previewChoices READ previewChoices CONSTANT)
    // {value, title, accessibleName}: the segments "S", "M", "L", "XL".
    Q_PROPERTY(QVariantList textSizeChoices READ textSizeChoices CONSTANT)
    // {tab, title}: the built-in inbox tabs.
    Q_PROPERTY(QVariantList tabChoices READ tabChoices CONSTANT)
    // "compact", "standard" or "comfortable".
    Q_PROPERTY(QString density READ density NOTIFY changed)
    // The stored values as they are: one that matches no choice selects none.
    Q_PROPERTY(int previewLines READ previewLines NOTIFY changed)
    Q_PROPERTY(QString textSize READ textSize NOTIFY changed)
    Q_PROPERTY(bool addressOnHover READ addressOnHover NOTIFY changed)
    Q_PROPERTY(bool showChips READ showChips NOTIFY changed)
    // Compact rows have no room for chips; the stored choice is kept for the other densities.
    Q_PROPERTY(bool chipsEnabled READ chipsEnabled NOTIFY changed)
    Q_PROPERTY(bool showPills READ showPills NOTIFY changed)
    // "Group by sender" shows only while the inbox is split into tabs.
    Q_PROPERTY(bool groupingShown READ groupingShown NOTIFY changed)
    Q_PROPERTY(QStringList groupedTabs READ groupedTabs NOTIFY changed)
public:
    explicit MessageListSettingsModel(QObject* parent = nullptr);

    static QVariantList densityChoices();
    static QVariantList previewChoices();
    static QVariantList textSizeChoices();
    static QVariantList tabChoices();
    QString density() const;
    int previewLines() const;
    QString textSize() const;
    bool addressOnHover() const;
    bool showChips() const;
    bool chipsEnabled() const;
    bool showPills() const;
    bool groupingShown() const;
    QStringList groupedTabs() const;

    Q_INVOKABLE void setDensity(const QString& density);
    Q_INVOKABLE void setPreviewLines(int lines);
    Q_INVOKABLE void setTextSize(const QString& size);
    Q_INVOKABLE void setAddressOnHover(bool on);
    Q_INVOKABLE void setShowChips(bool on);
    Q_INVOKABLE void setShowPills(bool on);
    Q_INVOKABLE void setTabGrouped(const QString& tab, bool on);

private:
    bool flag(std::string_view key, bool fallback) const;
    void setFlag(std::string_view key, bool on);
};

}  // namespace corvane
