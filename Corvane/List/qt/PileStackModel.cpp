/*
 * Keeps copies of a store's pile entries and follow-ups and turns them into variant maps for the
 * interface. A books change in the store runs reload(), which refills the copies and emits
 * changed(), and the property readers build their lists from those copies. Pile entries and
 * follow-ups share one row shape, so a single view can draw both. User actions come back as a
 * section key and a row number and are looked up in the same copies before the store is called.
 */
#include "List/qt/PileStackModel.h"

#include <string_view>

#include <QDateTime>
#include <QVariantMap>

#include "Kit/qt/StoreObject.h"
#include "Kit/qt/ListDateText.h"
#include "MailStore/core/MailStore.h"
#include "MailStore/core/SnoozeTimeText.h"

namespace corvane {

namespace {

QString pileText(std::string_view text) { return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size())); }

// Fixed display data of one section. The key does double duty: groups() and sections() send it
// out, and open() and remove() take it back to tell which section is meant.
struct PileLook {
    QString key;
    QString title;
    QString symbol;
    QString tint;  // a colour of the theme
    QString header;
};

// The two piles take their key, title and symbol from the kind; the theme names their tints alike.
PileLook pileLook(PileKind kind) {
    const auto key = pileText(kind.rawValue());
    const auto title = pileText(kind.title());
    return {key, title, pileText(kind.symbol()), key, title};
}

const PileLook& waitingLook() {
    // Built once on first use and shared by reference after that; remove() compares against this
    // key to tell a follow-up from a pile entry.
    static const PileLook look{"waiting", "Waiting", "hourglass", "accent", "Waiting for a reply"};
    return look;
}

QString pileTitle(const std::string& subject) {
    return subject.empty() ? QStringLiteral("(no subject)") : pileText(subject);
}

QVariantMap pileGroup(const PileLook& look, std::size_t count) {
    return {{"key", look.key},
            {"title", look.title},
            {"symbol", look.symbol},
            {"count", static_cast<int>(count)},
            {"tint", look.tint}};
}

QVariantMap pileSection(const PileLook& look, QVariantList rows) {
    return {{"key", look.key}, {"header", look.header}, {"tint", look.tint}, {"rows", rows}};
}

// The two-argument arg() in the action name fills both places in one pass, so a subject that
// itself contains %2 stays as written.
QVariantList entryRows(const std::vector<PileEntry>& entries, PileKind kind, const QDateTime& now) {
    const bool replyLater = kind == PileKind::replyLater;
    const auto title = pileText(kind.title());
    QVariantList rows;
    for (const auto& entry : entries)
        rows.push_back(QVariantMap{
            {"subject", pileTitle(entry.subject)},
            {"tooltip", pileText(entry.subject)},
            {"detail", pileText(entry.sender) + QStringLiteral(" · ") + ListDateText::text(entry.added, now)},
            {"alert", false},
            {"opens", true},
            {"actionSymbol", replyLater ? "checkmark.circle" : "xmark.circle"},
            {"actionTip", replyLater ? "Done: take it off the pile" : "Remove from Set Aside"},
            {"actionName", QStringLiteral("Remove %1 from %2").arg(pileText(entry.subject), title)}});
    return rows;
}

// A follow-up with notified set has a detail that starts with “No reply yet” and an alert, where a
// pending one starts with “Reminder”. opens is false because these rows offer just the stop
// action.
QVariantList waitingRows(const std::vector<FollowUp>& items, Date now) {
    QVariantList rows;
    for (const auto& item : items) {
        QString detail = item.notified ? QStringLiteral("No reply yet · ") : QStringLiteral("Reminder ");
        detail += pileText(snoozeTimeText(item.due, now)) + QStringLiteral(" · to ");
        if (!item.recipients.empty()) detail += pileText(item.recipients.front());
        rows.push_back(QVariantMap{
            {"subject", pileTitle(item.subject)},
            {"tooltip", pileText(item.subject)},
            {"detail", detail},
            {"alert", item.notified},
            {"opens", false},
            {"actionSymbol", "bell.slash"},
            {"actionTip", "Stop waiting for a reply"},
            {"actionName", QStringLiteral("Stop the reminder for %1").arg(pileText(item.subject))}});
    }
    return rows;
}

}  // namespace

PileStackModel::PileStackModel(QObject* parent) : QObject(parent) {}

// Setting a null store drops the books connection, whose lambda holds this object's pointer and
// must not outlive it.
PileStackModel::~PileStackModel() { setMailStore(nullptr); }

QObject* PileStackModel::store() const { return storeObject_; }

void PileStackModel::setStore(QObject* store) {
    if (store == storeObject_) return;
    storeObject_ = qobject_cast<StoreObject*>(store);
    setMailStore(storeObject_ ? &storeObject_->store() : nullptr);
    Q_EMIT storeChanged();
}

void PileStackModel::setMailStore(MailStore* store) {
    // The token belongs to the old store, so it is given back before store_ moves on.
    if (store_) store_->changed(StoreGroup::books).disconnect(token_);
    store_ = store;
    if (store_) token_ = store_->changed(StoreGroup::books).connect([this] { reload(); });
    // The signal reports later changes; this call loads what the store holds now, or empties the
    // lists when there is none.
    reload();
}

void PileStackModel::reload() {
    for (const PileKind kind : PileKind::allCases())
        piles_[kind] = store_ ? store_->books().piles.entriesOf(kind) : std::vector<PileEntry>{};
    waiting_ = store_ ? store_->books().followUps.sortedItems() : std::vector<FollowUp>{};
    Q_EMIT changed();
}

QVariantList PileStackModel::groups() const {
    QVariantList groups;
    for (const PileKind kind : PileKind::allCases())
        if (!piles_[kind].empty()) groups.push_back(pileGroup(pileLook(kind), piles_[kind].size()));
    if (!waiting_.empty()) groups.push_back(pileGroup(waitingLook(), waiting_.size()));
    return groups;
}

QVariantList PileStackModel::sections() const {
    QVariantList sections;
    // One time is read for the whole list, so the rows of both piles word their dates against the
    // same moment.
    const auto now = QDateTime::currentDateTime();
    for (const PileKind kind : PileKind::allCases())
        if (!piles_[kind].empty()) sections.push_back(pileSection(pileLook(kind), entryRows(piles_[kind], kind, now)));
    // reload() leaves waiting_ empty when there is no store, so a non-empty list means there is
    // one to ask for the time.
    if (!waiting_.empty())
        sections.push_back(pileSection(waitingLook(), waitingRows(waiting_, store_->environment().clock->now())));
    return sections;
}

QString PileStackModel::accessibleName() const {
    return QStringLiteral("Piles: %1 to reply later, %2 set aside, %3 waiting for a reply")
        .arg(piles_[PileKind::replyLater].size())
        .arg(piles_[PileKind::setAside].size())
        .arg(waiting_.size());
}

// Gives null for an unknown key or a row outside the pile: with three entries, rows 0 to 2 are
// accepted, -1 and 3 are not. The pointer goes into piles_, so it is good until the next reload().
const PileEntry* PileStackModel::entry(const QString& section, int row) const {
    const auto kind = PileKind::fromRawValue(section.toStdString());
    if (!kind || row < 0 || row >= static_cast<int>(piles_[*kind].size())) return nullptr;
    return &piles_[*kind][static_cast<std::size_t>(row)];
}

void PileStackModel::open(const QString& section, int row) {
    if (const auto* found = entry(section, row); found && store_) store_->openPileEntry(*found);
}

void PileStackModel::remove(const QString& section, int row) {
    if (!store_) return;
    // Copies: the store publishes the changed book, and so rebuilds these rows, before it returns.
    if (section == waitingLook().key) {
        if (row >= 0 && row < static_cast<int>(waiting_.size()))
            store_->stopFollowUp(FollowUp(waiting_[static_cast<std::size_t>(row)]));
        return;
    }
    if (const auto* found = entry(section, row)) store_->toggleReplyLater(PileEntry(*found));
}

}  // namespace corvane
