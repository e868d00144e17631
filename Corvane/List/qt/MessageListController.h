#pragma once
// The message list as its view sees it: the lines (a ListRowsModel), the selection, paging and
// the keys, and every action a row or its menu asks for. The parts around the rows each have a
// controller of their own, made and fed by this one and handed to the views that show them: the
// header's title line, the tab strip, the quick filters, the empty state, the bulk selection
// panel, the rows' hover and swipe actions, the look, the view options and the snooze sheet. The
// view creates one per list and hands it the window's store object.
#include <cstdint>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include <QAccessible>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QStringList>
#include <QVariantList>
#include <QVariantMap>

#include "Accounts/MailboxRef.h"
#include "MessageRows/ListRows.h"
#include "MessageRows/ListRowsOptions.h"
#include "Store/SearchQuery.h"

namespace corvane {

class MailStore;
class StoreObject;
class ListRowsModel;
struct ListItem;

class BulkSelectionController;
class EmptyStateController;
class ListHeaderController;
class ListStyleController;
class ListViewMenuController;
class QuickFilterController;
class RowActionsController;
class SnoozeSheetController;
class TabStripController;

class MessageListController : public QObject, private QAccessible::ActivationObserver {
    Q_OBJECT
    Q_PROPERTY(QObject* store READ storeObject WRITE setStoreObject NOTIFY storeChanged)
    Q_PROPERTY(QObject* rows READ rows NOTIFY storeChanged)
    // After a search's local results, while the servers are still searched.
    Q_PROPERTY(bool searchingServers READ searchingServers NOTIFY changed)
    Q_PROPERTY(bool reduceMotion READ reduceMotion NOTIFY desktopChanged)
    Q_PROPERTY(bool screenReader READ screenReader NOTIFY desktopChanged)
    // Whether anything reads the window's accessibility tree: the rows' spoken names are worked
    // out only then.
    Q_PROPERTY(bool accessibilityActive READ accessibilityActive NOTIFY accessibilityChanged)
    Q_PROPERTY(QString toastText READ toastText NOTIFY changed)
    Q_PROPERTY(bool toastCanUndo READ toastCanUndo NOTIFY changed)
    Q_PROPERTY(int currentRow READ currentRow NOTIFY selectionChanged)
    // The current row by its identity, which rows come and go around without changing: the row
    // that holds the focus follows it, not the place, so a row put back above it (Undo) doesn't
    // take the focus for a moment as the places move before the selection is told again.
    Q_PROPERTY(QString currentRowID READ currentRowID NOTIFY selectionChanged)
    // The parts around the rows, each bound by the view that shows it.
    Q_PROPERTY(QObject* header READ headerObject CONSTANT)
    Q_PROPERTY(QObject* tabStrip READ tabStripObject CONSTANT)
    Q_PROPERTY(QObject* quickFilters READ quickFiltersObject CONSTANT)
    Q_PROPERTY(QObject* emptyState READ emptyStateObject CONSTANT)
    Q_PROPERTY(QObject* bulkSelection READ bulkSelectionObject CONSTANT)
    Q_PROPERTY(QObject* rowActions READ rowActionsObject CONSTANT)
    Q_PROPERTY(QObject* listStyle READ listStyleObject CONSTANT)
    Q_PROPERTY(QObject* viewMenu READ viewMenuObject CONSTANT)
    Q_PROPERTY(QObject* snoozeSheet READ snoozeSheetObject CONSTANT)

public:
    explicit MessageListController(QObject* parent = nullptr);
    ~MessageListController() override;

    // Registers the list's QML types in "Corvane.List": this controller and the junk reader's model.
    static void registerType();

    QObject* storeObject() const;
    void setStoreObject(QObject* store);
    // Tests drive the controller straight on a store.
    void setStore(MailStore* store);
    // The store the list shows (null before one is set); the parts read it through the list.
    MailStore* mailStore() const { return store_; }

    QObject* rows() const;
    ListRowsModel& model() const { return *model_; }
    const ListRows& shownRows() const { return *rows_; }
    // A long list's lines are being built in the background; the previous ones show meanwhile.
    bool building() const { return building_; }

    ListHeaderController& header() const { return *header_; }
    TabStripController& tabStrip() const { return *tabStrip_; }
    QuickFilterController& quickFilters() const { return *quickFilters_; }
    EmptyStateController& emptyState() const { return *emptyState_; }
    BulkSelectionController& bulkSelection() const { return *bulkSelection_; }
    RowActionsController& rowActions() const { return *rowActions_; }
    ListStyleController& listStyle() const { return *listStyle_; }
    ListViewMenuController& viewMenu() const { return *viewMenu_; }
    SnoozeSheetController& snoozeSheet() const { return *snoozeSheet_; }
    QObject* headerObject() const;
    QObject* tabStripObject() const;
    QObject* quickFiltersObject() const;
    QObject* emptyStateObject() const;
    QObject* bulkSelectionObject() const;
    QObject* rowActionsObject() const;
    QObject* listStyleObject() const;
    QObject* viewMenuObject() const;
    QObject* snoozeSheetObject() const;

    bool searchingServers() const;
    bool reduceMotion() const { return reduceMotion_; }
    bool accessibilityActive() const { return accessibilityActive_; }
    bool screenReader() const { return screenReader_; }
    void setDesktop(bool reduceMotion, bool screenReader);
    QString toastText() const;
    bool toastCanUndo() const;
    int currentRow() const;
    QString currentRowID() const;
    // The conversation of line `row`; null for other lines.
    SharedThread threadAt(int row) const;

    // Rows: a click with the keyboard's modifiers (Qt::KeyboardModifiers), a double-click, keys.
    Q_INVOKABLE void click(int row, int modifiers);
    // The message window's route for a conversation row's newest message (the one route every
    // opener builds); an empty map when the row opens nothing. A draft (in a Drafts folder, or
    // flagged \\Draft) becomes the selection and reopens in a compose window instead. Nothing
    // while several rows are selected.
    Q_INVOKABLE QVariantMap activate(int row);
    Q_INVOKABLE void step(int delta, bool extend);
    // Page Up and Down, Home: the current row moves by `delta` rows (a page of them, or the whole
    // list), stopping at the first or last row; `extend` grows the selection to it.
    Q_INVOKABLE void moveBy(int delta, bool extend);
    // End: to the list's last row, the mailbox's oldest message, loading the older pages first.
    Q_INVOKABLE void toEnd(bool extend);
    // How far a turn of the wheel moves the list, in pixels (down positive): a touchpad's own
    // distance, or the desktop's lines per notch of a mouse wheel.
    Q_INVOKABLE double wheelDistance(double angleDelta, double pixelDelta) const;
    Q_INVOKABLE void selectAll();
    // The context menu for a right click on `row`: the selection when the row is in it, else the
    // row alone. Entries: action ("" for a divider), title, enabled, destructive.
    Q_INVOKABLE QVariantList menu(int row);
    Q_INVOKABLE void trigger(int row, const QString& action);
    // An attachment chip of a conversation row: previews attachment `index` of the message whose
    // names the chips show (its first message that has attachments, else its newest).
    Q_INVOKABLE void openAttachment(int row, int index);
    // Copies the one-time code of the row's subject and preview, for the message they belong to
    // (the first loaded one with that subject and preview; none when it is gone).
    Q_INVOKABLE void copyRowCode(int row);
    // The "Needs Reply" pill's tooltip, with the layout's key for "Doesn’t Need a Reply" (empty: none).
    Q_INVOKABLE static QString needsReplyHelp(const QString& key);
    // What a drag that starts on the row carries: the rows' payload as plain text (the bulk
    // selection when the row is part of it), and for another program the messages the cache
    // holds as .eml files. Empty for rows that can't be dragged.
    Q_INVOKABLE QVariantMap dragData(int row) const;
    Q_INVOKABLE void toggleGroup(int row);
    // The hover buttons of a sender-group row, in order: action ("read", "archive"), title, symbol.
    Q_INVOKABLE QVariantList groupActions(int row) const;
    // All of the group's mail read, or archived (with undo).
    Q_INVOKABLE void groupAction(int row, const QString& action);
    Q_INVOKABLE void togglePinnedFold();
    // The row holding the keys was folded or unfolded: its new state is said (`announced`).
    Q_INVOKABLE void announceFold(bool expanded);
    // A named action a screen reader chose on a conversation or sender-group row (the row's
    // `accessibleActions`).
    Q_INVOKABLE void accessibleAction(int row, const QString& name);
    // A line came into view: the last conversation asks for older mail.
    Q_INVOKABLE void rowShown(int row);
    // A line's item went back to the pool (scrolled away) or was destroyed.
    Q_INVOKABLE void rowHidden(int row);
    // A row's item is built: its Texts that show nothing stop watching the viewport, so scrolling
    // doesn't walk the row on every frame.
    Q_INVOKABLE void rowBuilt(QObject* row) const;
    Q_INVOKABLE void undo();

    // Several store groups change in one operation: the list is rebuilt once, after it.
    void scheduleRefresh();
    // Runs the refresh a store change scheduled, now.
    void refresh();

Q_SIGNALS:
    void storeChanged();
    void changed();
    void styleChanged();
    void desktopChanged();
    void accessibilityChanged();
    void selectionChanged();
    // A snooze from this window succeeded: the clock flies (never with Reduce Motion).
    void snoozeFlew();
    // A move by page, Home or End, or the selection moving to another row, has made `row` the
    // current row: the list shows it.
    void reached(int row);
    // The store announced a multiple selection ("3 conversations selected") while a window of the
    // app has the focus, or a row was folded or unfolded: the view says it to assistive technology.
    void announced(const QString& text);

private:
    void connectStore();
    void disconnectStore();
    void refreshSelection();
    void loadOlderAtEnd();
    std::set<std::string> idsFor(int row) const;
    void loadOlderForFilter();
    std::optional<std::string> rowIDAt(int row) const;
    // The id of the row the selection is at (the focus row of a range), whether that row is in the
    // list or not.
    std::optional<std::string> currentID() const;

    QPointer<QObject> storeObject_;
    MailStore* store_ = nullptr;
    std::unique_ptr<ListRowsModel> model_;
    std::vector<std::pair<int, std::size_t>> connections_;
    // Lists of this many conversations get their lines built in the background.
    static constexpr std::size_t kLinesInBackground = 2000;
    // What the shown lines are of: the mailbox, the threading and whether a search is on.
    struct LinesSource {
        std::optional<MailboxRef> mailbox;
        bool conversations = false;
        bool unsearched = true;
        friend bool operator==(const LinesSource&, const LinesSource&) = default;
    };
    std::optional<LinesSource> linesSource() const;
    std::optional<LinesSource> shownSource_;
    // Which list the lines are: their source, the search and, in a split inbox, the tab. Another
    // tab's lines replace the shown ones wholesale, so it shows from its top rather than around the
    // rows the two share (the selected conversation a tab keeps); so do another search's, so its
    // first row never slides in over the last search's leaving one.
    struct LinesList {
        std::optional<LinesSource> source;
        bool showsTabs = false;
        InboxTab tab = InboxTab::primary;
        std::optional<Uuid> customTab;
        std::optional<SearchQuery> search;
        friend bool operator==(const LinesList&, const LinesList&) = default;
    };
    std::optional<LinesList> shownList_;
    bool anotherList(const LinesList& list) const;
    // `motion`: the lines show a change made inside the list's spring (ListMotion).
    void showLines(std::vector<ListItem> items, const LinesList& list, bool motion);
    // End waits for the older pages: how many messages were listed when the last was asked, so
    // that a page that brings none (a failing server) ends the wait with the rows there are.
    struct EndMove {
        bool extend = false;
        std::size_t listed = 0;
    };
    std::optional<EndMove> endMove_;
    // True while End still waits for pages; asks for the next one when none is loading.
    bool awaitingEnd();
    void finishEnd();
    void selectRow(int from, int row, bool extend);
    void finishRefresh();
    void buildInBackground(std::shared_ptr<const ListRows> rows, bool loadingOlder, LinesList list, bool motion);
    std::shared_ptr<const ListRows> rows_ = std::make_shared<const ListRows>();
    std::uint64_t buildTicket_ = 0;  // the newest build of lines; older ones are dropped
    bool building_ = false;
    std::optional<std::pair<std::int64_t, ListRowsOptions>> shownKey_;
    bool shownLoadingOlder_ = false;
    std::int64_t snoozeFlight_ = 0;
    std::uint64_t announcements_ = 0;  // the store's announcements already said
    std::optional<MailboxRef> shownMailbox_;
    // The last conversation's row while its item is in view, and how many messages were listed
    // when it asked for older mail: a page that leaves it last (its messages joined listed
    // conversations, or went to other tabs) asks for the next one, as no new row comes into view.
    std::string endRowID_;
    std::size_t endListed_ = 0;
    bool refreshPending_ = false;
    bool motionPending_ = false;  // the pending refresh shows a change made inside the list's spring
    bool reduceMotion_ = false;
    bool accessibilityActive_ = false;
    void accessibilityActiveChanged(bool active) override;
    bool screenReader_ = false;
    std::string anchor_;  // where Shift-extended selections start
    std::optional<std::string> inView_;  // the current row last brought into view
    // The parts, children of this list.
    ListHeaderController* header_;
    TabStripController* tabStrip_;
    QuickFilterController* quickFilters_;
    EmptyStateController* emptyState_;
    BulkSelectionController* bulkSelection_;
    RowActionsController* rowActions_;
    ListStyleController* listStyle_;
    ListViewMenuController* viewMenu_;
    SnoozeSheetController* snoozeSheet_;
    std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
};

}  // namespace corvane
