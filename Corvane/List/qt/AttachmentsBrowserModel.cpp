/*
 * Exposes the attachments browser's filtered result to QML as a flat list model. The browser holds
 * the query, kind, layout and loaded items, while visible_ is a snapshot of what passes, and data,
 * open and reveal address rows in that snapshot. Whatever alters the items, query or kind must end
 * in refilter, which renews the snapshot and announces it. A layout change leaves the rows alone
 * and only emits changed.
 */
#include "List/qt/AttachmentsBrowserModel.h"

#include <QDateTime>

#include "Kit/qt/ListDateText.h"
#include "MailStore/core/MailStore.h"
#include "Platform/DefaultsDomain.h"

namespace corvane {

AttachmentsBrowserModel::AttachmentsBrowserModel(QObject* parent)
    : ListPageModel(LibraryPage::attachments, parent) {}

void AttachmentsBrowserModel::storeSet() {
    const auto& defaults = store() ? store()->environment().defaults : nullptr;
    // The grid is the fallback both without a defaults store and when nothing has been saved.
    browser_.layout = defaults ? defaults->text(AttachmentsBrowser::layoutKey).value_or("grid") : "grid";
    Q_EMIT changed();
}

std::function<ListPageModel::Apply()> AttachmentsBrowserModel::build(std::vector<MessageSummary> messages,
                                                                     Date) {
    QPointer<AttachmentsBrowserModel> self(this);
    // Work is split in two: this step catalogues its own captured messages without touching the
    // model, and the function it returns installs the result.
    return [self, messages = std::move(messages)]() -> Apply {
        return [self, items = AttachmentsBrowser::catalogue(messages)]() mutable {
            // The model may have been destroyed between the two steps; the QPointer is then null
            // and the result is dropped.
            if (!self) return;
            // The items are moved out, which is why the lambda is mutable and why each Apply is
            // good for a single run.
            self->browser_.loadedItems(std::move(items));
            self->refilter();
        };
    };
}

void AttachmentsBrowserModel::refilter() {
    // The snapshot has to be swapped between begin and end, so that views drop their old indexes
    // before rows vanish. The changed signal afterwards covers the properties, such as count and
    // content, that a model reset does not announce.
    beginResetModel();
    visible_ = browser_.visible();
    endResetModel();
    Q_EMIT changed();
}

int AttachmentsBrowserModel::rowCount(const QModelIndex& parent) const {
    // A flat list: by Qt's convention a valid parent asks for the children of a row, and rows have
    // none.
    return parent.isValid() ? 0 : static_cast<int>(visible_.size());
}

const AttachmentItem* AttachmentsBrowserModel::at(int row) const {
    if (row < 0 || row >= static_cast<int>(visible_.size())) return nullptr;
    // The pointer leads into visible_, so it is good only until the next refilter.
    return &visible_[static_cast<std::size_t>(row)];
}

QVariant AttachmentsBrowserModel::data(const QModelIndex& index, int role) const {
    const auto* item = at(index.row());
    if (!item) return {};
    switch (role) {
        case nameRole:
            return shown(item->name);
        case senderRole:
            return shown(item->senderName());
        case dateRole:
            // Worded against the current time at each read, not the time of the load.
            return ListDateText::text(item->date(), QDateTime::currentDateTime());
        case subjectRole:
            return shown(AttachmentsBrowser::rowSubject(*item));
        case symbolRole:
            return shown(item->kind.symbolName());
        case helpRole:
            return shown(AttachmentsBrowser::tileHelp(*item));
        case accessibleNameRole:
            return shown(AttachmentsBrowser::tileAccessibleLabel(
                *item, ListDateText::spokenDay(item->date()).toStdString()));
        default:
            return {};
    }
}

QHash<int, QByteArray> AttachmentsBrowserModel::roleNames() const {
    return {{nameRole, "name"},
            {senderRole, "sender"},
            {dateRole, "dateText"},
            {subjectRole, "subject"},
            {symbolRole, "symbol"},
            {helpRole, "help"},
            {accessibleNameRole, "accessibleName"}};
}

QString AttachmentsBrowserModel::query() const { return QString::fromStdString(browser_.query); }

void AttachmentsBrowserModel::setQuery(const QString& query) {
    // An unchanged text stops here; going on would reset the whole model for nothing and make
    // views rebuild their rows.
    if (query.toStdString() == browser_.query) return;
    browser_.query = query.toStdString();
    refilter();
}

QString AttachmentsBrowserModel::kind() const {
    return browser_.kind ? shown(browser_.kind->rawValue()) : QString();
}

void AttachmentsBrowserModel::setKind(const QString& kind) {
    const auto chosen = AttachmentKind::fromRawValue(kind.toStdString());
    if (chosen == browser_.kind) return;
    browser_.kind = chosen;
    refilter();
}

QString AttachmentsBrowserModel::layout() const { return QString::fromStdString(browser_.layout); }

void AttachmentsBrowserModel::setLayout(const QString& layout) {
    if (layout.toStdString() == browser_.layout) return;
    browser_.layout = layout.toStdString();
    // The browser already has the new layout, so the page follows it even if saving fails or there
    // is no defaults store; the result of the write is deliberately ignored.
    if (store() && store()->environment().defaults)
        (void)store()->environment().defaults->set(AttachmentsBrowser::layoutKey, browser_.layout);
    Q_EMIT changed();
}

int AttachmentsBrowserModel::count() const { return static_cast<int>(browser_.count().value_or(-1)); }

QString AttachmentsBrowserModel::content() const {
    switch (browser_.content()) {
        case AttachmentsBrowser::Content::loading:
            return QStringLiteral("loading");
        case AttachmentsBrowser::Content::empty:
            return QStringLiteral("empty");
        case AttachmentsBrowser::Content::noMatch:
            return QStringLiteral("noMatch");
        case AttachmentsBrowser::Content::list:
            return QStringLiteral("list");
        case AttachmentsBrowser::Content::grid:
            return QStringLiteral("grid");
    }
    // Reached only if the value is none of the enumerators, since each case above returns.
    return {};
}

QVariantList AttachmentsBrowserModel::kindMenu() const {
    QVariantList list;
    for (const auto& entry : browser_.kindMenu())
        list.append(QVariantMap{{"kind", entry.kind ? shown(entry.kind->rawValue()) : QString()},
                                {"title", QString::fromStdString(entry.title)},
                                {"symbol", QString::fromStdString(entry.symbol)}});
    return list;
}

void AttachmentsBrowserModel::open(int row) {
    if (const auto* item = at(row); item && store()) store()->openAttachment(item->message, item->index);
}

void AttachmentsBrowserModel::reveal(int row) {
    const auto* item = at(row);
    // The row can be out of range if the list was refiltered after QML took the number; at then
    // gives null and nothing happens.
    if (!item || !store()) return;
    // A copy: revealing changes the store's lists, which may reload this page.
    const auto message = item->message;
    // From here on item may dangle, because a reload replaces visible_. Only the copy may be used.
    store()->reveal(message);
    Q_EMIT revealed();
}

void AttachmentsBrowserModel::showAll() {
    browser_.showAll();
    refilter();
}

}  // namespace corvane
