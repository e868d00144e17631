#pragma once
// The hand-over to the main window's account set-up: the address to prefill, the provider preset,
// and whether the set-up sheet shows (for a new account, not an edit). The sheet clears the
// address and preset when it is dismissed.
#include <QObject>
#include <QString>

namespace corvane {

class AccountSetupRequest : public QObject {
    Q_OBJECT
    Q_PROPERTY(bool showAccountSetup READ showAccountSetup WRITE setShowAccountSetup NOTIFY changed)
    Q_PROPERTY(QString pendingSetupAddress READ pendingSetupAddress NOTIFY changed)
    Q_PROPERTY(QString setupPresetID READ setupPresetID NOTIFY changed)
    Q_PROPERTY(bool editingAccount READ editingAccount NOTIFY changed)
    // "Provider: <preset>" under the address, empty without a preset.
    Q_PROPERTY(QString providerText READ providerText NOTIFY changed)
public:
    using QObject::QObject;

    bool showAccountSetup() const { return show_; }
    void setShowAccountSetup(bool show);
    const QString& pendingSetupAddress() const { return address_; }
    const QString& setupPresetID() const { return presetID_; }
    bool editingAccount() const { return false; }
    QString providerText() const;

    // Trims blanks (any space separator, a no-break space too) and tabs, not line breaks, from
    // the address, keeps it and the preset (empty: none) and asks for the sheet.
    void start(const QString& presetID, const QString& address);
    // The sheet was dismissed: nothing stays prefilled.
    Q_INVOKABLE void dismiss();

    static QString trimmedBlanksAndTabs(const QString& text);

Q_SIGNALS:
    void changed();

private:
    bool show_ = false;
    QString address_;
    QString presetID_;
};

}  // namespace corvane
