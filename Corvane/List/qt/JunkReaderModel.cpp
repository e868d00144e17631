/*
 * Presents the store's open message as properties worked out afresh on each read, with one
 * `changed` signal for all that can vary. A store change first runs `followBody`, which brings the
 * block model up to date, and then emits `changed`. A small body is made on the spot; a large one
 * goes through the global thread pool and comes back as a queued call, which is dropped if a newer
 * body has been asked for since.
 */
#include "List/qt/JunkReaderModel.h"

#include <chrono>

#include <QCoreApplication>
#include <QDateTime>
#include <QLocale>
#include <QThreadPool>

#include "Kit/core/LargeBody.h"
#include "Kit/qt/PlainBodyModel.h"
#include "Kit/qt/StoreObject.h"
#include "List/core/JunkReaderText.h"
#include "List/core/ListMenu.h"
#include "MailStore/core/MailStore.h"
#include "MessageList/ReaderZoom.h"
#include "Platform/DefaultsDomain.h"
#include "Support/ShortTime.h"

namespace corvane {

namespace {

QString junkText(const std::string& text) { return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size())); }

}  // namespace

JunkReaderModel::JunkReaderModel(QObject* parent) : QObject(parent), blocks_(new PlainBodyModel(this)) {}

JunkReaderModel::~JunkReaderModel() {
    // The observer of the defaults is not taken off here. It holds a weak reference to this flag,
    // so once the flag is gone a late call does nothing.
    alive_.reset();
    disconnectStore();
}

QObject* JunkReaderModel::storeObject() const { return storeObject_; }

void JunkReaderModel::setStoreObject(QObject* object) {
    if (object == storeObject_) return;
    storeObject_ = object;
    auto* adapter = qobject_cast<StoreObject*>(object);
    setStore(adapter ? &adapter->store() : nullptr);
}

void JunkReaderModel::setStore(MailStore* store) {
    // Comes before `store_` changes, as the tokens can only be handed back to the store that gave
    // them.
    disconnectStore();
    store_ = store;
    if (store_) {
        for (auto group : {StoreGroup::reader, StoreGroup::selection, StoreGroup::requests, StoreGroup::mailboxes,
                           StoreGroup::settings})
            connections_.emplace_back(int(group), store_->changed(group).connect([this] {
                // The blocks come first, so that a view reading the model on `changed` finds them
                // already moved on.
                followBody();
                Q_EMIT changed();
            }));
        // The text size follows the View menu's zoom at once, as the other readers do.
        if (const auto& defaults = store_->environment().defaults; defaults && !followsZoom_) {
            // `disconnectStore` leaves this observer in place, so the flag keeps further calls of
            // `setStore` from adding another.
            followsZoom_ = true;
            defaults->observeChanges([this, alive = std::weak_ptr<bool>(alive_)](std::string_view key) {
                if (alive.lock() && key == "readerZoom") Q_EMIT changed();
            });
        }
    }
    followBody();
    Q_EMIT changed();
}

void JunkReaderModel::disconnectStore() {
    if (!store_) return;
    // Each token is kept with its group, because it belongs to that group's signal alone.
    for (const auto& [group, token] : connections_) store_->changed(static_cast<StoreGroup>(group)).disconnect(token);
    connections_.clear();
}

bool JunkReaderModel::applies() const {
    // A bulk selection that isn't empty rules the junk reader out, whatever its size.
    if (!store_ || !store_->openMessage() || !store_->bulkSelection().empty()) return false;
    return ListMenu::inOwnJunk(*store_, store_->openMessage()->summary);
}

bool JunkReaderModel::hasMessage() const { return store_ && store_->openMessage(); }

QString JunkReaderModel::subject() const {
    // Only while shown, as the body.
    return hasMessage() && applies() ? junkText(JunkReaderText::subject(store_->openMessage()->summary.subject)) : QString();
}

QString JunkReaderModel::senderName() const {
    return hasMessage()
               ? junkText(JunkReaderText::senderName(store_->openMessage()->summary.from.addresses()))
               : QString();
}

QString JunkReaderModel::senderAddress() const {
    // `front()` on an empty sender list would be undefined, hence the second test.
    if (!hasMessage() || store_->openMessage()->summary.from.empty()) return {};
    return junkText(store_->openMessage()->summary.from.front().email);
}

QString JunkReaderModel::date() const {
    if (!hasMessage()) return {};
    const auto date = store_->openMessage()->summary.date;
    return QString::fromStdString(localDate(date, "yMMMd") + ", " + shortTime(date));
}

bool JunkReaderModel::loading() const { return hasMessage() && store_->openMessage()->isLoading; }

QString JunkReaderModel::error() const {
    // An error waits until loading has ended, so a view never gets both at once.
    if (!hasMessage() || loading() || !store_->openMessage()->error) return {};
    return junkText(*store_->openMessage()->error);
}

bool JunkReaderModel::hasBody() const {
    // Loading, error and body exclude one another; a message with no error and nothing parsed yet
    // has none of the three.
    return hasMessage() && !loading() && !store_->openMessage()->error && store_->openMessage()->parsed;
}

QString JunkReaderModel::body() const {
    // Only while the junk reader stands over the reader: the hidden view would lay out every
    // opened message's whole text on the way to the reader's page.
    return hasBody() && applies() ? junkText(JunkReaderText::body(*store_->openMessage()->parsed)) : QString();
}

QObject* JunkReaderModel::bodyBlocks() const { return blocks_; }

void JunkReaderModel::followBody() {
    // As body(): only while the junk reader stands over the reader.
    const bool shows = hasBody() && applies();
    // An empty identity stands for no body shown.
    const std::string identity = shows ? store_->openMessage()->id() : std::string();
    if (identity == blocks_->identity() || (!identity.empty() && identity == pendingBody_)) return;
    // Counted for small bodies and for clearing too, so either one outdates a large body still
    // under way. If a large body was asked for as 1 and a small one follows as 2, the first comes
    // back, finds 1 != 2 and is dropped.
    const std::size_t asked = ++bodies_;
    pendingBody_.clear();
    if (!shows) return blocks_->show({}, nullptr, {}, std::nullopt);
    auto parsed = store_->openMessage()->parsed;
    if (!LargeBody::holds(*parsed)) {
        auto text = std::make_shared<const std::string>(JunkReaderText::body(*parsed));
        return blocks_->show(identity, text, *text, std::nullopt);
    }
    // The text is read whole: a large one off the window's thread.
    pendingBody_ = identity;
    QThreadPool::globalInstance()->start([parsed = std::move(parsed), identity, asked, self = QPointer(this)] {
        auto text = std::make_shared<const std::string>(JunkReaderText::body(*parsed));
        // The application object is the context because the model may be gone by now; the worker
        // only carries the `QPointer`, which is tested once the call runs.
        QMetaObject::invokeMethod(
            QCoreApplication::instance(),
            [self, identity, asked, text = std::move(text)] {
                if (!self || self->bodies_ != asked) return;
                self->pendingBody_.clear();
                self->blocks_->show(identity, text, *text, std::nullopt);
            },
            Qt::QueuedConnection);
    });
}

QString JunkReaderModel::attachmentsNote() const {
    return hasBody() ? junkText(JunkReaderText::attachmentsNote(*store_->openMessage()->parsed)) : QString();
}

QString JunkReaderModel::deleteTooltip() const {
    return store_ && store_->selectionIsInTrash() ? QStringLiteral("Delete permanently (asks first)") : QStringLiteral("Move to Trash");
}

double JunkReaderModel::zoom() const {
    // The conditional makes a temporary, which the reference keeps alive to the end of the method.
    // No store, no defaults and no stored zoom all end at `defaultZoom`.
    const auto& defaults = store_ ? store_->environment().defaults : nullptr;
    return ReaderZoom::scale(defaults ? defaults->number("readerZoom").value_or(ReaderZoom::defaultZoom) : ReaderZoom::defaultZoom);
}

void JunkReaderModel::notJunk() {
    if (store_) store_->markSelectionNotJunk();
}

void JunkReaderModel::deleteMessage() {
    if (!store_) return;
    // Without a bulk selection the selected message goes; with one, the whole selection does.
    if (store_->bulkSelection().empty()) store_->trashSelected();
    else store_->trashSelection();
}

}  // namespace corvane
