#pragma once
// MailCommands: the app's own menu commands, which both menu bars read: getting new mail,
// refreshing the list, opening the selected message in its own window, the reader's text size
// (kept under `readerZoom` in the defaults, so every reader follows it), Edit › Undo of the last
// mail action (with Ctrl+Z: the store's toast undo, the very undo of the toast's button, named
// after the toast's action; no undo stack of its own, ToastUndoRegistrar), and the bodies of the "Mailbox" and "Message" menus and the View menu's "Profile"
// submenu.
#include <functional>
#include <memory>

#include <QObject>
#include <QVariantMap>

#include "MailStore/core/TriageToast.h"

namespace corvane {

class MailboxMenuItems;
class MessageMenuItems;
class ProfileMenuItems;
class StoreObject;
class StoreWatch;

class MailCommands : public QObject {
    Q_OBJECT
    Q_PROPERTY(bool canGetNewMail READ canGetNewMail NOTIFY enabledChanged)
    Q_PROPERTY(bool canNewMessage READ canNewMessage NOTIFY enabledChanged)
    Q_PROPERTY(bool canOpenMessageWindow READ canOpenMessageWindow NOTIFY enabledChanged)
    Q_PROPERTY(double readerZoom READ readerZoom NOTIFY zoomChanged)
    // The factor the readers draw at: `readerZoom` held to the steps' range.
    Q_PROPERTY(double readerScale READ readerScale NOTIFY zoomChanged)
    Q_PROPERTY(bool canZoomIn READ canZoomIn NOTIFY zoomChanged)
    Q_PROPERTY(bool canZoomOut READ canZoomOut NOTIFY zoomChanged)
    Q_PROPERTY(bool canActualSize READ canActualSize NOTIFY zoomChanged)
    Q_PROPERTY(QObject* messageItems READ messageItems CONSTANT)
    Q_PROPERTY(QObject* mailboxItems READ mailboxItems CONSTANT)
    Q_PROPERTY(QObject* profileItems READ profileItems CONSTANT)
    // The last mail action's undo, while its toast offers one.
    Q_PROPERTY(bool canUndo READ canUndo NOTIFY undoChanged)
    // True while a main window is the window in front; the menus' commands on mail wait for it.
    Q_PROPERTY(bool windowActive READ windowActive WRITE setWindowActive NOTIFY windowActiveChanged)
public:

    // `openMessageWindow` gives the selected message its own window, by its route (accountID,
    // mailbox, uid, messageID when known).
    MailCommands(StoreObject& store, std::function<void(const QVariantMap&)> openMessageWindow,
                 QObject* parent = nullptr);

    bool canGetNewMail() const;
    // File › New Message: off while there is no account to write from.
    bool canNewMessage() const;
    bool canOpenMessageWindow() const;
    ~MailCommands() override;
    double readerZoom() const;
    double readerScale() const;
    bool canZoomIn() const;
    bool canZoomOut() const;
    bool canActualSize() const;
    // The menus' bodies; the toolbar's commands they share are run by `toolbarCommand`, the
    // reader's own (quoted text, expand and collapse all) by `canReaderCommand` and `readerCommand`.
    void setMenus(std::function<void(const QString&)> toolbarCommand,
                  std::function<bool(const QString&)> canReaderCommand = {},
                  std::function<void(const QString&)> readerCommand = {});
    QObject* messageItems() const;
    QObject* mailboxItems() const;
    QObject* profileItems() const;
    bool canUndo() const;
    // "Undo Typing" while the focused text field can undo its own typing, which goes first;
    // else "Undo " and the mail action's name ("Undo" alone without a name).
    Q_INVOKABLE QString undoTitle(bool fieldCanUndo) const;
    // Takes back the last mail action, as the toast's Undo does.
    Q_INVOKABLE void undo();
    bool windowActive() const { return windowActive_; }
    void setWindowActive(bool active);

    // "Hide Sidebar" while the sidebar shows, else "Show Sidebar".
    Q_INVOKABLE static QString sidebarTitle(bool shown);
    // Each time the main window comes on screen: a person without accounts is led to the welcome
    // window the first time; with accounts, new mail is fetched.
    void setShowOnboarding(std::function<void()> show) { showOnboarding_ = std::move(show); }
    Q_INVOKABLE void windowAppeared();
    Q_INVOKABLE void getNewMail();
    Q_INVOKABLE void refresh();
    Q_INVOKABLE void openMessageWindow();
    Q_INVOKABLE void zoomIn();
    Q_INVOKABLE void zoomOut();
    Q_INVOKABLE void actualSize();

Q_SIGNALS:
    void enabledChanged();
    void zoomChanged();
    void windowActiveChanged();
    void undoChanged();

private:
    void setZoom(double zoom);

    StoreObject& store_;
    std::function<void(const QVariantMap&)> openMessageWindow_;
    std::function<void()> showOnboarding_;
    std::unique_ptr<MessageMenuItems> messageItems_;
    std::unique_ptr<MailboxMenuItems> mailboxItems_;
    std::unique_ptr<ProfileMenuItems> profileItems_;
    std::unique_ptr<StoreWatch> toastWatch_;
    bool windowActive_ = false;
    std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
};

}  // namespace corvane
