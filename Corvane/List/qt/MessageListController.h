#pragma once
// The message list as its view sees it: the lines (a ListRowsModel), the header's title, tabs and
// filter chips, the empty state, the list's look from the list settings, and every action a row,
// a menu, a swipe or a key asks for. The view creates one per list and hands it the window's
// store object; everything it shows is decided here.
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

namespace corvane {

class MailStore;
class StoreObject;
class ListRowsModel;
struct ListItem;
struct ListStyleMetrics;

class MessageListController : public QObject, private QAccessible::ActivationObserver {
    Q_OBJECT
    Q_PROPERTY(QObject* store READ storeObject WRITE setStoreObject NOTIFY storeChanged)
    Q_PROPERTY(QObject* rows READ rows NOTIFY storeChanged)
    Q_PROPERTY(QString title READ title NOTIFY changed)
    Q_PROPERTY(QString subtitle READ subtitle NOTIFY changed)
    Q_PROPERTY(bool titleMenuEnabled READ titleMenuEnabled NOTIFY changed)
    Q_PROPERTY(QVariantList titleMenu READ titleMenu NOTIFY changed)
    Q_PROPERTY(bool loading READ loading NOTIFY changed)
    // After a search's local results, while the servers are still searched.
    Q_PROPERTY(bool searchingServers READ searchingServers NOTIFY changed)
    Q_PROPERTY(QString emptyTitle READ emptyTitle NOTIFY changed)
    Q_PROPERTY(QString emptySymbol READ emptySymbol NOTIFY changed)
    Q_PROPERTY(QString emptyDescription READ emptyDescription NOTIFY changed)
    Q_PROPERTY(bool emptyShowsAll READ emptyShowsAll NOTIFY changed)
    Q_PROPERTY(QString emptyEditTabID READ emptyEditTabID NOTIFY changed)
    Q_PROPERTY(QString emptyEditFilterID READ emptyEditFilterID NOTIFY changed)
    Q_PROPERTY(bool showsTabs READ showsTabs NOTIFY changed)
    Q_PROPERTY(QVariantList tabs READ tabs NOTIFY changed)
    Q_PROPERTY(QVariantList filters READ filters NOTIFY changed)
    Q_PROPERTY(QString quickFilter READ quickFilter NOTIFY changed)
    Q_PROPERTY(bool compact READ compact NOTIFY styleChanged)
    Q_PROPERTY(int previewLines READ previewLines NOTIFY styleChanged)
    Q_PROPERTY(double textScale READ textScale NOTIFY styleChanged)
    Q_PROPERTY(QString rowDensity READ rowDensity NOTIFY styleChanged)
    Q_PROPERTY(bool showsChips READ showsChips NOTIFY styleChanged)
    Q_PROPERTY(bool showsPills READ showsPills NOTIFY styleChanged)
    Q_PROPERTY(bool addressOnHover READ addressOnHover NOTIFY styleChanged)
    Q_PROPERTY(bool hoverActions READ hoverActions NOTIFY styleChanged)
    Q_PROPERTY(bool swipesActive READ swipesActive NOTIFY styleChanged)
    Q_PROPERTY(bool vipsFirst READ vipsFirst NOTIFY styleChanged)
    Q_PROPERTY(bool conversationView READ conversationView NOTIFY changed)
    Q_PROPERTY(bool groupBySender READ groupBySender NOTIFY changed)
    Q_PROPERTY(QString groupBySenderTitle READ groupBySenderTitle NOTIFY changed)
    Q_PROPERTY(bool inboxSelected READ inboxSelected NOTIFY changed)
    Q_PROPERTY(bool hasVips READ hasVips NOTIFY changed)
    Q_PROPERTY(bool reduceMotion READ reduceMotion NOTIFY desktopChanged)
    Q_PROPERTY(bool screenReader READ screenReader NOTIFY desktopChanged)
    // Whether anything reads the window's accessibility tree: the rows' spoken names are worked
    // out only then.
    Q_PROPERTY(bool accessibilityActive READ accessibilityActive NOTIFY accessibilityChanged)
    Q_PROPERTY(QString toastText READ toastText NOTIFY changed)
    Q_PROPERTY(bool toastCanUndo READ toastCanUndo NOTIFY changed)
    Q_PROPERTY(int bulkCount READ bulkCount NOTIFY selectionChanged)
    Q_PROPERTY(QString bulkTitle READ bulkTitle NOTIFY selectionChanged)
    Q_PROPERTY(QString bulkMessages READ bulkMessages NOTIFY selectionChanged)
    Q_PROPERTY(bool bulkHasUnread READ bulkHasUnread NOTIFY selectionChanged)
    Q_PROPERTY(bool bulkAllStarred READ bulkAllStarred NOTIFY selectionChanged)
    // Every selected conversation is snoozed already (the Snoozed folder): the panel's Snooze is off.
    Q_PROPERTY(bool bulkSnoozed READ bulkSnoozed NOTIFY selectionChanged)
    Q_PROPERTY(int currentRow READ currentRow NOTIFY selectionChanged)
    // The header's funnel menu: items (name, title, symbol, checked), its icon, tooltip and value.
    Q_PROPERTY(QVariantList filterMenu READ filterMenu NOTIFY changed)
    Q_PROPERTY(QString filterSymbol READ filterSymbol NOTIFY changed)
    Q_PROPERTY(bool filterActive READ filterActive NOTIFY changed)
    Q_PROPERTY(QString filterTooltip READ filterTooltip NOTIFY changed)
    Q_PROPERTY(QString filterValue READ filterValue NOTIFY changed)
    // The header's moon badge: shown while messages are snoozed and no search runs; its entries
    // are titles in wake order.
    Q_PROPERTY(bool showsSnoozed READ showsSnoozed NOTIFY changed)
    Q_PROPERTY(QString snoozedLabel READ snoozedLabel NOTIFY changed)
    Q_PROPERTY(QString snoozedTooltip READ snoozedTooltip NOTIFY changed)
    Q_PROPERTY(QString snoozedAccessibleLabel READ snoozedAccessibleLabel NOTIFY changed)
    Q_PROPERTY(QString snoozedHeading READ snoozedHeading CONSTANT)
    Q_PROPERTY(QStringList snoozedEntries READ snoozedEntries NOTIFY changed)
    // The snooze sheet, open while a conversation waits for one (a swipe, the key, "Custom…") or
    // the selection's snooze was asked for: its picker (null while closed), the subject line it
    // names (the conversation's subject, or how many are selected) and the note under it.
    Q_PROPERTY(QObject* snoozePicker READ snoozePicker NOTIFY snoozeSheetChanged)
    Q_PROPERTY(QString snoozeSubject READ snoozeSubject NOTIFY snoozeSheetChanged)
    Q_PROPERTY(QString snoozeNote READ snoozeNote CONSTANT)

public:
    explicit MessageListController(QObject* parent = nullptr);
    ~MessageListController() override;

    // Registers the list's QML types in "Corvane.List": this controller and the junk reader's model.
    static void registerType();

    QObject* storeObject() const;
    void setStoreObject(QObject* store);
    // Tests drive the controller straight on a store.
    void setStore(MailStore* store);

    QObject* rows() const;
    ListRowsModel& model() const { return *model_; }
    const ListRows& shownRows() const { return *rows_; }
    // A long list's lines are being built in the background; the previous ones show meanwhile.
    bool building() const { return building_; }

    QString title() const;
    QString subtitle() const;
    bool titleMenuEnabled() const;
    QVariantList titleMenu() const;
    bool loading() const;
    bool searchingServers() const;
    QString emptyTitle() const { return empty_.title; }
    QString emptySymbol() const { return empty_.symbol; }
    QString emptyDescription() const { return empty_.description; }
    bool emptyShowsAll() const { return empty_.showAll; }
    // The id of the selected custom tab when it is empty: its "Edit Tab…" opens the tab editor.
    QString emptyEditTabID() const { return emptyEditTab_; }
    // The id of the selected smart filter when it matches nothing: its "Edit Filter…" opens the
    // filter's editor.
    QString emptyEditFilterID() const { return emptyEditFilter_; }
    bool showsTabs() const;
    QVariantList tabs() const;
    QVariantList filters() const;
    QString quickFilter() const;
    bool compact() const;
    int previewLines() const;
    double textScale() const;
    QString rowDensity() const;
    bool showsChips() const;
    bool showsPills() const;
    bool addressOnHover() const;
    bool hoverActions() const;
    bool swipesActive() const;
    bool vipsFirst() const;
    bool conversationView() const;
    bool groupBySender() const;
    // The view menu's grouping toggle for the inbox tab shown ("Group Updates by Sender"); empty
    // where it is not offered (no inbox tabs, or a custom tab).
    QString groupBySenderTitle() const;
    bool inboxSelected() const;
    bool hasVips() const;
    bool reduceMotion() const { return reduceMotion_; }
    bool accessibilityActive() const { return accessibilityActive_; }
    bool screenReader() const { return screenReader_; }
    void setDesktop(bool reduceMotion, bool screenReader);
    QString toastText() const;
    bool toastCanUndo() const;
    int bulkCount() const;
    // "3 conversations selected"; "12 messages" when they hold more messages than that.
    QString bulkTitle() const;
    QString bulkMessages() const;
    bool bulkHasUnread() const;
    bool bulkAllStarred() const;
    bool bulkSnoozed() const;
    int currentRow() const;
    QVariantList filterMenu() const;
    QString filterSymbol() const;
    bool filterActive() const;
    QString filterTooltip() const;
    QString filterValue() const;
    bool showsSnoozed() const;
    QString snoozedLabel() const;
    QString snoozedTooltip() const;
    QString snoozedAccessibleLabel() const;
    QString snoozedHeading() const;
    QStringList snoozedEntries() const;
    QObject* snoozePicker() const { return snoozePicker_; }
    QString snoozeSubject() const { return snoozeSubject_; }
    QString snoozeNote() const;
    // Ends the snooze of entry `index` of snoozedEntries now.
    Q_INVOKABLE void unsnooze(int index);

    // Rows: a click with the keyboard's modifiers (Qt::KeyboardModifiers), a double-click, keys.
    Q_INVOKABLE void click(int row, int modifiers);
    // The message window's route for a conversation row's newest message (the one route every
    // opener builds); an empty map when the row opens nothing. A draft (in a Drafts folder, or
    // flagged \\Draft) becomes the selection and reopens in a compose window instead.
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
    // A hover button of a conversation row: "archive", "snooze", "star" (and "trash", "read").
    Q_INVOKABLE void rowAction(int row, const QString& action);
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
    // The hover buttons of a conversation row, in order: action, title, symbol. Snooze only where
    // the conversation can be snoozed.
    Q_INVOKABLE QVariantList hoverButtons(int row) const;
    // The swipe buttons of an edge ("leading", "trailing"): action, title, symbol, destructive and
    // tint (a theme colour's name), and whether a long swipe runs the first (the edge's long
    // action is set).
    Q_INVOKABLE QVariantList swipeActions(int row, const QString& edge) const;
    Q_INVOKABLE bool allowsFullSwipe(const QString& edge) const;
    Q_INVOKABLE void swipe(int row, const QString& action);
    Q_INVOKABLE void toggleGroup(int row);
    // The hover buttons of a sender-group row, in order: action ("read", "archive"), title, symbol.
    Q_INVOKABLE QVariantList groupActions(int row) const;
    // All of the group's mail read, or archived (with undo).
    Q_INVOKABLE void groupAction(int row, const QString& action);
    Q_INVOKABLE void togglePinnedFold();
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
    // Header.
    Q_INVOKABLE void setQuickFilter(const QString& filter);
    Q_INVOKABLE void showAll();
    Q_INVOKABLE void selectTab(const QString& tab);
    Q_INVOKABLE void chooseTitle(const QString& action);
    // Custom tab pills: moving one along the strip, and deleting it. A tab that rules move mail
    // to is deleted only after the question (non-empty when rules refer to it) is answered; the
    // deletion takes those rule actions away too.
    Q_INVOKABLE void moveTab(const QString& id, int by);
    Q_INVOKABLE QString deleteTabQuestion(const QString& id) const;
    Q_INVOKABLE void deleteTab(const QString& id);
    // The tab editor opens over the main window for what these put in the organiser's tab slot:
    // a copy of the tab, or a new one (no name, the "tag" symbol, one blank Subject condition)
    // that joins the strip only when the editor saves it.
    Q_INVOKABLE void editTab(const QString& id);
    Q_INVOKABLE void editFilter(const QString& id);
    Q_INVOKABLE void newTab();
    Q_INVOKABLE void undo();
    // The list settings the view options menu writes.
    Q_INVOKABLE void setRowDensity(const QString& density);
    Q_INVOKABLE void setPreviewLines(int lines);
    Q_INVOKABLE void setSetting(const QString& key, bool on);
    Q_INVOKABLE void setConversationView(bool on);
    Q_INVOKABLE void setGroupBySender(bool on);
    // The bulk selection panel's buttons.
    Q_INVOKABLE void bulk(const QString& action);
    // The snooze presets for the selection: title ("Tomorrow Morning (8:00 AM)") and the moment in
    // milliseconds since the epoch; snoozeSelection snoozes the selected conversations until then.
    Q_INVOKABLE QVariantList snoozeChoices() const;
    Q_INVOKABLE void snoozeSelection(qint64 until);
    // "Custom…": the snooze sheet for the selection.
    Q_INVOKABLE void snoozeSelectionCustom();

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
    // A move by page, Home or End has made `row` the current row: the list shows it.
    void reached(int row);
    void snoozeSheetChanged();

private:
    struct Empty {
        QString title, symbol, description;
        bool showAll = false;
        bool loading = false;
        friend bool operator==(const Empty&, const Empty&) = default;
    };
    void connectStore();
    void disconnectStore();
    void scheduleRefresh();
    void refreshSelection();
    void syncSnoozeSheet();
    void loadOlderAtEnd();
    // `editsTab`: the selected custom tab's id when the state is that tab's, empty otherwise;
    // `editsFilter` likewise the selected smart filter's.
    Empty emptyState(QString& editsTab, QString& editsFilter) const;
    std::set<std::string> idsFor(int row) const;
    SharedThread threadAt(int row) const;
    void loadOlderForFilter();
    std::optional<std::string> rowIDAt(int row) const;

    QPointer<QObject> storeObject_;
    MailStore* store_ = nullptr;
    std::unique_ptr<ListRowsModel> model_;
    std::unique_ptr<ListStyleMetrics> metrics_;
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
    // Which list the lines are: their source and, in a split inbox, the tab. Another tab's lines
    // replace the shown ones wholesale, so it shows from its top rather than around the rows the
    // two share (the selected conversation a tab keeps).
    struct LinesList {
        std::optional<LinesSource> source;
        bool showsTabs = false;
        InboxTab tab = InboxTab::primary;
        std::optional<Uuid> customTab;
        friend bool operator==(const LinesList&, const LinesList&) = default;
    };
    std::optional<LinesList> shownList_;
    bool anotherTab(const LinesList& list) const;
    void showLines(std::vector<ListItem> items, const LinesList& list);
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
    void buildInBackground(std::shared_ptr<const ListRows> rows, bool loadingOlder, LinesList list);
    std::shared_ptr<const ListRows> rows_ = std::make_shared<const ListRows>();
    std::uint64_t buildTicket_ = 0;  // the newest build of lines; older ones are dropped
    bool building_ = false;
    std::optional<std::pair<std::int64_t, ListRowsOptions>> shownKey_;
    bool shownLoadingOlder_ = false;
    std::int64_t snoozeFlight_ = 0;
    std::optional<MailboxRef> shownMailbox_;
    Empty empty_;
    QString emptyEditTab_;
    QString emptyEditFilter_;
    // The last conversation's row while its item is in view, and how many messages were listed
    // when it asked for older mail: a page that leaves it last (its messages joined listed
    // conversations, or went to other tabs) asks for the next one, as no new row comes into view.
    std::string endRowID_;
    std::size_t endListed_ = 0;
    bool refreshPending_ = false;
    bool reduceMotion_ = false;
    bool accessibilityActive_ = false;
    void accessibilityActiveChanged(bool active) override;
    bool screenReader_ = false;
    std::string anchor_;  // where Shift-extended selections start
    QObject* snoozePicker_ = nullptr;
    std::string snoozeSheetFor_;  // "" closed, "bulk", or the waiting conversation's id
    QString snoozeSubject_;
    std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
};

}  // namespace corvane
