/*
 * Feeds the subscriptions page's rows and header state to QML. Messages pass through build(),
 * which groups them into a directory, into page_, which holds the query and sort; refilter() then
 * copies the resulting rows into rows_. Changing the query or the sort takes that last step again
 * without a new load. Data reads and row actions look rows up in rows_ through at(), and the
 * actions pass the row's message or sender on to the store.
 */
#include "List/qt/SubscriptionsPageModel.h"

#include <QDateTime>

#include "Kit/qt/ListDateText.h"
#include "MailStore/core/MailStore.h"

namespace corvane {

SubscriptionsPageModel::SubscriptionsPageModel(QObject* parent)
    : ListPageModel(LibraryPage::subscriptions, parent) {}

// Works in two stages: the returned function computes the directory from its own captures without
// touching the model, and the Apply it returns installs the result. The QPointer turns null if the
// model is destroyed in between, and the Apply then does nothing.
std::function<ListPageModel::Apply()> SubscriptionsPageModel::build(std::vector<MessageSummary> messages,
                                                                    Date now) {
    QPointer<SubscriptionsPageModel> self(this);
    return [self, messages = std::move(messages), now]() -> Apply {
        // The directory is computed here, when the outer function runs, not when the Apply does.
        // The lambda is mutable so that the entries can be moved out, which makes each Apply good
        // for one call.
        return [self, entries = SubscriptionsPage::directory(messages, now)]() mutable {
            if (!self) return;
            self->page_.loadedEntries(std::move(entries));
            self->refilter();
        };
    };
}

// Replaces all rows under a full model reset, so pointers obtained earlier from at() must not be
// used afterwards. The selection is left as it was, even if its row is now filtered out.
void SubscriptionsPageModel::refilter() {
    beginResetModel();
    rows_ = page_.rows();
    endResetModel();
    Q_EMIT changed();
}

int SubscriptionsPageModel::rowCount(const QModelIndex& parent) const {
    // The list is flat: a valid parent is a row, and rows have no children.
    return parent.isValid() ? 0 : static_cast<int>(rows_.size());
}

// Gives null outside 0 to size - 1, so with 5 rows both -1 (the row of an invalid index) and 5 are
// refused. The pointer is good only until rows_ is next replaced.
const Subscription* SubscriptionsPageModel::at(int row) const {
    if (row < 0 || row >= static_cast<int>(rows_.size())) return nullptr;
    return &rows_[static_cast<std::size_t>(row)];
}

QVariant SubscriptionsPageModel::data(const QModelIndex& index, int role) const {
    const auto* entry = at(index.row());
    if (!entry) return {};
    // A lambda, so the date is formatted only for the two roles that use it. The text is relative
    // to the moment of the read, not to the load.
    const auto lastDate = [&] {
        return ListDateText::text(entry->lastDate, QDateTime::currentDateTime()).toStdString();
    };
    switch (role) {
        case idRole:
            return shown(entry->id);
        case nameRole:
            return shown(entry->name);
        case addressRole:
            return shown(entry->address);
        case detailRole:
            return shown(SubscriptionsPage::detail(*entry));
        case summaryRole:
            return shown(SubscriptionsPage::summaryLine(*entry, lastDate()));
        case unreadRole:
            return entry->unreadCount > 0;
        case canUnsubscribeRole:
            return SubscriptionsPage::unsubscribeMethod(*entry).has_value();
        case unsubscribeHelpRole:
            return shown(SubscriptionsPage::unsubscribeHelp(*entry));
        case hasSenderRole:
            return SubscriptionsPage::sender(*entry).has_value();
        case blockTitleRole: {
            const auto sender = SubscriptionsPage::sender(*entry);
            // A row without a sender yields an empty string rather than an invalid variant, so QML
            // still gets text.
            return sender ? shown(SubscriptionsPage::blockTitle(*sender)) : QString();
        }
        case moreLabelRole:
            return shown("More actions for " + entry->name);
        case accessibleNameRole:
            return shown(SubscriptionsPage::accessibleLabel(*entry, lastDate()));
        default:
            return {};
    }
}

QHash<int, QByteArray> SubscriptionsPageModel::roleNames() const {
    return {{idRole, "subscriptionID"},
            {nameRole, "name"},
            {addressRole, "address"},
            {detailRole, "detail"},
            {summaryRole, "summary"},
            {unreadRole, "unread"},
            {canUnsubscribeRole, "canUnsubscribe"},
            {unsubscribeHelpRole, "unsubscribeHelp"},
            {hasSenderRole, "hasSender"},
            {blockTitleRole, "blockTitle"},
            {moreLabelRole, "moreLabel"},
            {accessibleNameRole, "accessibleName"}};
}

QString SubscriptionsPageModel::query() const { return QString::fromStdString(page_.query); }

void SubscriptionsPageModel::setQuery(const QString& query) {
    // Setting the same text again would otherwise reset the whole model for nothing.
    if (query.toStdString() == page_.query) return;
    page_.query = query.toStdString();
    refilter();
}

QString SubscriptionsPageModel::sort() const { return shown(page_.sort.rawValue()); }

void SubscriptionsPageModel::setSort(const QString& sort) {
    // A string that names no known order is ignored and the current order stays.
    const auto chosen = SubscriptionSort::fromRawValue(sort.toStdString());
    if (!chosen || *chosen == page_.sort) return;
    page_.sort = *chosen;
    refilter();
}

QVariantList SubscriptionsPageModel::sortOptions() const {
    QVariantList list;
    for (const auto option : SubscriptionSort::allCases())
        list.append(QVariantMap{{"value", shown(option.rawValue())}, {"title", shown(option.title())}});
    return list;
}

int SubscriptionsPageModel::count() const { return static_cast<int>(page_.count().value_or(-1)); }

QString SubscriptionsPageModel::content() const {
    // There is no default case, so the compiler can warn when a new content state has no string
    // here. The return after the switch covers values outside the enumeration.
    switch (page_.content()) {
        case SubscriptionsPage::Content::loading:
            return QStringLiteral("loading");
        case SubscriptionsPage::Content::empty:
            return QStringLiteral("empty");
        case SubscriptionsPage::Content::list:
            return QStringLiteral("list");
        case SubscriptionsPage::Content::noMatch:
            return QStringLiteral("noMatch");
    }
    return {};
}

QString SubscriptionsPageModel::noMatchTitle() const { return QString::fromStdString(page_.noMatchTitle()); }

// The id is not checked against the rows. The change signal is shared by the page's properties, so
// their bindings are read again, but the rows are not reset.
void SubscriptionsPageModel::setSelection(const QString& id) {
    if (id == selection_) return;
    selection_ = id;
    Q_EMIT changed();
}

void SubscriptionsPageModel::unsubscribe(int row) {
    const auto* entry = at(row);
    if (!entry || !store()) return;
    // Copied because entry points into rows_, which a refilter during the call would replace.
    const auto latest = entry->latest;
    store()->requestUnsubscribe(latest, nullptr);
}

void SubscriptionsPageModel::showLatest(int row) {
    const auto* entry = at(row);
    if (!entry || !store()) return;
    // A copy: revealing changes the store's lists, which may reload this page.
    const auto latest = entry->latest;
    store()->reveal(latest);
    Q_EMIT revealed();
}

// A row for which no sender can be derived is left alone; hasSenderRole tells the view so
// beforehand. The sender is a local value, so it outlasts a change of rows_ during the store call.
void SubscriptionsPageModel::moveToPromotions(int row) {
    const auto* entry = at(row);
    if (!entry || !store()) return;
    if (const auto sender = SubscriptionsPage::sender(*entry))
        store()->setTab(InboxTab::promotions, *sender, false);
}

// Follows the same path as moveToPromotions(): a stale row number, a missing store or a row
// without a sender makes it do nothing.
void SubscriptionsPageModel::block(int row) {
    const auto* entry = at(row);
    if (!entry || !store()) return;
    if (const auto sender = SubscriptionsPage::sender(*entry))
        store()->decideScreener(ScreenerDecision::blocked, *sender);
}

}  // namespace corvane
