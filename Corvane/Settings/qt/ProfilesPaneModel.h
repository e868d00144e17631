#pragma once
// Settings › Profiles as QML sees it: the profiles in the book's order with their names, glyphs,
// account summaries and shortcut captions; the starter suggestions while there are none; and one
// notification row per profile (its switch, quiet hours, quiet-now and "Show in All"). Every
// change is one call on the profile center, which saves the book and brings the sidebar along.
#include <QVariantList>

#include "Settings/qt/StoreSettingsModel.h"

namespace corvane {

class ProfilesPaneModel : public StoreSettingsModel {
    Q_OBJECT
    // id, name, symbol, monogram, colorIndex, summary, shortcut, canMoveUp, canMoveDown,
    // deleteQuestion.
    Q_PROPERTY(QVariantList rows READ rows NOTIFY changed)
    // id, name, symbol, monogram, colorIndex, caption, notificationsEnabled, quietHoursOn,
    // quietStart, quietEnd, quietAllWeekend, includeInAll, quietUntilText (empty: not quiet now).
    Q_PROPERTY(QVariantList notificationRows READ notificationRows NOTIFY changed)
    Q_PROPERTY(bool hasProfiles READ hasProfiles NOTIFY changed)
    Q_PROPERTY(bool showsSuggestion READ showsSuggestion NOTIFY changed)
    Q_PROPERTY(QString suggestionHelp READ suggestionHelp NOTIFY changed)
public:
    explicit ProfilesPaneModel(QObject* parent = nullptr);
    ~ProfilesPaneModel() override;
    static void registerType();

    QVariantList rows() const;
    QVariantList notificationRows() const;
    bool hasProfiles() const;
    bool showsSuggestion() const;
    QString suggestionHelp() const;

    // Saves a typed name (trimmed); a blank one changes nothing. The saved name, for the field.
    Q_INVOKABLE QString rename(const QString& profileID, const QString& name);
    Q_INVOKABLE void moveBy(const QString& profileID, int offset);
    // The list's drag: the row at `from` moved to stand at `to`.
    Q_INVOKABLE void moveRow(int from, int to);
    Q_INVOKABLE void deleteProfile(const QString& profileID);
    Q_INVOKABLE void createSuggestions();

    Q_INVOKABLE void setNotificationsEnabled(const QString& profileID, bool on);
    // On proposes 18:00 to 09:00 without weekends; off forgets the times.
    Q_INVOKABLE void setQuietHoursOn(const QString& profileID, bool on);
    Q_INVOKABLE void setQuietStart(const QString& profileID, int minutes);
    Q_INVOKABLE void setQuietEnd(const QString& profileID, int minutes);
    Q_INVOKABLE void setQuietAllWeekend(const QString& profileID, bool on);
    Q_INVOKABLE void setIncludeInAll(const QString& profileID, bool on);
    // "hour", "threeHours", "tomorrow"; "resume" ends the quiet time.
    Q_INVOKABLE void quiet(const QString& profileID, const QString& how);

};

}  // namespace corvane
