/*
 * Puts the mail store before QML: getters read the store at the moment of the call and convert to
 * Qt types, and row choices are turned back into store selections. The constructor subscribes to
 * the store's change groups; where a group touches the models, they are brought up to date before
 * the signals make bindings read again. The organiser's signal waits for the event loop, so a
 * burst of changes becomes one. The destructor undoes the subscriptions.
 */
#include "Kit/qt/StoreObject.h"

#include <QDateTime>
#include <QLocale>

#include "Accounts/Mailbox.h"
#include "Kit/qt/AccountListModel.h"
#include "Kit/qt/MailboxListModel.h"
#include "Kit/qt/MessageListModel.h"
#include "MIME/ParsedMessage.h"
#include "MailStore/core/MailStore.h"
#include "Surfaces/CorvaneLink.h"

namespace corvane {

namespace {

QString addresses(const std::vector<MailAddress>& list) {
    QStringList out;
    for (const auto& address : list) out << QString::fromStdString(address.displayString());
    return out.join(QStringLiteral(", "));
}

}  // namespace

// The store must not be null, as each model takes a reference to it. store_ has to be declared
// before the models, since members are initialised in declaration order.
StoreObject::StoreObject(std::shared_ptr<MailStore> store, QObject* parent)
    : QObject(parent),
      store_(std::move(store)),
      mailboxModel_(std::make_unique<MailboxListModel>(*store_)),
      messageModel_(std::make_unique<MessageListModel>(*store_)),
      accountModel_(std::make_unique<AccountListModel>(*store_)) {
    // The group is kept beside the token because each group has its own signal, and the destructor
    // must go back to the right one to disconnect.
    auto on = [this](StoreGroup group, auto slot) { connections_.emplace_back(int(group), store_->changed(group).connect(slot)); };
    // The models are rebuilt before any signal, so a handler that reads rows finds the new ones.
    // listChanged belongs here because listStatus() depends on whether there are accounts.
    on(StoreGroup::accounts, [this] {
        accountModel_->rebuild();
        mailboxModel_->rebuild();
        Q_EMIT accountsChanged();
        Q_EMIT countsChanged();
        Q_EMIT listChanged();
    });
    on(StoreGroup::mailboxes, [this] {
        mailboxModel_->rebuild();
        accountModel_->rebuild();
        Q_EMIT countsChanged();
        Q_EMIT selectionChanged();  // the selected mailbox's title may come with its listing
    });
    on(StoreGroup::selection, [this] {
        mailboxModel_->selectionChanged();
        messageModel_->selectionChanged();
        Q_EMIT selectionChanged();
    });
    on(StoreGroup::messages, [this] {
        messageModel_->rebuild();
        Q_EMIT listChanged();
    });
    on(StoreGroup::reader, [this] { Q_EMIT readerChanged(); });
    // The sync state decides the text for an empty list: when a sync ends with no messages,
    // listStatus() goes from "Loading…" to "No Messages" though no message changed.
    on(StoreGroup::activity, [this] {
        Q_EMIT activityChanged();
        Q_EMIT listChanged();
    });
    on(StoreGroup::banner, [this] { Q_EMIT bannerChanged(); });
    // The organiser's changes are announced with the books or the list's settings.
    on(StoreGroup::books, [this] { announceOrganizerChange(); });
    on(StoreGroup::settings, [this] { announceOrganizerChange(); });
}

void StoreObject::announceOrganizerChange() {
    // While one announcement is queued, more changes add nothing: three in a row give one
    // organizerChanged.
    if (organizerChangePending_) return;
    organizerChangePending_ = true;
    QMetaObject::invokeMethod(
        this,
        [this] {
            // Cleared before the signal, so a change made by a handler queues a new announcement
            // and isn't lost.
            organizerChangePending_ = false;
            Q_EMIT organizerChanged();
        },
        Qt::QueuedConnection);
}

StoreObject::~StoreObject() {
    // The slots capture this, and the store is shared and may live on, so they are cut off here.
    // The body runs before the members are destroyed, so store_ is still valid.
    for (const auto& [group, token] : connections_) store_->changed(static_cast<StoreGroup>(group)).disconnect(token);
}

int StoreObject::accountCount() const { return static_cast<int>(store_->accounts().size()); }

QStringList StoreObject::accountAddresses() const {
    QStringList addresses;
    for (const auto& account : store_->accounts()) addresses << QString::fromStdString(account.email);
    return addresses;
}

int StoreObject::totalUnread() const { return static_cast<int>(store_->totalUnread()); }

QString StoreObject::selectedMailboxTitle() const {
    const auto& selected = store_->selectedMailbox();
    if (!selected) return {};
    // The virtual sources by their own names, never by their internal paths.
    if (const auto title = store_->virtualMailboxTitle(selected)) return QString::fromStdString(*title);
    // The unified inbox as the list header names it: after the selected profile.
    if (*selected == MailboxRef::allInboxes()) return QString::fromStdString(store_->unifiedInboxTitle());
    if (const auto title = store_->smartListTitle(selected)) return QString::fromStdString(*title);
    // Drops the path's first character. A path of one character gives an empty title, and
    // windowTitle() then shows the app's name alone.
    if (MailStore::isVirtualSource(*selected)) return QString::fromStdString(selected->path.substr(1));
    if (auto info = store_->selectedMailboxInfo()) return QString::fromStdString(info->displayName());
    // Not listed (yet, or the sign-in was refused): named as the list would name it, so the inbox
    // reads "Inbox" and not the server's "INBOX".
    MailboxListing unlisted;
    unlisted.rawName = selected->path;
    return QString::fromStdString(Mailbox(unlisted).displayName());
}

QString StoreObject::windowTitle() const {
    const auto title = selectedMailboxTitle();
    return title.isEmpty() ? QStringLiteral("Corvane") : title + QStringLiteral(" — Corvane");
}

QString StoreObject::listStatus() const {
    if (store_->accounts().empty()) return QStringLiteral("No Accounts");
    // Rows already there keep the status empty even during a sync, so "Loading…" appears only for
    // an empty list.
    if (!store_->messages().empty()) return {};
    return store_->isSyncing() ? QStringLiteral("Loading…") : QStringLiteral("No Messages");
}

bool StoreObject::isSyncing() const { return store_->isSyncing(); }

QString StoreObject::errorMessage() const { return QString::fromStdString(store_->errorMessage().value_or("")); }

bool StoreObject::hasOpenMessage() const { return store_->openMessage().has_value(); }

QString StoreObject::openMessageSubject() const {
    const auto& open = store_->openMessage();
    return open ? MessageListModel::subjectText(open->summary.subject) : QString();
}

QString StoreObject::openMessageHeader() const {
    const auto& open = store_->openMessage();
    if (!open) return {};
    const auto& summary = open->summary;
    QStringList lines{QStringLiteral("From: ") + addresses(summary.from.addresses())};
    if (!summary.to.empty()) lines << QStringLiteral("To: ") + addresses(summary.to.addresses());
    if (!summary.cc.empty()) lines << QStringLiteral("Cc: ") + addresses(summary.cc.addresses());
    // Qt counts milliseconds from 1970, so the clock behind the date must start there too. Finer
    // parts are cut: 1.9996 s becomes 1999 ms.
    const auto ms = std::chrono::duration_cast<std::chrono::milliseconds>(summary.date.time_since_epoch()).count();
    lines << QStringLiteral("Date: ") +
                 QLocale().toString(QDateTime::fromMSecsSinceEpoch(ms).toLocalTime(), QLocale::LongFormat);
    return lines.join(u'\n');
}

QString StoreObject::openMessageBody() const {
    const auto& open = store_->openMessage();
    if (!open) return {};
    // The first state that applies wins: a loading message shows "Loading…" even if it also holds
    // an error or a parsed body, and the snippet is used only when there is neither.
    if (open->isLoading) return QStringLiteral("Loading…");
    if (open->error) return QString::fromStdString(*open->error);
    if (open->parsed) return QString::fromStdString(open->parsed->plainText());
    return QString::fromStdString(open->summary.snippet);
}

// These pointers are borrowed: the models belong to this object and go with it.
QObject* StoreObject::mailboxes() const { return mailboxModel_.get(); }
QObject* StoreObject::messages() const { return messageModel_.get(); }
QObject* StoreObject::accounts() const { return accountModel_.get(); }

void StoreObject::selectMailboxRow(int row) {
    const auto& rows = mailboxModel_->rows();
    // A row of -1, or one out of date after a rebuild, stops here; the cast below would turn -1
    // into a huge index.
    if (row < 0 || row >= static_cast<int>(rows.size())) return;
    const auto& chosen = rows[static_cast<std::size_t>(row)];
    // Rows without a ref, or not selectable, leave the selection as it is.
    if (chosen.ref && chosen.selectable) store_->setSelectedMailbox(chosen.ref);
}

void StoreObject::selectMessageRow(int row) {
    auto id = messageModel_->messageID(row);
    // An empty id is not passed on, so it can't clear the selection.
    if (!id.empty()) store_->setSelectedMessageID(std::move(id));
}

void StoreObject::selectUnifiedInbox() {
    if (!store_->accounts().empty()) store_->setSelectedMailbox(MailboxRef::allInboxes());
}

void StoreObject::dismissError() { store_->setErrorMessage(std::nullopt); }

void StoreObject::reveal(const QString& accountID, const QString& mailbox, quint32 uid) {
    const auto account = Uuid::parse(accountID.toStdString());
    // A step that fails ends the call in silence: an id that isn't a UUID, an account without a
    // mailbox listing, or a message that knownMessage() doesn't return.
    if (!account) return;
    const auto found = store_->mailboxes().find(*account);
    if (found == store_->mailboxes().end()) return;
    // A link is outside input: only a mailbox the account really has is acted on.
    const auto link = CorvaneLink::message(*account, mailbox.toStdString(), uid);
    // The store is given what knownMessage() returned, not the caller's own values.
    if (auto known = link.knownMessage(found->second)) store_->showMessage(known->accountID, known->mailbox, known->uid);
}

}  // namespace corvane
