#include "List/qt/PileStackModel.h"

#include <QDateTime>
#include <QVariantMap>

#include "Kit/qt/StoreObject.h"
#include "List/qt/ListDateText.h"
#include "MailStore/core/MailStore.h"
#include "MailStore/core/SnoozeTimeText.h"

namespace corvane {

namespace {

struct PileLook {
    const char* key;
    const char* title;
    const char* symbol;
    const char* tint;  // a colour of the theme
    const char* header;
};

constexpr PileLook replyLaterLook{"replyLater", "Reply Later", "arrowshape.turn.up.left.circle", "replyLater",
                                  "Reply Later"};
constexpr PileLook setAsideLook{"setAside", "Set Aside", "tray.and.arrow.down", "setAside", "Set Aside"};
constexpr PileLook waitingLook{"waiting", "Waiting", "hourglass", "accent", "Waiting for a reply"};

QString pileText(const std::string& text) { return QString::fromStdString(text); }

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

QVariantList entryRows(const std::vector<PileEntry>& entries, const PileLook& look, const QDateTime& now) {
    const bool replyLater = look.key == replyLaterLook.key;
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
            {"actionName", QStringLiteral("Remove %1 from %2").arg(pileText(entry.subject), look.title)}});
    return rows;
}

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

PileStackModel::~PileStackModel() { setMailStore(nullptr); }

QObject* PileStackModel::store() const { return storeObject_; }

void PileStackModel::setStore(QObject* store) {
    if (store == storeObject_) return;
    storeObject_ = qobject_cast<StoreObject*>(store);
    setMailStore(storeObject_ ? &storeObject_->store() : nullptr);
    Q_EMIT storeChanged();
}

void PileStackModel::setMailStore(MailStore* store) {
    if (store_) store_->changed(StoreGroup::books).disconnect(token_);
    store_ = store;
    if (store_) token_ = store_->changed(StoreGroup::books).connect([this] { reload(); });
    reload();
}

void PileStackModel::reload() {
    if (store_) {
        const auto& books = store_->books();
        replyLater_ = books.piles.entriesOf(PileKind::replyLater);
        setAside_ = books.piles.entriesOf(PileKind::setAside);
        waiting_ = books.followUps.sortedItems();
    } else {
        replyLater_.clear();
        setAside_.clear();
        waiting_.clear();
    }
    Q_EMIT changed();
}

QVariantList PileStackModel::groups() const {
    QVariantList groups;
    if (!replyLater_.empty()) groups.push_back(pileGroup(replyLaterLook, replyLater_.size()));
    if (!setAside_.empty()) groups.push_back(pileGroup(setAsideLook, setAside_.size()));
    if (!waiting_.empty()) groups.push_back(pileGroup(waitingLook, waiting_.size()));
    return groups;
}

QVariantList PileStackModel::sections() const {
    QVariantList sections;
    const auto now = QDateTime::currentDateTime();
    if (!replyLater_.empty())
        sections.push_back(pileSection(replyLaterLook, entryRows(replyLater_, replyLaterLook, now)));
    if (!setAside_.empty())
        sections.push_back(pileSection(setAsideLook, entryRows(setAside_, setAsideLook, now)));
    if (!waiting_.empty())
        sections.push_back(
            pileSection(waitingLook, waitingRows(waiting_, store_->environment().clock->now())));
    return sections;
}

QString PileStackModel::accessibleName() const {
    return QStringLiteral("Piles: %1 to reply later, %2 set aside, %3 waiting for a reply")
        .arg(replyLater_.size())
        .arg(setAside_.size())
        .arg(waiting_.size());
}

const PileEntry* PileStackModel::entry(const QString& section, int row) const {
    const auto* entries = section == QLatin1String(replyLaterLook.key) ? &replyLater_
                          : section == QLatin1String(setAsideLook.key) ? &setAside_
                                                                       : nullptr;
    if (!entries || row < 0 || row >= static_cast<int>(entries->size())) return nullptr;
    return &(*entries)[static_cast<std::size_t>(row)];
}

void PileStackModel::open(const QString& section, int row) {
    if (const auto* found = entry(section, row); found && store_) store_->openPileEntry(*found);
}

void PileStackModel::remove(const QString& section, int row) {
    if (!store_) return;
    // Copies: the store publishes the changed book, and so rebuilds these rows, before it returns.
    if (section == QLatin1String(waitingLook.key)) {
        if (row >= 0 && row < static_cast<int>(waiting_.size()))
            store_->stopFollowUp(FollowUp(waiting_[static_cast<std::size_t>(row)]));
        return;
    }
    if (const auto* found = entry(section, row)) store_->toggleReplyLater(PileEntry(*found));
}

}  // namespace corvane
