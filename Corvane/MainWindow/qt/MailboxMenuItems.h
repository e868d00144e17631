#pragma once
// MailboxMenuItems: the body of the "Mailbox" menu, one list that both menu bars draw: the go-to
// destinations, Unread Only, the sidebar's favourites on Ctrl+1 to Ctrl+9 and its profiles. All
// but the profile-stamp switch wait for a main window in front and an account.
#include <string>

#include <QString>

#include "MainWindow/qt/MenuCommandList.h"

namespace corvane {

struct MailboxRef;

class MailboxMenuItems : public MenuCommandList {
    Q_OBJECT
public:
    explicit MailboxMenuItems(QObject* parent = nullptr);

    void refresh() override;
    // A favourite's title: the virtual mailboxes and saved filters by name, else the mailbox's
    // display name, with " — " and the account's name when there are several accounts.
    static std::string favoriteTitle(MailStore& store, const MailboxRef& ref);

    void trigger(const QString& id) override;
};

}  // namespace corvane
