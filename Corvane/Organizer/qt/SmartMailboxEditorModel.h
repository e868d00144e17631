#pragma once
// The filter editor's working copy of one smart mailbox: name, symbol, accounts and conditions as
// the person edits them, the sheet's texts, the Accounts picker (shown from two accounts on) and
// whether it can be saved. The store is written only by save() and deleteFilter().
#include <cstddef>

#include <QObject>
#include <QString>
#include <QStringList>

#include "Organize/SmartMailbox.h"

namespace corvane {

class ConditionSetModel;
class MailStore;

class SmartMailboxEditorModel : public QObject {
    Q_OBJECT
    Q_PROPERTY(bool isNew READ isNew CONSTANT)
    Q_PROPERTY(QString title READ title CONSTANT)
    Q_PROPERTY(QString caption READ caption CONSTANT)
    Q_PROPERTY(QString saveTitle READ saveTitle CONSTANT)
    Q_PROPERTY(QString name READ name WRITE setName NOTIFY changed)
    Q_PROPERTY(QString symbol READ symbol WRITE setSymbol NOTIFY changed)
    Q_PROPERTY(QStringList symbolChoices READ symbolChoices CONSTANT)
    Q_PROPERTY(QObject* conditions READ conditions CONSTANT)
    Q_PROPERTY(bool showsAccounts READ showsAccounts NOTIFY changed)
    Q_PROPERTY(QStringList accountChoices READ accountChoices NOTIFY changed)
    Q_PROPERTY(int accountIndex READ accountIndex WRITE setAccountIndex NOTIFY changed)
    Q_PROPERTY(bool canSave READ canSave NOTIFY changed)
    Q_PROPERTY(QString deleteTitle READ deleteTitle NOTIFY changed)
    Q_PROPERTY(QString deleteMessage READ deleteMessage CONSTANT)
public:
    // `isNew`: the organiser's layout has no smart mailbox with this id yet.
    SmartMailboxEditorModel(MailStore& store, const SmartMailbox& filter, bool isNew,
                            QObject* parent = nullptr);
    ~SmartMailboxEditorModel() override;

    bool isNew() const { return isNew_; }
    QString title() const;
    QString caption() const;
    QString saveTitle() const;
    QString name() const;
    void setName(const QString& name);
    QString symbol() const;
    void setSymbol(const QString& symbol);
    QStringList symbolChoices() const;
    QObject* conditions() const;
    // Only while the store has two accounts or more.
    bool showsAccounts() const;
    // "All Accounts", then each account's address in the store's order.
    QStringList accountChoices() const;
    // 0 ("All Accounts") unless the filter names exactly one account: then that account's entry,
    // or -1 when no account of the store has that id. Choosing 0 stores no account ids (all of
    // them), any other entry exactly that account's id.
    int accountIndex() const;
    void setAccountIndex(int index);
    bool canSave() const;
    QString deleteTitle() const;
    QString deleteMessage() const;
    SmartMailbox filter() const;

    // Stores the filter (its name trimmed, blank conditions kept) in its place or at the end and
    // shows it; false, and nothing stored, while it can't be saved.
    Q_INVOKABLE bool save();
    // Removes the stored filter with this id, whatever the edits; the mail stays where it is.
    Q_INVOKABLE void deleteFilter();

Q_SIGNALS:
    void changed();

private:
    MailStore& store_;
    SmartMailbox filter_;
    bool isNew_;
    ConditionSetModel* conditions_;
    std::size_t accountsToken_ = 0;
};

}  // namespace corvane
