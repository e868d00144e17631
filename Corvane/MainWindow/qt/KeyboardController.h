#pragma once
// The main window's single-key shortcuts (MailKeyboardShortcuts); showCheatSheet takes the cheat
// sheet's request (CorvaneShowCheatSheet).
// Single-key shortcuts of the main window: plain key presses that no text field, menu or dialog
// wants are resolved against the key map in force and turned into store calls. They act only
// while the list or the reader has the keys and no menu or popup is open over the window. A held
// key repeats only the moves through the list; every other action acts once per press.
#include <chrono>
#include <functional>

#include <QList>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QVariantMap>

#include "Surfaces/KeyResolver.h"
#include "Surfaces/ShortcutAction.h"

class QQuickItem;
class QQuickWindow;

namespace corvane {

class KeymapStore;
class MailStore;
class StoreObject;

class KeyboardController : public QObject {
    Q_OBJECT
    Q_PROPERTY(bool showCheatSheet READ showCheatSheet WRITE setShowCheatSheet NOTIFY showCheatSheetChanged)
public:
    struct Services {
        std::function<void(const QVariantMap& draft)> openCompose;
        std::function<void()> openInNewWindow;  // the selected message in its own window
        std::function<void()> beep;
        std::function<KeyResolver::TimePoint()> now;
    };
    // One key press as the window saw it.
    struct KeyPress {
        QString text;  // the typed characters, Shift applied
        bool commandOrControl = false;  // Ctrl or Super held (Alt keys are resolved)
        bool autoRepeat = false;
        bool escape = false;
        bool editingText = false;  // the focused item takes text
        // The focus is outside the parts that take single keys, or a menu or popup is open.
        bool elsewhere = false;
    };

    KeyboardController(StoreObject& store, KeymapStore& keymaps, Services services, QObject* parent = nullptr);

    // Watches the window's key presses (one window at a time): the shell attaches the main window
    // it shows, never another view of it. `scopes` are the window's items that take single keys
    // (the list, the reader): keys typed while the focus is outside them go where the focus is.
    // With none given, the whole window takes them. A window with a `sheetOpen` property tells
    // through it while one of its sheets or alerts is up: keys then belong to the sheet.
    void attach(QQuickWindow* window, const QList<QQuickItem*>& scopes = {});
    // The keys back to the list or the reader, the one that had them last: for the search field
    // as Escape ends the search. Whatever else closes over the window (a popup, a palette, a
    // sheet) and leaves the keys nowhere gives them back by itself: to the item that had them
    // when it opened, else the same way.
    Q_INVOKABLE void returnFocus();
    // A window of the window's own (a compose window) has closed: the keys go back to the list or
    // the reader unless one of them or a field has them, whatever opened it (New Message).
    void windowClosed();
    // True when the key was taken as a shortcut (or the first key of a two-key one).
    bool handle(const KeyPress& press);
    void perform(ShortcutAction action, bool heldKey = false);

    bool showCheatSheet() const { return showCheatSheet_; }
    void setShowCheatSheet(bool shown);
    void setSheetOpen(bool open);
    Q_INVOKABLE void focusSearch() { Q_EMIT focusSearchRequested(); }
    // A menu item that does what the action's key does ("goToInbox", "next").
    Q_INVOKABLE void performAction(const QString& action);

Q_SIGNALS:
    void showCheatSheetChanged();
    void focusSearchRequested();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private Q_SLOTS:
    void readWindowSheet();

private:
    bool keysInScope() const;
    bool inScope(const QQuickItem* item) const;
    bool overWindow() const;
    void focusMoved();
    void layersChanged();
    void reclaimFocus();
    void performSingle(ShortcutAction action);
    void performBulk(ShortcutAction action);
    void collapseBulk(int step);
    void reply(bool all);

    MailStore& store_;
    KeymapStore& keymaps_;
    Services services_;
    KeyResolver resolver_;
    QPointer<QQuickWindow> window_;
    QList<QPointer<QQuickItem>> scopes_;
    QPointer<QQuickItem> lastInScope_;  // the Tab stop of a scope that last had the keys
    QPointer<QQuickItem> lastFocused_;  // the item that last had the keys with nothing over the window
    QPointer<QQuickItem> beforeOver_;   // the one that had them when something came over it
    bool over_ = false;  // a popup, palette, sheet or the shortcut sheet is over the window
    QMetaObject::Connection focusWatch_;
    QMetaObject::Connection sheetWatch_;
    bool showCheatSheet_ = false;
    bool sheetOpen_ = false;
};

}  // namespace corvane
