#pragma once
// The filter editor's working copy of one smart mailbox: name, symbol, accounts and conditions as
// the person edits them, and the Accounts picker (shown from two accounts on). The store is
// written only by save() and remove().
#include <cstddef>

#include "Organize/SmartMailbox.h"
#include "Organizer/qt/OrganizerEntryEditorModel.h"

namespace corvane {

class SmartMailboxEditorModel : public OrganizerEntryEditorModel {
    Q_OBJECT
    Q_PROPERTY(bool showsAccounts READ showsAccounts NOTIFY changed)
    Q_PROPERTY(QStringList accountChoices READ accountChoices NOTIFY changed)
    Q_PROPERTY(int accountIndex READ accountIndex WRITE setAccountIndex NOTIFY changed)
public:
    // `isNew`: the organiser's layout has no smart mailbox with this id yet.
    SmartMailboxEditorModel(MailStore& store, const SmartMailbox& filter, bool isNew,
                            QObject* parent = nullptr);
    ~SmartMailboxEditorModel() override;

    // Only while the store has two accounts or more.
    bool showsAccounts() const;
    // "All Accounts", then each account's address in the store's order.
    QStringList accountChoices() const;
    // 0 ("All Accounts") unless the filter names exactly one account: then that account's entry,
    // or -1 when no account of the store has that id. Choosing 0 stores no account ids (all of
    // them), any other entry exactly that account's id.
    int accountIndex() const;
    void setAccountIndex(int index);
    SmartMailbox filter() const;

    // Also shows the filter.
    bool save() override;
    // The mail stays where it is.
    void remove() override;

private:
    SmartMailbox filter_;
    std::size_t accountsToken_ = 0;
};

}  // namespace corvane
