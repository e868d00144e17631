/*
 * Turns the store's pending requests into the texts and buttons of the window's alerts, and the
 * chosen button back into store calls. An alert is shown while its optional in the store has a
 * value, so no separate flag can disagree with it; cancelling clears that optional. The watch
 * emits changed for the banner and requests groups, upon which QML reads the properties again.
 */
#include "MainWindow/qt/WindowAlerts.h"

#include "Accounts/Mailbox.h"
#include "Kit/qt/AlertChoices.h"
#include "Kit/qt/StoreObject.h"
#include "MailStore/core/MailStore.h"
#include "MainWindow/qt/StoreWatch.h"

namespace corvane {

namespace {

QString subjectOrNone(const std::string& subject) {
    return subject.empty() ? QStringLiteral("(no subject)") : QString::fromStdString(subject);
}

// Text from mail inside the app's sentence, isolated (U+2068 … U+2069): an Arabic or Hebrew
// subject keeps its own order without turning the sentence around it right to left.
QString isolated(const QString& text) { return QChar(0x2068) + text + QChar(0x2069); }

}  // namespace

// The watch takes store_, so store_ must be initialised first.
WindowAlerts::WindowAlerts(StoreObject& store, QObject* parent)
    : QObject(parent),
      store_(store.store()),
      watch_(std::make_unique<StoreWatch>(store_, std::initializer_list<StoreGroup>{StoreGroup::banner, StoreGroup::requests},
                                          [this] { Q_EMIT changed(); })) {}

WindowAlerts::~WindowAlerts() = default;

bool WindowAlerts::errorShown() const { return store_.errorMessage().has_value(); }

QString WindowAlerts::errorText() const { return QString::fromStdString(store_.errorMessage().value_or("")); }

bool WindowAlerts::trashShown() const { return store_.requests().deleteConfirmRequest.has_value(); }

QString WindowAlerts::trashMessage() const {
    // The text exists only while a request is pending; the static overload builds it from the
    // conversation alone, without the store.
    const auto& request = store_.requests().deleteConfirmRequest;
    return request ? trashMessage(*request) : QString();
}

QString WindowAlerts::trashMessage(const MessageThread& conversation) {
    QString text = u'“' + isolated(subjectOrNone(conversation.subject())) + u'”';
    // The named subject stands for one message, so the rest are counted: a conversation of three
    // gives "the other 2 messages".
    if (conversation.messages.size() >= 2)
        text += QStringLiteral(" and the other %1 messages in the conversation").arg(conversation.messages.size() - 1);
    return text + QStringLiteral(" will move to Trash. You can undo for a few seconds.");
}

bool WindowAlerts::permanentShown() const { return store_.permanentDeleteRequest().has_value(); }

QString WindowAlerts::permanentTitle() const {
    const auto& request = store_.permanentDeleteRequest();
    if (!request) return {};
    // From two messages on, the buttons offer a choice of how much to delete, so the title names
    // no number.
    return request->conversation.size() >= 2 ? QStringLiteral("Delete Permanently?")
                                             : QStringLiteral("Delete 1 Message Permanently?");
}

QString WindowAlerts::permanentMessage() const {
    const auto& request = store_.permanentDeleteRequest();
    return request ? permanentMessage(*request) : QString();
}

// Puts together the reason a move to Trash is not possible, the warning, the subject, the sender
// if there is a name to show, and a note on the conversation's size when it has more than one
// message.
QString WindowAlerts::permanentMessage(const PermanentDeleteRequest& request) {
    QString text = request.reason == PermanentDeleteRequest::Reason::noTrashMailbox
                       ? QStringLiteral("This account has no Trash mailbox, so the message can't be moved to Trash.")
                       : QStringLiteral("The message is already in Trash.");
    text += QStringLiteral(" Deleting it removes it from the server for good; this can't be undone.\n\n“");
    text += isolated(subjectOrNone(request.message.subject)) + u'”';
    if (!request.message.from.empty()) {
        const auto name = request.message.from.front().shownName();
        // The sender's name comes from the mail as well, so it is isolated like the subject.
        if (!name.empty()) text += QStringLiteral(" from ") + isolated(QString::fromStdString(name));
    }
    const auto count = request.conversation.size();
    if (count > 1)
        text += QStringLiteral("\n\nThis conversation has %1 messages. Only the selected one is deleted unless you "
                               "choose the whole conversation.")
                    .arg(count);
    return text;
}

QStringList WindowAlerts::permanentButtons() const {
    const auto& request = store_.permanentDeleteRequest();
    if (!request) return {};
    const auto count = request->conversation.size();
    if (count < 2) return {QStringLiteral("Delete")};
    // The order matters: deletePermanently() takes index 1 for the whole conversation. With three
    // messages the second button reads "Delete Whole Conversation (3)".
    return {QStringLiteral("Delete This Message"), QStringLiteral("Delete Whole Conversation (%1)").arg(count)};
}

QVariantMap WindowAlerts::errorChoices() { return AlertChoices::notice(QStringLiteral("OK")).toVariant(); }

QVariantMap WindowAlerts::trashChoices() {
    return AlertChoices::withDefault({QStringLiteral("Move to Trash")}, 1).toVariant();
}

QVariantMap WindowAlerts::permanentChoices() const {
    // The buttons come from the pending request, so their number is one or two, or zero when
    // nothing is pending.
    const auto buttons = permanentButtons();
    return AlertChoices::destructive(buttons, static_cast<int>(buttons.size())).toVariant();
}

QVariantMap WindowAlerts::bulkChoices() {
    return AlertChoices::destructive({QStringLiteral("Delete Permanently")}, 1).toVariant();
}

bool WindowAlerts::bulkShown() const { return store_.listUI().bulkDeleteRequest.has_value(); }

QString WindowAlerts::bulkTitle() const {
    const auto& request = store_.listUI().bulkDeleteRequest;
    if (!request) return {};
    const auto n = request->messageIDs.size();
    return n == 1 ? QStringLiteral("Delete 1 Message Permanently?") : QStringLiteral("Delete %1 Messages Permanently?").arg(n);
}

void WindowAlerts::dismissError() { store_.setErrorMessage(std::nullopt); }

void WindowAlerts::confirmTrash() {
    // Copied before the next line clears the store's request; a reference would be left looking at
    // an empty optional.
    auto conversation = store_.requests().deleteConfirmRequest;
    store_.changeRequests([](StoreRequests& requests) { requests.deleteConfirmRequest.reset(); });
    // An empty conversation has no latest message to act on, so the alert just closes.
    if (!conversation || conversation->messages.empty()) return;
    const auto primary = conversation->latest();
    const auto source = store_.ref(primary);
    // Without a mailbox reference for the message, the account whose Trash to look up is unknown,
    // and nothing is moved.
    if (!source) return;
    const auto trash = store_.specialMailbox(SpecialUse::trash, source->accountID);
    // Comparing paths tells a real move from one onto itself: from "INBOX" to "Trash" the whole
    // conversation moves, while a message already in "Trash" falls through to the question below.
    if (trash && trash->path != source->path) {
        store_.performRemoval(conversation->messages, primary,
                              "Moved to Trash " + MailStore::selectionTitle({*conversation}), "trash",
                              MailStore::movingTo(trash->path));
        return;
    }
    // No Trash to move to, or already there: the store asks about deleting the named message for good.
    store_.setSelectedMessageID(primary.id());
    store_.trashSelected();
}

void WindowAlerts::cancelTrash() {
    store_.changeRequests([](StoreRequests& requests) { requests.deleteConfirmRequest.reset(); });
}

void WindowAlerts::deletePermanently(int index) {
    // The request is a copy, so moving from it leaves the store's own untouched. Only index 1, the
    // second button, asks for the whole conversation; any other index means the single message.
    if (auto request = store_.permanentDeleteRequest()) store_.confirmPermanentDelete(std::move(*request), index == 1);
}

void WindowAlerts::cancelPermanent() { store_.setPermanentDeleteRequest(std::nullopt); }

void WindowAlerts::confirmBulk() {
    // Passing a copy keeps the list of messages valid even if the store clears its request during
    // the call.
    if (auto request = store_.listUI().bulkDeleteRequest) store_.deleteBulkPermanently(*request);
}

void WindowAlerts::cancelBulk() {
    store_.changeListUI([](ListUIState& ui) { ui.bulkDeleteRequest.reset(); });
}

}  // namespace corvane
