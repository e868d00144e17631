#include "MainWindow/qt/KeyboardController.h"

#include <algorithm>

#include <QGuiApplication>
#include <QKeyEvent>
#include <QMetaProperty>
#include <QQuickItem>
#include <QQuickWindow>

#include "Accounts/Mailbox.h"
#include "Kit/core/QuickReplyCenter.h"
#include "Kit/qt/StoreObject.h"
#include "MailStore/core/MailStore.h"
#include "MainWindow/qt/KeymapStore.h"
#include "Kit/qt/ReplyDraft.h"
#include "Surfaces/KeyEventGate.h"

namespace corvane {

namespace {

// The moves through the list: the only actions a held key repeats.
bool repeats(ShortcutAction action) {
    return action == ShortcutAction::next || action == ShortcutAction::previous ||
           action == ShortcutAction::extendDown || action == ShortcutAction::extendUp;
}

// A menu, a dialog or another popup shown over the window (tooltips aside): while it is open, its
// item (owned by the popup) lies in the window's overlay, a child of the content item.
bool popupShown(const QQuickWindow& window) {
    for (const auto* layer : window.contentItem()->childItems()) {
        if (!layer->inherits("QQuickOverlay")) continue;
        for (const auto* item : layer->childItems()) {
            const auto* popup = item->parent();
            if (item->isVisible() && popup && popup->inherits("QQuickPopup") && !popup->inherits("QQuickToolTip"))
                return true;
        }
    }
    return false;
}

// The keys are in a popup's own items (a menu being walked, a popup's field).
bool focusInPopup(const QQuickWindow& window) {
    for (const auto* item = window.activeFocusItem(); item; item = item->parentItem())
        if (item->inherits("QQuickOverlay")) return true;
    return false;
}

// The item takes typed text: a field or an editor that isn't read-only.
bool takesText(const QQuickItem* item) {
    return item && item->flags().testFlag(QQuickItem::ItemAcceptsInputMethod) &&
           item->inputMethodQuery(Qt::ImEnabled).toBool() && !item->property("readOnly").toBool();
}

// The item is, or lies in, a control Tab stops at (a list, a button): somewhere the keys were
// put, not the window's bare content.
bool withinTabStop(const QQuickItem* item) {
    for (; item; item = item->parentItem())
        if (item->activeFocusOnTab()) return true;
    return false;
}

// The Tab stop the keys are in: the item, or the nearest around it that Tab stops at (the list
// around its row). What the keys go back to: a row can be gone or hidden by then (the rows of a
// search that ended), its list never is, and hands them to its current row.
QQuickItem* tabStopHolding(QQuickItem* item) {
    for (auto* at = item; at; at = at->parentItem())
        if (at->activeFocusOnTab()) return at;
    return item;
}

// The item that has the window's keys, or takes them once the window is active again: an
// inactive window keeps its focus chain without an active focus item.
const QQuickItem* keysHolder(const QQuickWindow& window) {
    if (const auto* focused = window.activeFocusItem()) return focused;
    const QQuickItem* item = window.contentItem();
    while (item && item->isFocusScope() && item->scopedFocusItem()) item = item->scopedFocusItem();
    return item == window.contentItem() ? nullptr : item;
}

bool viewingJunk(const MailStore& store) {
    const auto& selected = store.selectedMailbox();
    if (!selected || selected->accountID == MailboxRef::virtualAccountID()) return false;
    const auto junk = store.specialMailbox(SpecialUse::junk, selected->accountID);
    return junk && junk->path == selected->path;
}

}  // namespace

KeyboardController::KeyboardController(StoreObject& store, KeymapStore& keymaps, Services services, QObject* parent)
    : QObject(parent), store_(store.store()), keymaps_(keymaps), services_(std::move(services)), resolver_(Keymap{}) {
    if (!services_.now) services_.now = [] { return std::chrono::steady_clock::now(); };
}

void KeyboardController::attach(QQuickWindow* window, const QList<QQuickItem*>& scopes) {
    if (window_) window_->removeEventFilter(this);
    QObject::disconnect(focusWatch_);
    QObject::disconnect(sheetWatch_);
    window_ = window;
    scopes_.clear();
    lastInScope_.clear();
    for (auto* scope : scopes)
        if (scope) scopes_.append(scope);
    resolver_.reset();
    if (!window_) return;
    window_->installEventFilter(this);
    focusWatch_ = connect(window_, &QQuickWindow::activeFocusItemChanged, this, &KeyboardController::focusMoved);
    const QMetaObject& type = *window_->metaObject();
    if (const int sheet = type.indexOfProperty("sheetOpen");
        sheet >= 0 && type.property(sheet).hasNotifySignal())
        sheetWatch_ = connect(window_, type.property(sheet).notifySignal(), this,
                              staticMetaObject.method(staticMetaObject.indexOfSlot("readWindowSheet()")));
    if (const QVariant open = window_->property("sheetOpen"); open.isValid()) sheetOpen_ = open.toBool();
    over_ = overWindow();
    focusMoved();
}

void KeyboardController::readWindowSheet() {
    if (const QVariant open = window_ ? window_->property("sheetOpen") : QVariant(); open.isValid())
        setSheetOpen(open.toBool());
}

bool KeyboardController::inScope(const QQuickItem* item) const {
    return item && std::any_of(scopes_.begin(), scopes_.end(), [item](const QPointer<QQuickItem>& scope) {
               return scope && (scope == item || scope->isAncestorOf(item));
           });
}

bool KeyboardController::keysInScope() const {
    if (popupShown(*window_)) return false;
    if (scopes_.isEmpty()) return true;
    return inScope(window_->activeFocusItem());
}

bool KeyboardController::overWindow() const {
    return window_ && (sheetOpen_ || showCheatSheet_ || focusInPopup(*window_));
}

void KeyboardController::focusMoved() {
    if (!window_) return;
    auto* focused = window_->activeFocusItem();
    if (inScope(focused)) lastInScope_ = tabStopHolding(focused);
    // A popup shows itself by taking the keys and gives them to the window's content as it
    // closes: both move the focus.
    layersChanged();
    if (!over_ && focused) lastFocused_ = focused;
}

void KeyboardController::layersChanged() {
    const bool over = overWindow();
    if (over == over_) return;
    over_ = over;
    if (over) beforeOver_ = lastFocused_;
    // What closed hands the focus back during this turn (a palette's field goes with its view): the
    // keys are returned once it has.
    if (!over) QMetaObject::invokeMethod(this, &KeyboardController::reclaimFocus, Qt::QueuedConnection);
}

void KeyboardController::reclaimFocus() {
    if (!window_ || overWindow()) return;
    // Where the closing thing sent the keys on purpose (the search field, a field of its own),
    // they stay.
    const auto* focused = window_->activeFocusItem();
    if (inScope(focused) || takesText(focused)) return;
    // A menu opened from the keyboard outside the list (a sidebar row's) gives the keys back to
    // where they were, so the next arrow key moves on from there.
    if (beforeOver_ && beforeOver_->window() == window_ && beforeOver_->isVisible() && beforeOver_->isEnabled() &&
        withinTabStop(beforeOver_)) {
        if (focused != beforeOver_) beforeOver_->forceActiveFocus(Qt::OtherFocusReason);
        return;
    }
    returnFocus();
}

void KeyboardController::windowClosed() {
    if (!window_) return;
    const auto* focused = keysHolder(*window_);
    if (inScope(focused) || takesText(focused)) return;
    returnFocus();
}

void KeyboardController::returnFocus() {
    if (!window_) return;
    auto usable = [](const QQuickItem* item) { return item && item->window() && item->isVisible() && item->isEnabled(); };
    if (usable(lastInScope_)) return lastInScope_->forceActiveFocus(Qt::OtherFocusReason);
    for (const auto& scope : scopes_)
        if (usable(scope)) return scope->forceActiveFocus(Qt::OtherFocusReason);
}

bool KeyboardController::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() != QEvent::KeyPress || watched != window_) return QObject::eventFilter(watched, event);
    const auto* key = static_cast<QKeyEvent*>(event);
    KeyPress press;
    press.text = key->text();
    // This desktop sends an Alt key without its text: the key's own character stands in, as the
    // Shift key leaves it.
    if (press.text.isEmpty() && key->modifiers().testFlag(Qt::AltModifier) && key->key() > 0x20 && key->key() < 0x01000000) {
        press.text = QString(QChar(key->key()));
        if (!key->modifiers().testFlag(Qt::ShiftModifier)) press.text = press.text.toLower();
    }
    // Alt is this desktop's Option: an Alt key is resolved by the character it types, as Shift's
    // is; Ctrl and Super keys go to the menus.
    press.commandOrControl = key->modifiers() & (Qt::ControlModifier | Qt::MetaModifier);
    press.autoRepeat = key->isAutoRepeat();
    press.escape = key->key() == Qt::Key_Escape;
    press.editingText = takesText(window_->activeFocusItem());
    press.elsewhere = !keysInScope();
    return handle(press);
}

bool KeyboardController::handle(const KeyPress& press) {
    if (showCheatSheet_ && press.escape) {
        setShowCheatSheet(false);
        return true;
    }
    const bool modal = QGuiApplication::modalWindow() != nullptr;
    if (press.elsewhere || !KeyEventGate::allows(press.commandOrControl, press.editingText, false, sheetOpen_, modal) ||
        press.text.isEmpty()) {
        resolver_.reset();
        return false;
    }
    if (!(resolver_.keymap() == keymaps_.keymap())) resolver_ = KeyResolver(keymaps_.keymap(), 1.0);
    const auto result = resolver_.resolve(press.text.toStdString(), services_.now());
    switch (result.kind) {
        case KeyResolver::Result::Kind::awaitingSecondKey: return true;
        case KeyResolver::Result::Kind::unhandled: return false;
        case KeyResolver::Result::Kind::perform: perform(*result.action, press.autoRepeat); return true;
    }
    return false;
}

void KeyboardController::setShowCheatSheet(bool shown) {
    if (shown == showCheatSheet_) return;
    showCheatSheet_ = shown;
    Q_EMIT showCheatSheetChanged();
    layersChanged();
}

void KeyboardController::setSheetOpen(bool open) {
    if (open == sheetOpen_) return;
    sheetOpen_ = open;
    resolver_.reset();
    layersChanged();
}

void KeyboardController::perform(ShortcutAction action, bool heldKey) {
    if (heldKey && !repeats(action)) return;
    if (store_.requests().showCommandBar) return;
    if (showCheatSheet_ && action != ShortcutAction::cheatSheet) return;
    if (const auto list = action.listAction()) {
        switch (*list) {
            case ListAction::moveToFolder: return store_.requestMove(false);
            case ListAction::junk:
                return viewingJunk(store_) ? store_.markSelectionNotJunk() : store_.moveSelectionToJunk(false);
            case ListAction::pin: return store_.togglePin();
            case ListAction::mute: return store_.toggleMute();
            case ListAction::extendDown: return store_.extendSelection(1);
            case ListAction::extendUp: return store_.extendSelection(-1);
        }
    }
    if (!store_.bulkSelection().empty() && action.triageAction()) return performBulk(action);
    performSingle(action);
}

void KeyboardController::performAction(const QString& action) {
    if (const auto parsed = ShortcutAction::fromRawValue(action.toStdString())) perform(*parsed);
}

void KeyboardController::performSingle(ShortcutAction action) {
    if (const auto triage = action.triageAction(); triage && action != ShortcutAction::reply &&
                                                   action != ShortcutAction::replyAll) {
        return store_.performTriage(*triage);
    }
    if (const auto destination = action.goToDestination()) {
        if (!store_.goTo(*destination) && services_.beep) services_.beep();
        return;
    }
    if (const auto command = action.readerCommand()) {
        if (store_.selectedMessageID()) MailStore::postReaderCommand(*command);
        return;
    }
    switch (action) {
        case ShortcutAction::reply: return reply(false);
        case ShortcutAction::replyAll: return reply(true);
        case ShortcutAction::forward:
            if (const auto& open = store_.openMessage(); open && services_.openCompose)
                if (auto fields = ReplyDraft::forward(store_, *open); !fields.isEmpty())
                    services_.openCompose(fields);
            return;
        case ShortcutAction::compose:
            if (!store_.accounts().empty() && services_.openCompose) services_.openCompose({});
            return;
        case ShortcutAction::search: return focusSearch();
        case ShortcutAction::cheatSheet: return setShowCheatSheet(!showCheatSheet_);
        case ShortcutAction::unreadOnly: return store_.toggleUnreadFilter();
        case ShortcutAction::noReplyNeeded: {
            if (!store_.selectedMessageID()) return;
            const auto thread = store_.threadContaining(*store_.selectedMessageID());
            if (thread && (store_.needsReply(*thread) || store_.selectedMailbox() == MailStore::toReply()))
                store_.dismissToReply(*thread);
            return;
        }
        case ShortcutAction::openInNewWindow:
            if (store_.selectedMessageID() && services_.openInNewWindow)
                services_.openInNewWindow();
            else if (services_.beep)
                services_.beep();
            return;
        case ShortcutAction::allProfiles:
            if (const auto& select = MailStore::navigationHooks().selectProfile) select(store_, std::nullopt);
            return store_.clearSearch();
        case ShortcutAction::toggleProfileStamps: return store_.toggleSidebarProfiles();
        default: return;
    }
}

void KeyboardController::reply(bool all) {
    // A reply box on screen under the message takes the key; else a compose window opens.
    if (QuickReplyCenter::shared().requestFocus(all)) return;
    const auto& open = store_.openMessage();
    if (!open || !open->parsed || !services_.openCompose) return;
    if (auto fields = ReplyDraft::reply(store_, *open, all); !fields.isEmpty()) services_.openCompose(fields);
}

void KeyboardController::performBulk(ShortcutAction action) {
    switch (*action.triageAction()) {
        case TriageAction::archive: return store_.archiveBulkSelection();
        case TriageAction::delete_: return store_.trashSelection();
        case TriageAction::star: return store_.toggleStarBulkSelection();
        case TriageAction::toggleRead: return store_.toggleReadBulkSelection();
        case TriageAction::snooze:
            if (store_.canSnoozeSelection()) store_.changeListUI([](ListUIState& ui) { ui.bulkSnoozeOpen = true; });
            return;
        case TriageAction::replyLater:
        case TriageAction::setAside: {
            const auto kind = action == ShortcutAction::replyLater ? PileKind::replyLater : PileKind::setAside;
            for (const auto& thread : store_.selectedThreads())
                if (store_.books().piles.kindForAnyOf(thread.messages) != kind) store_.togglePile(kind, thread);
            return;
        }
        case TriageAction::undo: return store_.performTriage(TriageAction::undo);
        case TriageAction::next: return collapseBulk(1);
        case TriageAction::previous: return collapseBulk(-1);
        default: return;
    }
}

void KeyboardController::collapseBulk(int step) {
    const auto visible = store_.visibleRowIDs();
    std::vector<std::string> kept;
    for (const auto& id : visible)
        if (store_.bulkSelection().contains(id)) kept.push_back(id);
    store_.clearBulkSelection();
    if (kept.empty()) return store_.selectAdjacent(step);
    const auto& anchor = step > 0 ? kept.back() : kept.front();
    const auto at = std::find(visible.begin(), visible.end(), anchor) - visible.begin();
    const auto target = std::clamp<std::ptrdiff_t>(at + step, 0, std::ptrdiff_t(visible.size()) - 1);
    store_.setSelectedMessageID(visible[std::size_t(target)]);
}

}  // namespace corvane
