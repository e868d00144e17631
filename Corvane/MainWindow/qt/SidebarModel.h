#pragma once
// The sidebar as QML sees it: the rows of its sections as a list model, the profile tiles, the
// attention row and the footer's state, rebuilt whenever the store or the profile book changes.
// Choosing a row, a tile or an attention entry, folding a section or an account, and "Add Account"
// go through here to the store and the profile center.
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <QAbstractListModel>
#include <QColor>
#include <QPointer>
#include <QTimer>
#include <QVariantList>

#include "Accounts/Mailbox.h"
#include "Accounts/MailboxRef.h"
#include "Support/Uuid.h"

namespace corvane {

class ProfileTilesModel;
class StoreObject;
struct SidebarContent;

class SidebarModel : public QAbstractListModel {
    Q_OBJECT
    Q_PROPERTY(QObject* store READ store WRITE setStore NOTIFY storeChanged)
    Q_PROPERTY(bool showsTiles READ showsTiles NOTIFY contentChanged)
    // The profile tiles (a ProfileTilesModel).
    Q_PROPERTY(QObject* tiles READ tiles CONSTANT)
    Q_PROPERTY(QString attentionText READ attentionText NOTIFY contentChanged)
    Q_PROPERTY(QVariantList attentionEntries READ attentionEntries NOTIFY contentChanged)
    Q_PROPERTY(bool offline READ offline NOTIFY contentChanged)
    // The Offline mark's tooltip.
    Q_PROPERTY(QString offlineHelp READ offlineHelp CONSTANT)
    Q_PROPERTY(bool syncing READ syncing NOTIFY contentChanged)
    Q_PROPERTY(int selectedRow READ selectedRow NOTIFY contentChanged)
    // The Accounts section's folder filter as typed; it lives as long as the sidebar.
    Q_PROPERTY(QString folderFilter READ folderFilter WRITE setFolderFilter NOTIFY folderFilterChanged)
public:
    enum Role {
        kindRole = Qt::UserRole + 1,
        keyRole,
        titleRole,
        symbolRole,
        tintRole,
        countRole,
        nounRole,
        dimmedRole,
        indentRole,
        helpRole,
        selectableRole,
        selectedRole,
        expandedRole,
        colorIndexRole,
        initialsRole,
        attentionRole,
        statusLabelRole,
        statusSymbolRole,
        statusHelpRole,
        statusActsRole,
        trailingSymbolRole,
        accessibleNameRole,
        accessibleHintRole,
        favoriteRole,
        badgeSymbolRole,
        badgeEmojiRole,
        badgeLabelRole,
        // Account rows: the named actions a screen reader offers ("Collapse" or "Expand", then
        // "Edit Account"); none for other rows.
        accessibleActionsRole
    };

    explicit SidebarModel(QObject* parent = nullptr);
    ~SidebarModel() override;

    QObject* store() const;
    void setStore(QObject* store);

    int rowCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    QHash<int, QByteArray> roleNames() const override;

    bool showsTiles() const;
    QObject* tiles() const;
    QString attentionText() const;
    QVariantList attentionEntries() const;
    bool offline() const;
    QString offlineHelp() const;
    bool syncing() const;
    int selectedRow() const;
    QString folderFilter() const { return folderFilter_; }
    void setFolderFilter(const QString& filter);

    // Makes the type available to QML as Corvane.MainWindow/SidebarModel.
    static void registerType();

    Q_INVOKABLE bool isSelectable(int row) const;
    // A row's mailbox becomes the store's selection; rows without one change nothing. Of the rows
    // that show one mailbox (an account's header and the Inbox above it, a pinned folder and its
    // own row) the chosen one is the selected row, so the keyboard's walk moves on past it.
    Q_INVOKABLE void choose(int row);
    // Headers fold their section; account rows their folder group.
    Q_INVOKABLE void toggle(int row);
    // Return or Space on the chosen row: an account's header folds or unfolds its folders, as a
    // click on its chevron does; other rows are chosen already.
    Q_INVOKABLE void press(int row);
    // Folds or unfolds the three sections together.
    Q_INVOKABLE void toggleAllSections(bool expanded);
    // "" for all accounts, else a profile's id.
    Q_INVOKABLE void selectProfile(const QString& profileID);
    // Whether the Inboxes section's menus offer "Show Each Account’s Inbox" (two or more shown
    // accounts), and whether it is on.
    Q_INVOKABLE bool offersAccountInboxes() const;
    Q_INVOKABLE bool showsAccountInboxes() const;
    Q_INVOKABLE void setShowsAccountInboxes(bool shows);
    // An account's group dragged onto another's header takes its place among the shown accounts.
    Q_INVOKABLE bool canDropAccount(int from, int to) const;
    Q_INVOKABLE void dropAccount(int from, int to);
    // The Accounts header's options: every shown account's group folded or unfolded.
    Q_INVOKABLE void setAllAccountsExpanded(bool expanded);
    // A profile tile's context menu: action ("" for a divider), title, destructive.
    Q_INVOKABLE QVariantList tileMenu(const QString& profileID) const;
    Q_INVOKABLE void tileAction(const QString& profileID, const QString& action);
    // A screen reader chose one of a tile's named actions ("Edit Profile" opens the editor).
    Q_INVOKABLE void tileAccessibleAction(const QString& profileID, const QString& name);
    // A profile tile dropped onto another: the dragged profile takes the target's place. Text that
    // is no profile id, or a tile dropped on itself, changes nothing.
    Q_INVOKABLE void dropTile(const QString& dragged, const QString& onto);
    // Password and sign-in entries open the account form; the others try again at once.
    Q_INVOKABLE void chooseAttention(int index);
    // Opens the account form for the account of an account row.
    Q_INVOKABLE void editAccount(int row);
    // A screen reader's named action on an account row.
    Q_INVOKABLE void accountAccessibleAction(int row, const QString& name);
    // Dragged message rows dropped on an account row: moved to (or, with `copy`, copied into)
    // the account's Inbox. True when they named any message.
    Q_INVOKABLE bool dropOnAccount(int row, const QStringList& items, bool copy);
    Q_INVOKABLE void addAccount();

    // "Pin to Sidebar" or "Unpin from Sidebar" for a folder of an account that can be opened;
    // empty for every other row.
    Q_INVOKABLE QString pinTitle(int row) const;
    Q_INVOKABLE void togglePin(int row);

    // The "Show in Favorites" switches: id (a unified folder's raw value, or "toReply"), title,
    // checked.
    Q_INVOKABLE QVariantList favoriteToggles() const;
    // Shows or hides a unified folder or To Reply; hiding the selected one selects the unified inbox.
    Q_INVOKABLE void setFavoriteShown(const QString& id, bool shown);
    // A blank filter into the filter editor.
    Q_INVOKABLE void newFilter();
    // The context menu of a Favorites row: action ("hide", "edit", "delete", "unpin"), title,
    // destructive. Empty for other rows.
    Q_INVOKABLE QVariantList favoriteMenu(int row) const;
    Q_INVOKABLE void favoriteAction(int row, const QString& action);
    // A Favorites row dragged onto the place of another of its group (the unified folders, or To
    // Reply, the filters and the pins); rows never move between the groups.
    Q_INVOKABLE bool canMoveFavorite(int from, int to) const;
    Q_INVOKABLE void moveFavorite(int from, int to);

    // The context menu of an account row: "signIn" ("Enter Password…", "Sign In Again…", or empty
    // once the password is there), "profiles" (id, title, checked), "colours" (name, checked),
    // "expandTitle", "canMoveUp", "canMoveDown", "removeQuestion". Empty for other rows.
    // The row that now holds the row `key` named (its key role), or -1: a menu or a question that
    // stays open while rows come and go acts on the row it was opened for, not on its old place.
    Q_INVOKABLE int rowOfKey(const QString& key) const;
    Q_INVOKABLE QVariantMap accountMenu(int row) const;
    // One of the menu's actions on the account of the row: "edit", "keychain", "profile" (the
    // profile id as argument), "newProfile", "colour" (the index), "toggle", "expandAll",
    // "collapseAll", "up", "down", "remove".
    Q_INVOKABLE void accountAction(int row, const QString& action, const QString& argument = {});

Q_SIGNALS:
    void storeChanged();
    void contentChanged();
    void folderFilterChanged();

private:
    void connectStore();
    void disconnectStore();
    void rebuild();
    void applyRows(SidebarContent next);
    QList<QVariantMap> tileMaps() const;
    std::optional<Mailbox> rowMailbox(int row) const;

    QPointer<StoreObject> store_;
    std::unique_ptr<SidebarContent> content_;
    ProfileTilesModel* tiles_;  // a child
    std::vector<std::pair<int, std::size_t>> connections_;
    std::size_t profileToken_ = 0;
    QMetaObject::Connection organizerConnection_;
    QString folderFilter_;
    std::string chosenKey_;  // the row last chosen, among those showing the selected mailbox
    std::optional<std::vector<Uuid>> accountIDs_;  // as last seen, to tell the store of changes
    // The selected mailbox the rows were built for: a newly selected message changes no row.
    std::optional<MailboxRef> builtForMailbox_;
    // Draws the rows again when an account's status text next moves on by itself.
    QTimer countdown_;
};

}  // namespace corvane
