#pragma once
// The hand-over to the main window's account set-up: the address to prefill, the provider preset,
// whether the set-up sheet shows, and the account it edits (none: a new account, the wizard). The request itself lives in
// the store (so removing the last account, which raises the store's flag, shows the sheet too);
// this adapter reads and writes it there once the store is attached. The sheet clears the address
// and preset when it is dismissed.
#include <optional>
#include <string>

#include <QObject>
#include <QString>

#include "Support/Uuid.h"

namespace corvane {

class MailStore;

class AccountSetupRequest : public QObject {
    Q_OBJECT
    Q_PROPERTY(bool showAccountSetup READ showAccountSetup WRITE setShowAccountSetup NOTIFY changed)
    Q_PROPERTY(QString pendingSetupAddress READ pendingSetupAddress NOTIFY changed)
    Q_PROPERTY(QString setupPresetID READ setupPresetID NOTIFY changed)
    Q_PROPERTY(bool editingAccount READ editingAccount NOTIFY changed)
    Q_PROPERTY(QString editingAccountID READ editingAccountID NOTIFY changed)
    // "Provider: <preset>" under the address, empty without a preset.
    Q_PROPERTY(QString providerText READ providerText NOTIFY changed)
public:
    using QObject::QObject;
    ~AccountSetupRequest() override;

    // From now on the request is the store's: a request made before is handed to it.
    void attach(MailStore& store);

    bool showAccountSetup() const;
    // Showing it this way asks for a new account.
    void setShowAccountSetup(bool show);
    QString pendingSetupAddress() const;
    QString setupPresetID() const;
    bool editingAccount() const { return current().editing.has_value(); }
    QString editingAccountID() const;
    QString providerText() const;

    // Trims blanks (any space separator, a no-break space too) and tabs, not line breaks, from
    // the address, keeps it and the preset (empty: none) and asks for the sheet.
    void start(const QString& presetID, const QString& address);
    // The sheet was dismissed: nothing stays prefilled, and no account is being edited.
    Q_INVOKABLE void dismiss();

    static QString trimmedBlanksAndTabs(const QString& text);

Q_SIGNALS:
    void changed();

private:
    struct Held {
        bool show = false;
        std::optional<std::string> address;
        std::optional<std::string> presetID;
        std::optional<Uuid> editing;
    };
    // The request as it stands: the store's once attached.
    Held current() const;
    void write(const Held& request);

    MailStore* store_ = nullptr;
    std::size_t token_ = 0;
    // Only until the store is attached (the app builds its store after the first objects).
    Held beforeStore_;
};

}  // namespace corvane
