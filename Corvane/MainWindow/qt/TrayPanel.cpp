/*
 * Works out the tray panel's texts and rows from the store each time they are read, keeping no
 * copy of its own. A watch on four store groups emits changed, which makes QML read them again.
 * The actions that lead into the main window open it first and then change the store's selection
 * or open a draft.
 */
#include "MainWindow/qt/TrayPanel.h"

#include <algorithm>

#include <QDateTime>

#include "Kit/qt/MessageListModel.h"
#include "Kit/qt/StoreObject.h"
#include "MailStore/core/MailStore.h"
#include "MainWindow/qt/StoreWatch.h"

namespace corvane {

namespace {

// Used by both recent() and openMessage(), so an index from the panel's list is looked up in a
// list of the same length limit.
constexpr std::size_t kRecentLimit = 6;

}  // namespace

// The watch is built from store_, which therefore has to be declared before it.
TrayPanel::TrayPanel(StoreObject& store, Services services, QObject* parent)
    : QObject(parent),
      store_(store.store()),
      services_(std::move(services)),
      watch_(std::make_unique<StoreWatch>(
          store_,
          std::initializer_list<StoreGroup>{StoreGroup::accounts, StoreGroup::mailboxes, StoreGroup::messages,
                                            StoreGroup::books},
          [this] { Q_EMIT changed(); })) {}

// Defined here because deleting the watch needs the complete StoreWatch, which the header only
// declares.
TrayPanel::~TrayPanel() = default;

QString TrayPanel::countText() const {
    const auto n = store_.totalUnread();
    return n != 0 ? QStringLiteral("%1 unread").arg(n) : QStringLiteral("All read");
}

QVariantList TrayPanel::recent() const {
    QVariantList rows;
    const auto now = QDateTime::currentDateTime();
    for (const auto& [account, message] : store_.recentUnread(kRecentLimit)) {
        rows.append(QVariantMap{
            {"sender", QString::fromStdString(message.senderName())},
            {"senderAddress", message.from.empty() ? QString() : QString::fromStdString(message.from.front().email)},
            {"subject", message.subject.empty() ? QStringLiteral("(no subject)") : QString::fromStdString(message.subject)},
            {"tooltip", QString::fromStdString(message.subject)},
            {"dateText", MessageListModel::dateText(message, now)},
            {"accountIndex", store_.colorIndex(account.id)},
        });
    }
    return rows;
}

QString TrayPanel::screenerText() const {
    if (!store_.books().screenerBook.isEnabled()) return {};
    const auto waiting = store_.screenerWaiting().size();
    return waiting > 0 ? QStringLiteral("The Screener — %1 waiting").arg(waiting) : QString();
}

QString TrayPanel::outboxText() const {
    const auto waiting = store_.books().outbox.items.size();
    return waiting > 0 ? QStringLiteral("Outbox — %1 waiting").arg(waiting) : QString();
}

bool TrayPanel::canCompose() const { return store_.canCompose(); }

QPoint TrayPanel::position(const QRect& icon, const QPoint& pointer, const QSize& size, const QRect& screen) {
    QPoint at;
    if (icon.isValid() && !icon.isEmpty() && screen.intersects(icon)) {
        // Under the icon, its left edges lined up; above it when the icon sits in the lower half.
        const bool below = icon.center().y() < screen.center().y();
        // QRect::bottom() is the last row inside the icon, hence the + 1: an icon at y 0 with
        // height 24 puts the panel at 24. On a 1080 high screen, an icon at y 1056 and a 400 high
        // panel give 656.
        at = QPoint(icon.left(), below ? icon.bottom() + 1 : icon.top() - size.height());
    } else {
        at = pointer;
    }
    // right() + 1 is the first column past the screen: with a 1920 wide screen at 0 and a 320 wide
    // panel, x is at most 1600. The inner max keeps the upper bound from falling below the lower
    // one, which std::clamp requires; a panel larger than the screen lines up with its left and
    // top edges.
    const int x = std::clamp(at.x(), screen.left(), std::max(screen.left(), screen.right() + 1 - size.width()));
    const int y = std::clamp(at.y(), screen.top(), std::max(screen.top(), screen.bottom() + 1 - size.height()));
    return {x, y};
}

void TrayPanel::openMain() {
    // Calling an empty std::function throws, so a service that was not given is skipped.
    if (services_.openMain) services_.openMain();
}

void TrayPanel::openMessage(int index) {
    const auto items = store_.recentUnread(kRecentLimit);
    // The list is queried afresh and may be shorter than the one the panel showed.
    if (index < 0 || std::size_t(index) >= items.size()) return;
    const auto& [account, message] = items[std::size_t(index)];
    openMain();
    store_.showMessage(account.id, message.mailbox, message.uid);
}

void TrayPanel::showScreener() {
    openMain();
    store_.setSelectedMailbox(MailboxRef::screener());
}

void TrayPanel::showOutbox() {
    openMain();
    store_.setSelectedMailbox(MailboxRef::outbox());
}

void TrayPanel::newMessage() {
    if (!canCompose()) return;
    openMain();
    if (services_.openCompose) services_.openCompose({});
}

void TrayPanel::checkForNewMail() { store_.checkForNewMail(); }

}  // namespace corvane
