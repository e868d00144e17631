#pragma once
// The notification rules of Settings › Notifications: which new mail notifies at all (the scope),
// and for every account whether it notifies, with which sound and during which quiet hours. Read
// from the defaults once when the pane opens; every change is saved at once.
#include <QStringList>
#include <QVariantList>

#include <memory>

#include "Settings/qt/StoreSettingsModel.h"

namespace corvane {

struct NotificationSettings;

class NotificationRulesModel : public StoreSettingsModel {
    Q_OBJECT
    Q_PROPERTY(QStringList scopeChoices READ scopeChoices CONSTANT)
    Q_PROPERTY(int scopeIndex READ scopeIndex NOTIFY changed)
    // "Default", "None", then the offered sound names.
    Q_PROPERTY(QStringList soundChoices READ soundChoices CONSTANT)
    // id, email, colorIndex, caption, enabled, soundIndex (-1: a stored name not offered),
    // quietHoursOn, quietStart, quietEnd, quietAllWeekend; in the store's account order.
    Q_PROPERTY(QVariantList accounts READ accounts NOTIFY changed)
public:
    explicit NotificationRulesModel(QObject* parent = nullptr);
    ~NotificationRulesModel() override;
    static void registerType();

    static QStringList scopeChoices();
    int scopeIndex() const;
    static QStringList soundChoices();
    QVariantList accounts() const;

    Q_INVOKABLE void setScope(int index);
    Q_INVOKABLE void setEnabled(const QString& accountID, bool on);
    // Plays the offered sounds once as it stores them.
    Q_INVOKABLE void setSound(const QString& accountID, int index);
    // On proposes 22:00 to 07:00 without weekends; off forgets the times.
    Q_INVOKABLE void setQuietHoursOn(const QString& accountID, bool on);
    Q_INVOKABLE void setQuietStart(const QString& accountID, int minutes);
    Q_INVOKABLE void setQuietEnd(const QString& accountID, int minutes);
    Q_INVOKABLE void setQuietAllWeekend(const QString& accountID, bool on);

private:
    void storeAttached(MailStore& store) override;
    void save();

    std::unique_ptr<NotificationSettings> settings_;
};

}  // namespace corvane
