#pragma once
// A folder's pin item (PinFolderMenuItem) is one of these actions.
// What a folder row of the sidebar does beyond opening: it takes dragged message rows (moved, or
// copied with Ctrl held), and its context menu pins it, empties Junk, creates a folder (at the
// top or inside it), renames and deletes it, with the name prompt, the two confirmations and the
// error alert those need. One object serves the sidebar: a row's menu, prompt and questions act
// on the folder that opened them last. Rows are named by their sidebar key.
#include <optional>

#include <QObject>
#include <QPointer>
#include <QStringList>
#include <QVariantList>
#include <QVariantMap>

#include "Accounts/Mailbox.h"
#include "Support/Uuid.h"

namespace corvane {

class MailStore;
class StoreObject;

class FolderRowActions : public QObject {
    Q_OBJECT
    Q_PROPERTY(QObject* store READ store WRITE setStore NOTIFY storeChanged)
    Q_PROPERTY(QVariantList menuItems READ menuItems NOTIFY targetChanged)
    Q_PROPERTY(bool promptOpen READ promptOpen NOTIFY promptChanged)
    Q_PROPERTY(QString promptTitle READ promptTitle NOTIFY promptChanged)
    Q_PROPERTY(QString promptMessage READ promptMessage NOTIFY promptChanged)
    Q_PROPERTY(QString promptButton READ promptButton NOTIFY promptChanged)
    Q_PROPERTY(QString name READ name WRITE setName NOTIFY promptChanged)
    Q_PROPERTY(bool deleteOpen READ deleteOpen NOTIFY confirmChanged)
    Q_PROPERTY(QString deleteTitle READ deleteTitle NOTIFY targetChanged)
    Q_PROPERTY(bool emptyJunkOpen READ emptyJunkOpen NOTIFY confirmChanged)
    Q_PROPERTY(QString emptyJunkMessage READ emptyJunkMessage NOTIFY targetChanged)
    Q_PROPERTY(QString errorText READ errorText NOTIFY errorChanged)
    // The two confirmations' and the error alert's buttons (AlertChoices): neither confirmation
    // answers Return, as neither can be undone.
    Q_PROPERTY(QVariantMap deleteChoices READ deleteChoices CONSTANT)
    Q_PROPERTY(QVariantMap emptyJunkChoices READ emptyJunkChoices CONSTANT)
    Q_PROPERTY(QVariantMap errorChoices READ errorChoices CONSTANT)

public:
    explicit FolderRowActions(QObject* parent = nullptr);
    ~FolderRowActions() override;

    QObject* store() const;
    void setStore(QObject* store);
    // Tests drive the actions straight on a store.
    void setMailStore(MailStore* store);

    // Makes the type available to QML as Corvane.MainWindow/FolderRowActions.
    static void registerType();

    // The row (a key "mailbox:<account>:<path>") that the menu and its prompts act on. False, and
    // nothing to act on, for any other row or a folder the account no longer lists.
    Q_INVOKABLE bool target(const QString& rowKey);
    // The menu of the targeted folder: action ("emptyJunk", "newFolder", "newInside", "rename",
    // "delete"), title, destructive, separator (a line goes before it).
    QVariantList menuItems() const;
    Q_INVOKABLE void act(const QString& action);

    bool promptOpen() const { return prompt_.has_value(); }
    QString promptTitle() const;
    QString promptMessage() const;
    QString promptButton() const;
    QString name() const { return name_; }
    void setName(const QString& name);
    // Create or Rename (Return too): closes the prompt, then asks the server.
    Q_INVOKABLE void commit();
    Q_INVOKABLE void cancelPrompt();

    bool deleteOpen() const { return confirmDelete_; }
    QString deleteTitle() const;
    Q_INVOKABLE void confirmDelete();
    bool emptyJunkOpen() const { return confirmEmptyJunk_; }
    QString emptyJunkMessage() const;
    Q_INVOKABLE void confirmEmptyJunk();
    Q_INVOKABLE void cancelConfirm();
    static QVariantMap deleteChoices();
    static QVariantMap emptyJunkChoices();
    static QVariantMap errorChoices();

    // The open error alert's text ("Couldn't Change the Folder"); empty when none is open.
    QString errorText() const { return errorText_; }
    Q_INVOKABLE void dismissError();

    // Whether a drag over the row could end there: a folder that can be opened.
    Q_INVOKABLE bool acceptsDrop(const QString& rowKey) const;
    // Dropped text items on the row's folder: moved there with undo, or copied. True when they
    // named any message.
    Q_INVOKABLE bool drop(const QString& rowKey, const QStringList& items, bool copy);

Q_SIGNALS:
    void storeChanged();
    void targetChanged();
    void promptChanged();
    void confirmChanged();
    void errorChanged();

private:
    struct Prompt {
        bool rename = false;
        std::optional<Mailbox> parent;
    };
    struct Folder {
        Uuid account;
        Mailbox mailbox;
    };
    std::optional<Folder> folderOf(const QString& rowKey) const;
    // Runs a folder operation and shows the text it hands back, if any.
    template <typename Operation>
    void run(Operation operation);

    QPointer<StoreObject> storeObject_;
    MailStore* store_ = nullptr;
    std::optional<Folder> folder_;
    std::optional<Prompt> prompt_;
    QString name_;
    bool confirmDelete_ = false;
    bool confirmEmptyJunk_ = false;
    QString errorText_;
};

}  // namespace corvane
