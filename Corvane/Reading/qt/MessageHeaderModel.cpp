/*
 * Supplies QML with the texts, badges and actions of one message held by a ReaderModel. The
 * getters find the message afresh through message() at the call, so they keep no copy that could
 * go stale. A new reader, a new message id and the reader's own changes meet in follow(), which
 * closes the details when the message differs and emits changed so that QML reads the properties
 * again. Commands such as star() and reply() build their callbacks with actions() and run the one
 * asked for if it is set.
 */
#include "Reading/qt/MessageHeaderModel.h"

#include <algorithm>
#include <chrono>

#include <QClipboard>
#include <QGuiApplication>
#include <QtQml>

#include "Kit/qt/MessageRouteMap.h"
#include "Kit/qt/ReplyDraft.h"
#include "Kit/qt/StoreObject.h"
#include "MIME/ParsedMessage.h"
#include "MailStore/core/MailStore.h"
#include "Reading/core/MessageHeader.h"
#include "Reading/core/ReaderMessageActions.h"
#include "Reading/core/ReaderRenderer.h"
#include "Reading/qt/ReaderDateText.h"
#include "Reading/qt/ReaderModel.h"

namespace corvane {

namespace {

QString headerText(const std::string& text) { return QString::fromStdString(text); }

}  // namespace

MessageHeaderModel::MessageHeaderModel(QObject* parent) : QObject(parent) {}

MessageHeaderModel::~MessageHeaderModel() = default;

void MessageHeaderModel::registerType() {
    qmlRegisterType<MessageHeaderModel>("Corvane.Reading", 1, 0, "MessageHeaderModel");
}

QObject* MessageHeaderModel::reader() const { return reader_; }

// An object that isn't a ReaderModel is cast to null and counts as no reader. The old connection
// has to go first, or the former reader would still drive follow().
void MessageHeaderModel::setReader(QObject* reader) {
    auto* model = qobject_cast<ReaderModel*>(reader);
    if (model == reader_) return;
    QObject::disconnect(connection_);
    reader_ = model;
    if (reader_) connection_ = connect(reader_, &ReaderModel::changed, this, &MessageHeaderModel::follow);
    follow();
}

// changed goes out even when the id is the same, because the message behind it may have gained its
// body or another flag. Without a message the id is empty, so losing the message closes the
// details too.
void MessageHeaderModel::follow() {
    // Another message starts with its details closed.
    const auto* open = message();
    const auto id = open ? open->id() : std::string();
    if (id != shownID_) {
        shownID_ = id;
        detailsShown_ = false;
    }
    Q_EMIT changed();
}

void MessageHeaderModel::setMessageID(const QString& id) {
    if (id == messageID_) return;
    messageID_ = id;
    follow();
}

// The pointer leads into the reader's own list, so it must not be kept past a change of that list.
// With an empty messageID_, a reader holding three messages gives null, since none of them is
// singled out; with an id set, null means that the list doesn't contain it.
const OpenMessage* MessageHeaderModel::message() const {
    if (!reader_ || !reader_->store()) return nullptr;
    const auto& messages = reader_->messages();
    if (messageID_.isEmpty()) return messages.size() == 1 ? &messages.front() : nullptr;
    const auto id = messageID_.toStdString();
    const auto found = std::ranges::find(messages, id, &OpenMessage::id);
    return found == messages.end() ? nullptr : &*found;
}

// An empty callback in the result means that the action isn't offered, which is what canStar(),
// canReply() and the commands test. Without a message the set is default-made.
ReaderMessageActions MessageHeaderModel::actions() const {
    const auto* open = message();
    if (!open) return {};
    auto* object = qobject_cast<StoreObject*>(reader_->store());
    auto& mail = object->store();
    // A reader in a message window has its route; one that follows the window's own load too.
    std::optional<MessageRoute> route;
    // In a message window, a route that doesn't parse becomes a default one instead of none, so
    // make() can still tell a window from an ordinary reader.
    if (!reader_->route().isEmpty() || reader_->messageWindow())
        route = MessageRouteMap::parse(reader_->route()).value_or(MessageRoute());
    // The callbacks can outlive this call, so they hold the model and the store weakly and do
    // nothing once one they need is gone. The const_cast is there because emitting a signal is a
    // non-const call.
    QPointer<MessageHeaderModel> self(const_cast<MessageHeaderModel*>(this));
    std::weak_ptr<MailStore> weak = mail.weak_from_this();
    ReaderMessageActions::Windows windows;
    windows.reply = [self, weak](const OpenMessage& message, bool all) {
        auto store = weak.lock();
        if (self && store)
            Q_EMIT self->composeRequested(ReplyDraft::reply(*store, message, all));
    };
    windows.forward = [self, weak](const OpenMessage& message) {
        auto store = weak.lock();
        if (self && store)
            Q_EMIT self->composeRequested(ReplyDraft::forward(*store, message));
    };
    windows.message = [self](const MessageRoute& route) {
        if (self) Q_EMIT self->messageWindowRequested(MessageRouteMap::of(route));
    };
    return ReaderMessageActions::make(*open, route, mail, ReaderModel::renderer(), std::move(windows));
}

QString MessageHeaderModel::senderName() const {
    const auto* open = message();
    return open ? headerText(MessageHeader::make(open->summary, open->parsed.get()).senderName()) : QString();
}

QString MessageHeaderModel::senderAddress() const {
    const auto* open = message();
    if (!open) return {};
    const auto header = MessageHeader::make(open->summary, open->parsed.get());
    return header.firstSender() ? headerText(header.firstSender()->email) : QString();
}

QVariantMap MessageHeaderModel::senderBadge() const {
    const auto* open = message();
    return open ? reader_->senderBadgeOf(*open) : QVariantMap();
}

QVariantMap MessageHeaderModel::secureBadge() const {
    const auto* open = message();
    const auto* entry = open ? ReaderModel::renderer().entry(*open) : nullptr;
    if (!entry || !entry->render.secureInfo) return {};
    const auto& info = *entry->render.secureInfo;
    return {{"symbol", QString::fromUtf8(info.symbolName().data(), qsizetype(info.symbolName().size()))},
            {"label", QString::fromStdString(info.label())},
            {"notice", QString::fromStdString(info.notice())}};
}

QString MessageHeaderModel::avatarName() const {
    const auto* open = message();
    return open ? headerText(MessageHeader::make(open->summary, open->parsed.get()).avatarName()) : QString();
}

int MessageHeaderModel::ringIndex() const {
    const auto* open = message();
    if (!open) return -1;
    const auto& mail = qobject_cast<StoreObject*>(reader_->store())->store();
    const auto account = mail.account(open->summary);
    return account ? mail.colorIndex(account->id) : -1;
}

// An empty result also keeps toggleDetails() from opening the details, so a message without
// recipients must go on giving an empty line.
QString MessageHeaderModel::recipientLine() const {
    const auto* open = message();
    if (!open) return {};
    const auto& mail = qobject_cast<StoreObject*>(reader_->store())->store();
    const auto header = MessageHeader::make(open->summary, open->parsed.get());
    return headerText(
        MessageHeader::recipientLine(header.to, header.cc, MessageHeader::ownAddresses(mail.accounts())));
}

QVariantList MessageHeaderModel::details() const {
    const auto* open = message();
    if (!open) return {};
    const auto& mail = qobject_cast<StoreObject*>(reader_->store())->store();
    const auto header = MessageHeader::make(open->summary, open->parsed.get());
    QVariantList rows;
    for (const auto& row : header.details(open->summary, open->parsed.get(), mail.account(open->summary),
                                          readerFullDate(header.date).toStdString()))
        rows << QVariantMap{{"label", headerText(row.label)}, {"value", headerText(row.value)}};
    return rows;
}

QString MessageHeaderModel::dateText() const {
    const auto* open = message();
    if (!open) return {};
    const auto header = MessageHeader::make(open->summary, open->parsed.get());
    return headerText(ReaderRenderer::dateText(header.date, corvane::currentDate()));
}

QString MessageHeaderModel::fullDate() const {
    const auto* open = message();
    return open ? readerFullDate(MessageHeader::make(open->summary, open->parsed.get()).date) : QString();
}

bool MessageHeaderModel::flagged() const {
    const auto* open = message();
    return open && open->summary.isFlagged();
}

bool MessageHeaderModel::canStar() const { return bool(actions().star); }

bool MessageHeaderModel::canReply() const { return bool(actions().reply); }

// The actions are built here just to learn which ones are offered; trigger() builds new ones when
// an item is chosen.
QVariantList MessageHeaderModel::menuItems() const {
    QVariantList items;
    for (const auto& item : MessageHeader::menu(actions()))
        items << QVariantMap{{"id", headerText(item.id)}, {"title", headerText(item.title)}};
    return items;
}

// The recipient test applies to opening alone: details that are open can be closed even if the
// recipients have since become empty.
void MessageHeaderModel::toggleDetails() {
    // Without recipients there is nothing more to show.
    if (!detailsShown_ && recipientLine().isEmpty()) return;
    detailsShown_ = !detailsShown_;
    Q_EMIT changed();
}

void MessageHeaderModel::star() {
    if (auto act = actions(); act.star) act.star();
}

void MessageHeaderModel::reply() {
    if (auto act = actions(); act.reply) act.reply();
}

// Copying the address needs no action set, so it is answered before one is built. An id that
// matches nothing picks an empty function and ends without effect, as does "replyAll" when make()
// left that action unset.
void MessageHeaderModel::trigger(const QString& id) {
    if (id == QLatin1String("copySenderAddress")) return copySenderAddress();
    auto act = actions();
    // The last arm is a temporary, so the expression gives a copy of the chosen function, which
    // the const reference keeps alive until the method returns.
    const auto& action = id == QLatin1String("replyAll")       ? act.replyAll
                         : id == QLatin1String("forward")      ? act.forward
                         : id == QLatin1String("toggleQuotes") ? act.toggleQuotes
                         : id == QLatin1String("openInWindow") ? act.openInWindow
                                                               : std::function<void()>();
    if (action) action();
}

// Without an address the clipboard keeps what it had.
void MessageHeaderModel::copySenderAddress() {
    const auto address = senderAddress();
    if (address.isEmpty()) return;
    if (auto* clipboard = QGuiApplication::clipboard()) clipboard->setText(address);
}

}  // namespace corvane
