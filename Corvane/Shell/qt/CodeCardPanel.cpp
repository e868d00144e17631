/*
 * Keeps a copy of the code centre's current card and shows it in a window made on first use.
 * show() and refresh() replace that copy, the getters derive the QML texts from it, and user
 * actions go back to the centre by card id. Two timers run beside it: one makes the countdown text
 * refresh each second, the other hides the window. The centre must outlive the panel, which holds
 * it by reference.
 */
#include "Shell/qt/CodeCardPanel.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>

#include <xcb/xcb.h>

#include <QCursor>
#include <QGuiApplication>
#include <QtGui/qguiapplication_platform.h>
#include <QQuickWindow>
#include <QScreen>

#include "MailStore/core/MailStore.h"
#include "Support/Clock.h"

namespace corvane {

namespace {

// Asks the window manager to leave the window out of the taskbar and the pager. Set before the
// window is mapped: Qt keeps the states it finds there when it adds its own.
void keepOutOfTaskbar(QWindow& window) {
    // Null when Qt runs on a platform other than X11, where these window states have no meaning.
    auto* x11 = qGuiApp->nativeInterface<QNativeInterface::QX11Application>();
    if (!x11 || window.isVisible()) return;
    xcb_connection_t* connection = x11->connection();
    const auto atom = [connection](const char* name) {
        // xcb allocates the reply with malloc and leaves freeing it to the caller; a failed
        // request gives null, which free() accepts.
        xcb_intern_atom_reply_t* reply =
            xcb_intern_atom_reply(connection, xcb_intern_atom(connection, 0, std::strlen(name), name), nullptr);
        const xcb_atom_t found = reply ? reply->atom : xcb_atom_t(XCB_ATOM_NONE);
        std::free(reply);
        return found;
    };
    const xcb_atom_t states[] = {atom("_NET_WM_STATE_SKIP_TASKBAR"), atom("_NET_WM_STATE_SKIP_PAGER")};
    // Appending keeps the states already on the window, where replacing would drop them. winId()
    // creates the native window if there is none yet, so this works before the first show.
    xcb_change_property(connection, XCB_PROP_MODE_APPEND, static_cast<xcb_window_t>(window.winId()),
                        atom("_NET_WM_STATE"), xcb_atom_t(XCB_ATOM_ATOM), 32, 2, states);
    xcb_flush(connection);
}

// The card stays this long after it showed, and this long after the pointer left it.
constexpr int shownFor = 20'000;
constexpr int leftFor = 5'000;

QString cardText(const std::string& text) { return QString::fromStdString(text); }

}  // namespace

CodeCardPanel::CodeCardPanel(MailStore& store, Services services, QObject* parent)
    : QObject(parent), store_(store), services_(std::move(services)) {
    // The timeout is forwarded straight to the ticked signal, so QML rereads both countdown texts
    // once a second.
    clock_.setInterval(1000);
    connect(&clock_, &QTimer::timeout, this, &CodeCardPanel::ticked);
    collapse_.setSingleShot(true);
    connect(&collapse_, &QTimer::timeout, this, &CodeCardPanel::hide);
}

CodeCardPanel::~CodeCardPanel() {
    // The centre outlives the panel: it shows nothing on it any more.
    store_.codeCenter().setSurfaces({});
    // The QPointer reads null if the window was already deleted elsewhere, and deleting null does
    // nothing.
    delete window_.data();
}

// Compares only the start of the name, so variants such as "wayland-egl" count as Wayland too.
bool CodeCardPanel::placeable() {
    return !QGuiApplication::platformName().startsWith(QLatin1String("wayland"));
}

bool CodeCardPanel::shown() const { return window_ && window_->isVisible(); }

void CodeCardPanel::show(const CodeCenter::Card& card) {
    // A card that arrives during a lock is dropped here, not kept for later. Without an appLocked
    // service the app counts as unlocked.
    if (screenLocked_ || (services_.appLocked && services_.appLocked())) return;
    card_ = card;
    copied_ = false;
    Q_EMIT cardChanged();
    Q_EMIT cardsChanged();
    if (!window_ && services_.makeWindow) window_ = services_.makeWindow();
    if (!window_) return;
    // Placed anew on each show, because the pointer may have moved to another screen since the
    // last card.
    place();
    // Shown without the focus: whatever the person types stays where it was.
    window_->setFlag(Qt::WindowDoesNotAcceptFocus, true);
    keepOutOfTaskbar(*window_);
    window_->show();
    window_->raise();
    clock_.start();
    // Fills in the countdown at once; the clock's first tick comes only a second later.
    Q_EMIT ticked();
    // Starting a running timer restarts it, so a card that replaces another gets its full 20 s.
    collapse_.start(shownFor);
}

void CodeCardPanel::place() {
    QScreen* screen = QGuiApplication::screenAt(QCursor::pos());
    if (!screen) screen = QGuiApplication::primaryScreen();
    if (!screen) return;
    const QRect area = screen->availableGeometry();
    // On a 1920 px wide screen whose free area starts at y = 30, center().x() is 959, so the
    // window goes to x = 959 - 160 = 799 and y = 30 + 12 = 42.
    window_->setGeometry(area.center().x() - width / 2, area.top() + topGap, width, height);
}

void CodeCardPanel::refresh() {
    // Sent even while the window is hidden, since the tray rows don't depend on it.
    Q_EMIT cardsChanged();
    if (!shown()) return;
    std::vector<CodeCenter::Card> onCard;
    for (const auto& card : store_.codeCenter().cards())
        if (card.place == CodeCenter::Place::card) onCard.push_back(card);
    if (card_) {
        // The card on screen stays as long as the centre still places it on the card, with its
        // fields updated and copied_ kept.
        const auto same = std::ranges::find(onCard, card_->id, &CodeCenter::Card::id);
        if (same != onCard.end()) {
            card_ = *same;
            Q_EMIT cardChanged();
            return;
        }
    }
    if (onCard.empty()) return hide();
    // The last entry is the newest. The hide timer is not restarted: a card that takes over 15 s
    // after the show has 5 s left, unless the pointer changes that.
    card_ = onCard.back();
    copied_ = false;
    Q_EMIT cardChanged();
}

void CodeCardPanel::hide() {
    collapse_.stop();
    clock_.stop();
    if (!shown()) return;
    // The window goes first, so the card isn't seen emptying when the reset reaches the bindings.
    window_->hide();
    card_.reset();
    Q_EMIT cardChanged();
}

// Unlocking only lets later cards show; the hidden one does not come back.
void CodeCardPanel::setScreenLocked(bool locked) {
    screenLocked_ = locked;
    if (locked) hide();
}

bool CodeCardPanel::isLink() const { return card_ && card_->finding.link().has_value(); }
QString CodeCardPanel::sender() const { return card_ ? cardText(card_->sender) : QString(); }
QString CodeCardPanel::accountName() const { return card_ ? cardText(card_->accountName) : QString(); }
int CodeCardPanel::colorIndex() const { return card_ ? card_->colorIndex : 0; }
QString CodeCardPanel::display() const { return card_ ? cardText(card_->finding.displayCode()) : QString(); }

QString CodeCardPanel::linkHost() const {
    const auto link = card_ ? card_->finding.link() : std::nullopt;
    return link ? cardText(link->url.host().value_or("")) : QString();
}

QString CodeCardPanel::buttonTitle() const {
    if (!card_) return {};
    if (const auto* link = std::get_if<CodeFinding::Link>(&card_->finding.kind))
        return link->trusted ? QStringLiteral("Open") : QStringLiteral("Open in Corvane");
    // copied_ lasts until show() or refresh() puts another card in place.
    return copied_ ? QStringLiteral("Copied") : QStringLiteral("Copy");
}

QString CodeCardPanel::badge() const {
    if (!card_) return {};
    QStringList parts;
    if (card_->newSender) parts << QStringLiteral("New sender");
    parts << (card_->finding.verified ? QStringLiteral("Verified") : QStringLiteral("Not verified"));
    return parts.join(QStringLiteral(" \u00B7 "));
}

QString CodeCardPanel::spokenLabel() const {
    if (!card_) return {};
    if (isLink()) return QStringLiteral("Sign-in link from ") + sender();
    QStringList characters;
    // Spaces make a screen reader say the characters one by one: "4829" becomes "4 8 2 9".
    for (const QChar c : cardText(card_->finding.code().value_or(""))) characters << QString(c);
    return QStringLiteral("Verification code from ") + sender() + QStringLiteral(", ") +
           characters.join(QLatin1Char(' '));
}

QString CodeCardPanel::countdown() const {
    if (!card_) return {};
    // Worked out from the store's clock on each read, so a late or missed tick causes no drift.
    return cardText(CodeCenter::countdown(card_->finding.remaining(store_.environment().clock->now())));
}

QString CodeCardPanel::countdownLabel() const { return QStringLiteral("Expires in ") + countdown(); }

QVariantList CodeCardPanel::trayRows() const {
    QVariantList rows;
    const auto& cards = store_.codeCenter().cards();
    // Walks the centre's list backwards to put the newest first, and skips cards placed neither on
    // the card nor in a notification.
    for (auto it = cards.rbegin(); it != cards.rend(); ++it) {
        if (it->place != CodeCenter::Place::card && it->place != CodeCenter::Place::notification) continue;
        const bool link = it->finding.link().has_value();
        rows.push_back(QVariantMap{
            {QStringLiteral("id"), cardText(it->id)},
            {QStringLiteral("sender"), cardText(it->sender)},
            {QStringLiteral("display"),
             link ? QStringLiteral("Sign-in link") : cardText(it->finding.displayCode())},
            {QStringLiteral("symbol"), link ? QStringLiteral("link") : QStringLiteral("key.fill")},
            {QStringLiteral("colorIndex"), it->colorIndex},
            {QStringLiteral("button"), link ? QStringLiteral("Open") : QStringLiteral("Copy")},
        });
    }
    return rows;
}

void CodeCardPanel::primary() {
    if (!card_) return;
    // The id is copied because refresh() or hide() may replace or clear card_ while the centre
    // handles the call.
    const std::string id = card_->id;
    if (isLink()) return store_.codeCenter().open(id);
    // Set before copy(): if that leads refresh() to another card, the flag is cleared there, and
    // setting it afterwards would mark the wrong card.
    copied_ = true;
    Q_EMIT cardChanged();
    store_.codeCenter().copy(id);
}

void CodeCardPanel::dismiss() {
    if (card_) store_.codeCenter().dismiss(card_->id);
}

void CodeCardPanel::hovered(bool inside) {
    if (!shown()) return;
    if (inside)
        collapse_.stop();
    else
        collapse_.start(leftFor);
}

void CodeCardPanel::takeFocus() {
    if (!window_) return;
    // The flag must go before the activation request, or the window would still refuse the focus;
    // show() sets it again for the next card.
    window_->setFlag(Qt::WindowDoesNotAcceptFocus, false);
    window_->requestActivate();
}

void CodeCardPanel::trayAction(const QString& id) {
    const std::string card = id.toStdString();
    const auto* found = store_.codeCenter().card(card);
    // The tray row may be older than the centre's list, so an id that is gone is ignored.
    if (!found) return;
    if (found->finding.link())
        store_.codeCenter().open(card);
    else
        store_.codeCenter().copy(card);
}

}  // namespace corvane
