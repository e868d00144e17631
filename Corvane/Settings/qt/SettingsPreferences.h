#pragma once
// The stored settings the panes bind to: switches, pickers and texts over the defaults domain
// (each key with its default), the store's own settings (conversation view, chat bubbles, split
// inbox, the undo window, the Screener) and the text and enabled rules of the panes.
#include <functional>
#include <memory>

#include <QObject>
#include <QString>
#include <QStringList>
#include <QVariantList>

namespace corvane {

class DefaultsDomain;
class StoreObject;

class SettingsPreferences : public QObject {
    Q_OBJECT
    // Bumped on every change, so bindings that call the readers below read again.
    Q_PROPERTY(int revision READ revision NOTIFY changed)
    Q_PROPERTY(bool bubblesEnabled READ bubblesEnabled NOTIFY changed)
    Q_PROPERTY(bool nativeRowsEnabled READ nativeRowsEnabled NOTIFY changed)
    Q_PROPERTY(QString darkMailFooter READ darkMailFooter NOTIFY changed)
    Q_PROPERTY(QVariantList composeFormats READ composeFormats CONSTANT)
    Q_PROPERTY(QVariantList undoChoices READ undoChoices CONSTANT)
    Q_PROPERTY(int undoIndex READ undoIndex NOTIFY changed)
    Q_PROPERTY(QString templatesCountText READ templatesCountText NOTIFY changed)
    Q_PROPERTY(bool hasBlockedSenders READ hasBlockedSenders NOTIFY changed)
    // The person corrected the tab of a sender or a domain.
    Q_PROPERTY(bool hasTabCorrections READ hasTabCorrections NOTIFY changed)
    Q_PROPERTY(QString blockedSendersText READ blockedSendersText NOTIFY changed)
    // The signature section: the accounts ({id, email}) and the one shown first.
    Q_PROPERTY(QVariantList signatureAccounts READ signatureAccounts NOTIFY changed)
    Q_PROPERTY(QString firstSignatureAccount READ firstSignatureAccount NOTIFY changed)
    // The code-tidy section: one {id, label, on} per account, and its footer.
    Q_PROPERTY(QVariantList codeTidyRows READ codeTidyRows NOTIFY changed)
    Q_PROPERTY(QString codeTidyFooter READ codeTidyFooter NOTIFY changed)
    // The senders whose remote images always load: address, removeHelp, removeLabel.
    Q_PROPERTY(QVariantList imageSenderRows READ imageSenderRows NOTIFY changed)
public:
    // `store` gives the store's object (building the store on first use).
    SettingsPreferences(std::shared_ptr<DefaultsDomain> defaults, std::function<StoreObject*()> store,
                        QObject* parent = nullptr);
    ~SettingsPreferences() override;

    int revision() const { return revision_; }

    // A switch's value: the stored Boolean, or the key's default when nothing is stored.
    Q_INVOKABLE bool flag(const QString& key) const;
    Q_INVOKABLE void setFlag(const QString& key, bool on);
    // A picker's stored text, or the key's default.
    Q_INVOKABLE QString text(const QString& key) const;
    Q_INVOKABLE void setText(const QString& key, const QString& value);
    Q_INVOKABLE void setUndoIndex(int index);
    // The account's signature, empty without one; a change is saved shortly after the last
    // keystroke, and at once when the section goes.
    Q_INVOKABLE QString signature(const QString& accountID) const;
    Q_INVOKABLE void setSignature(const QString& accountID, const QString& text);
    Q_INVOKABLE void saveSignaturesNow();
    Q_INVOKABLE void setCodeTidy(const QString& accountID, bool on);
    // The sender's images no longer load by themselves; the reader follows the stored list.
    Q_INVOKABLE void removeImageSender(const QString& address);

    bool bubblesEnabled() const;
    bool nativeRowsEnabled() const;
    QString darkMailFooter() const;
    QVariantList composeFormats() const;
    QVariantList undoChoices() const;
    int undoIndex() const;
    QString templatesCountText() const;
    bool hasBlockedSenders() const;
    bool hasTabCorrections() const;
    // Forgets every tab correction at once, without asking; the tabs are sorted anew.
    Q_INVOKABLE void forgetTabCorrections();
    QVariantList signatureAccounts() const;
    QString firstSignatureAccount() const;
    QVariantList codeTidyRows() const;
    QString codeTidyFooter() const;
    QVariantList imageSenderRows() const;
    QString blockedSendersText() const;

    // The texts of the counters, for a given count.
    static QString templatesCountText(std::size_t count);

Q_SIGNALS:
    void changed();

private:
    void bump();

    std::shared_ptr<DefaultsDomain> defaults_;
    std::function<StoreObject*()> store_;
    int revision_ = 0;
};

}  // namespace corvane
