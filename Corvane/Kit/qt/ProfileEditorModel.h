#pragma once
// The profile editor sheet's draft: a private copy of one profile, edited field by field and
// written to the book only on "Create Profile" or "Save". Its name, symbol, colour, accounts,
// notifications, quiet hours and "Show in All", with every title and enabled state the sheet
// shows. The sidebar's editor shows the profile the profile center puts up for editing (the
// Profile menu, the tiles); another window's editor (the settings' Profiles and Accounts) holds
// a profile of its own, so the sheet opens over the window that asked for it.
#include <memory>
#include <optional>

#include <QObject>
#include <QPointer>
#include <QVariantList>

namespace corvane {

class StoreObject;
struct MailProfile;

class ProfileEditorModel : public QObject {
    Q_OBJECT
    Q_PROPERTY(QObject* store READ store WRITE setStore NOTIFY storeChanged)
    // True (the sidebar's): follows the profile center's profile up for editing. False: edits
    // only what edit() and editNew() hand it.
    Q_PROPERTY(bool followsCenter READ followsCenter WRITE setFollowsCenter NOTIFY storeChanged)
    Q_PROPERTY(bool open READ open NOTIFY changed)
    Q_PROPERTY(bool isNew READ isNew NOTIFY changed)
    Q_PROPERTY(QString name READ name WRITE setName NOTIFY changed)
    Q_PROPERTY(QString displayName READ displayName NOTIFY changed)
    Q_PROPERTY(QString monogram READ monogram NOTIFY changed)
    Q_PROPERTY(QString symbol READ symbol WRITE setSymbol NOTIFY changed)
    Q_PROPERTY(QStringList symbolChoices READ symbolChoices CONSTANT)
    Q_PROPERTY(int colorIndex READ colorIndex WRITE setColorIndex NOTIFY changed)
    Q_PROPERTY(QVariantList accounts READ accounts NOTIFY changed)
    // Above eight accounts the list can be filtered by name or address.
    Q_PROPERTY(bool showsAccountFilter READ showsAccountFilter NOTIFY changed)
    Q_PROPERTY(QString accountFilter READ accountFilter WRITE setAccountFilter NOTIFY changed)
    // "No accounts match “…”." while the filter hides every account; else empty.
    Q_PROPERTY(QString noMatchText READ noMatchText NOTIFY changed)
    Q_PROPERTY(QString selectionCount READ selectionCount NOTIFY changed)
    Q_PROPERTY(QString selectAllTitle READ selectAllTitle NOTIFY changed)
    Q_PROPERTY(bool notificationsEnabled READ notificationsEnabled WRITE setNotificationsEnabled NOTIFY changed)
    Q_PROPERTY(bool quietHoursOn READ quietHoursOn WRITE setQuietHoursOn NOTIFY changed)
    Q_PROPERTY(int quietStart READ quietStart WRITE setQuietStart NOTIFY changed)
    Q_PROPERTY(int quietEnd READ quietEnd WRITE setQuietEnd NOTIFY changed)
    Q_PROPERTY(bool quietAllWeekend READ quietAllWeekend WRITE setQuietAllWeekend NOTIFY changed)
    Q_PROPERTY(bool includeInAll READ includeInAll WRITE setIncludeInAll NOTIFY changed)
    Q_PROPERTY(bool canCommit READ canCommit NOTIFY changed)
    Q_PROPERTY(QString commitTitle READ commitTitle NOTIFY changed)
    Q_PROPERTY(QString deleteQuestion READ deleteQuestion NOTIFY changed)
public:
    explicit ProfileEditorModel(QObject* parent = nullptr);
    ~ProfileEditorModel() override;

    static void registerType();

    QObject* store() const;
    void setStore(QObject* store);
    bool followsCenter() const { return followsCenter_; }
    void setFollowsCenter(bool follows);

    bool open() const;
    bool isNew() const { return isNew_; }
    QString name() const;
    void setName(const QString& name);
    QString displayName() const;
    QString monogram() const;
    QString symbol() const;
    void setSymbol(const QString& symbol);
    static QStringList symbolChoices();
    // A symbol cell's tooltip and spoken name: "Person 2" for person.2.
    Q_INVOKABLE static QString symbolTitle(const QString& symbol);
    int colorIndex() const;
    void setColorIndex(int index);
    // The accounts the filter keeps, in the saved order: id, title, email, checked.
    QVariantList accounts() const;
    bool showsAccountFilter() const;
    QString accountFilter() const { return accountFilter_; }
    void setAccountFilter(const QString& filter);
    QString noMatchText() const;
    QString selectionCount() const;
    QString selectAllTitle() const;
    bool notificationsEnabled() const;
    void setNotificationsEnabled(bool on);
    // On proposes 18:00 to 09:00 without weekends; off forgets the times.
    bool quietHoursOn() const;
    void setQuietHoursOn(bool on);
    int quietStart() const;
    void setQuietStart(int minutes);
    int quietEnd() const;
    void setQuietEnd(int minutes);
    bool quietAllWeekend() const;
    void setQuietAllWeekend(bool on);
    bool includeInAll() const;
    void setIncludeInAll(bool on);
    bool canCommit() const;
    QString commitTitle() const;
    QString deleteQuestion() const;

    Q_INVOKABLE void setAccount(const QString& accountID, bool included);
    Q_INVOKABLE void toggleAllAccounts();
    // Saves the draft (selecting a new profile) and closes the editor.
    Q_INVOKABLE void commit();
    Q_INVOKABLE void deleteProfile();
    Q_INVOKABLE void cancel();
    // Opens the editor on a stored profile, or on a new one with no accounts ("" for the id).
    Q_INVOKABLE void edit(const QString& profileID);
    // Opens the editor on a new profile holding that account.
    Q_INVOKABLE void editNew(const QString& accountID);

Q_SIGNALS:
    void storeChanged();
    void changed();

private:
    void reload();
    void disconnectStore();
    // Takes up a profile of this editor's own (not following the center).
    void hold(MailProfile profile);
    void close();
    bool allSelected() const;

    QPointer<StoreObject> store_;
    std::unique_ptr<MailProfile> draft_;  // none while the editor is closed
    std::optional<std::size_t> token_;
    bool isNew_ = false;
    bool followsCenter_ = true;
    QString accountFilter_;
};

}  // namespace corvane
