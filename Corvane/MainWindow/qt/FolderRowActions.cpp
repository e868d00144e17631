/*
 * Turns a sidebar row key into a copy of the folder it names and carries out menu choices on that
 * copy. target() stores the copy in folder_, menuItems() lists what it allows, and act() opens a
 * prompt or a confirmation; commit(), confirmDelete() or confirmEmptyJunk() then closes it and
 * calls the store. Create, rename and delete go through run(), a coroutine on the store's main
 * executor that puts a reported problem into errorText_. Drags hand their row key straight to
 * folderOf() and leave folder_ alone. State is changed before its signal goes out, so QML reads
 * the new values.
 */
#include "MainWindow/qt/FolderRowActions.h"

#include <asio/co_spawn.hpp>
#include <asio/detached.hpp>

#include <QQmlEngine>
#include <QVariantMap>

#include "Kit/qt/AlertChoices.h"
#include "Kit/qt/StoreObject.h"
#include "MailStore/core/MailStore.h"
#include "MessageList/FolderName.h"
#include "Support/Text.h"

namespace corvane {

namespace {

QString folderText(const std::string& text) { return QString::fromStdString(text); }

// The action string comes back through act(), which compares it literally, so both places must
// spell it alike.
QVariantMap menuEntry(const char* action, const QString& title, bool destructive = false, bool separator = false) {
    return {{QStringLiteral("action"), QString::fromLatin1(action)},
            {QStringLiteral("title"), title},
            {QStringLiteral("destructive"), destructive},
            {QStringLiteral("separator"), separator}};
}

}  // namespace

FolderRowActions::FolderRowActions(QObject* parent) : QObject(parent) {}

FolderRowActions::~FolderRowActions() = default;

void FolderRowActions::registerType() {
    qmlRegisterType<FolderRowActions>("Corvane.MainWindow", 1, 0, "FolderRowActions");
}

QObject* FolderRowActions::store() const { return storeObject_; }

void FolderRowActions::setStore(QObject* store) {
    if (store == storeObject_) return;
    // An object of another type casts to null, which leaves the actions without a store, as a null
    // argument does.
    storeObject_ = qobject_cast<StoreObject*>(store);
    setMailStore(storeObject_ ? &storeObject_->store() : nullptr);
    Q_EMIT storeChanged();
}

void FolderRowActions::setMailStore(MailStore* store) {
    store_ = store;
    // The target is a copy taken from the earlier store's lists, so it can't carry over to the new
    // one.
    folder_.reset();
    Q_EMIT targetChanged();
}

// Splits the key at the first colon after the 8-character prefix: "mailbox:<account>:Work:2024"
// gives the path "Work:2024", so a path may hold colons of its own. The folder is returned by
// value and stays valid when the store's lists change, but it doesn't follow those changes. No
// store, another kind of key, an unreadable account id or an unlisted path gives nullopt.
std::optional<FolderRowActions::Folder> FolderRowActions::folderOf(const QString& rowKey) const {
    if (!store_) return std::nullopt;
    const std::string key = rowKey.toStdString();
    constexpr std::string_view prefix = "mailbox:";
    if (!key.starts_with(prefix)) return std::nullopt;
    const auto colon = key.find(':', prefix.size());
    if (colon == std::string::npos) return std::nullopt;
    const auto account = Uuid::parse(std::string_view(key).substr(prefix.size(), colon - prefix.size()));
    if (!account) return std::nullopt;
    const std::string path = key.substr(colon + 1);
    const auto list = store_->mailboxes().find(*account);
    if (list == store_->mailboxes().end()) return std::nullopt;
    for (const auto& mailbox : list->second)
        if (mailbox.path == path) return Folder{*account, mailbox};
    return std::nullopt;
}

bool FolderRowActions::target(const QString& rowKey) {
    folder_ = folderOf(rowKey);
    // Signals even when the same row is targeted again, as the fresh copy can hold a new name or
    // count.
    Q_EMIT targetChanged();
    return folder_.has_value();
}

QVariantList FolderRowActions::menuItems() const {
    QVariantList items;
    if (!folder_) return items;
    const Mailbox& mailbox = folder_->mailbox;
    // The pin item comes first and ends its group with a line (the sidebar model owns it).
    bool line = mailbox.isSelectable();
    // `line` tells whether the next entry needs a separator above it. In a selectable Junk folder
    // both Empty Junk and New Folder get one; in a folder that is neither selectable nor Junk, New
    // Folder opens the menu without one.
    if (mailbox.specialUse == SpecialUse::junk) {
        items << menuEntry("emptyJunk", QStringLiteral("Empty Junk…"), false, line);
        line = true;
    }
    items << menuEntry("newFolder", QStringLiteral("New Folder…"), false, line);
    if (mailbox.isSelectable() && mailbox.specialUse != SpecialUse::inbox)
        items << menuEntry("newInside", QStringLiteral("New Folder Inside “%1”…").arg(folderText(mailbox.displayName())));
    if (FolderName::canRename(mailbox)) {
        items << menuEntry("rename", QStringLiteral("Rename…"), false, true);
        items << menuEntry("delete", QStringLiteral("Delete…"), true);
    }
    return items;
}

// Tests each action's condition again, the same as in menuItems(), so an action that doesn't fit
// the targeted folder does nothing. Only a prompt or a confirmation opens here; the store is
// called once that is answered.
void FolderRowActions::act(const QString& action) {
    if (!folder_) return;
    const Mailbox& mailbox = folder_->mailbox;
    if (action == QLatin1String("emptyJunk") && mailbox.specialUse == SpecialUse::junk) {
        confirmEmptyJunk_ = true;
        Q_EMIT confirmChanged();
    } else if (action == QLatin1String("newFolder")) {
        name_.clear();
        // Neither a rename nor a parent: commit() then creates the folder at the top level.
        prompt_ = Prompt{};
        Q_EMIT promptChanged();
    } else if (action == QLatin1String("newInside") && mailbox.isSelectable() && mailbox.specialUse != SpecialUse::inbox) {
        name_.clear();
        prompt_ = Prompt{.rename = false, .parent = mailbox};
        Q_EMIT promptChanged();
    } else if (action == QLatin1String("rename") && FolderName::canRename(mailbox)) {
        // Set before the signal, because the name and the prompt share promptChanged and the field
        // has to open with the current name.
        name_ = folderText(mailbox.displayName());
        prompt_ = Prompt{.rename = true, .parent = std::nullopt};
        Q_EMIT promptChanged();
    } else if (action == QLatin1String("delete") && FolderName::canRename(mailbox)) {
        confirmDelete_ = true;
        Q_EMIT confirmChanged();
    }
}

QString FolderRowActions::promptTitle() const {
    if (!prompt_ || !folder_) return {};
    if (prompt_->rename) return QStringLiteral("Rename “%1”").arg(folderText(folder_->mailbox.displayName()));
    if (prompt_->parent) return QStringLiteral("New Folder in “%1”").arg(folderText(prompt_->parent->displayName()));
    return QStringLiteral("New Folder");
}

QString FolderRowActions::promptMessage() const {
    if (!prompt_ || !folder_ || !store_) return {};
    // An account without an email gives an empty message instead of a bare "On ".
    for (const auto& account : store_->accounts())
        if (account.id == folder_->account)
            return account.email.empty() ? QString() : QStringLiteral("On ") + folderText(account.email);
    return {};
}

QString FolderRowActions::promptButton() const {
    if (!prompt_) return {};
    return prompt_->rename ? QStringLiteral("Rename") : QStringLiteral("Create");
}

void FolderRowActions::setName(const QString& name) {
    // A field bound both ways writes back the value it was just given; that case ends here without
    // another signal.
    if (name == name_) return;
    name_ = name;
    Q_EMIT promptChanged();
}

// The operation takes a MailStore& and returns an awaitable of an optional problem text, where
// nullopt means there is nothing to show.
template <typename Operation>
void FolderRowActions::run(Operation operation) {
    if (!store_) return;
    // This object and the store can both go away while the operation is under way, so the
    // coroutine owns neither: `self` turns null and `weak` fails to lock.
    QPointer<FolderRowActions> self(this);
    std::weak_ptr<MailStore> weak = store_->weak_from_this();
    auto task = [self, weak, operation = std::move(operation)]() -> asio::awaitable<void> {
        auto store = weak.lock();
        if (!store) co_return;
        auto working = operation(*store);
        // Dropped before the wait, so that a slow operation doesn't keep the store alive through
        // this coroutine.
        store.reset();
        const std::optional<std::string> problem = co_await std::move(working);
        if (!problem || !self) co_return;
        self->errorText_ = folderText(*problem);
        Q_EMIT self->errorChanged();
    };
    // The callable itself is passed, not the result of task(): co_spawn keeps it alive while the
    // coroutine runs, and the coroutine reads its captures from it.
    asio::co_spawn(store_->environment().main, std::move(task), asio::detached);
}

void FolderRowActions::commit() {
    // Taking the prompt out first closes it before the signal and makes a second commit(), such as
    // a repeated Return, end at the check below.
    const auto prompt = std::exchange(prompt_, std::nullopt);
    Q_EMIT promptChanged();
    if (!prompt || !folder_) return;
    const std::string name = name_.toStdString();
    // Copied because the operation goes on after this returns, when another row may already be
    // targeted.
    const Folder folder = *folder_;
    if (prompt->rename) {
        // An unchanged name sends nothing: " Work " typed for a folder shown as "Work" counts as
        // unchanged.
        if (text::trimSpacesAndTabs(name) == folder.mailbox.displayName()) return;
        run([folder, name](MailStore& store) { return store.renameFolder(folder.mailbox, folder.account, name); });
        return;
    }
    run([folder, name, parent = prompt->parent](MailStore& store) {
        return store.createFolder(name, folder.account, parent);
    });
}

void FolderRowActions::cancelPrompt() {
    if (!prompt_) return;
    prompt_.reset();
    Q_EMIT promptChanged();
}

QString FolderRowActions::deleteTitle() const {
    return folder_ ? QStringLiteral("Delete “%1”?").arg(folderText(folder_->mailbox.displayName())) : QString();
}

void FolderRowActions::confirmDelete() {
    confirmDelete_ = false;
    Q_EMIT confirmChanged();
    if (!folder_) return;
    const Folder folder = *folder_;
    run([folder](MailStore& store) { return store.deleteFolder(folder.mailbox, folder.account); });
}

QString FolderRowActions::emptyJunkMessage() const {
    if (!folder_) return {};
    const auto count = folder_->mailbox.totalCount;
    // A count below 1 gives no number to show, so the text speaks of every message; a count of 12
    // gives "The 12 messages in Junk…".
    if (count < 1) return QStringLiteral("Every message in Junk is deleted from the server for good.");
    return QStringLiteral("The %1 %2 in Junk are deleted from the server for good.")
        .arg(count)
        .arg(count == 1 ? QStringLiteral("message") : QStringLiteral("messages"));
}

void FolderRowActions::confirmEmptyJunk() {
    confirmEmptyJunk_ = false;
    Q_EMIT confirmChanged();
    // Called directly and not through run(), so no problem text reaches errorText_ from here.
    if (folder_ && store_) store_->emptyJunk(folder_->account);
}

void FolderRowActions::cancelConfirm() {
    // One cancel serves both confirmations, and with neither open it sends no signal.
    if (!confirmDelete_ && !confirmEmptyJunk_) return;
    confirmDelete_ = confirmEmptyJunk_ = false;
    Q_EMIT confirmChanged();
}

QVariantMap FolderRowActions::deleteChoices() {
    return AlertChoices::destructive({QStringLiteral("Delete Folder")}, 1).toVariant();
}

QVariantMap FolderRowActions::emptyJunkChoices() {
    return AlertChoices::destructive({QStringLiteral("Empty Junk")}, 1).toVariant();
}

QVariantMap FolderRowActions::errorChoices() { return AlertChoices::notice(QStringLiteral("OK")).toVariant(); }

void FolderRowActions::dismissError() {
    if (errorText_.isEmpty()) return;
    errorText_.clear();
    Q_EMIT errorChanged();
}

bool FolderRowActions::acceptsDrop(const QString& rowKey) const {
    // Looks the row up without calling target(), so a drag passing over rows doesn't change the
    // folder that an open prompt acts on.
    const auto folder = folderOf(rowKey);
    return folder && folder->mailbox.isSelectable();
}

bool FolderRowActions::drop(const QString& rowKey, const QStringList& items, bool copy) {
    const auto folder = folderOf(rowKey);
    // Checked again at the drop, because the folder list can change after the drag was accepted.
    if (!folder || !folder->mailbox.isSelectable() || !store_) return false;
    std::vector<std::string> dropped;
    for (const auto& text : items) dropped.push_back(text.toStdString());
    return store_->dropMessages(dropped, MailboxRef{folder->account, folder->mailbox.path}, copy);
}

}  // namespace corvane
