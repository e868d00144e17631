/*
 * Gathers what the mail store knows of one address into ready-made texts and lists for QML.
 * Setting the store or the address only announces the new input; the card's contents change in
 * refresh(), which reads the store, rewrites the fields and then signals once. The actions work on
 * the address from the last refresh, not on one set since, and the two that change the store
 * refresh again afterwards.
 */
#include "Kit/qt/PeopleCardModel.h"

#include <QtQml/qqml.h>
#include <unicode/calendar.h>
#include <unicode/locid.h>

#include <memory>

#include "Kit/core/DescribeWhen.h"
#include "Kit/qt/MessageListModel.h"
#include "Kit/qt/StoreObject.h"
#include "MailStore/core/MailStore.h"
#include "MIME/MailAddress.h"
#include "MIME/NormalizedAddress.h"
#include "MessageList/PersonSummary.h"
#include "Support/ShortTime.h"
#include "Triage/ScreenerDecision.h"

namespace corvane {

namespace {

// The moment in the locale's best pattern for an ICU skeleton, in the user's time zone.
QString cardDate(Date date, const char* skeleton) {
    UErrorCode status = U_ZERO_ERROR;
    // Created without arguments, the calendar uses ICU's default time zone; a failure gives an
    // empty text instead of a date.
    const std::unique_ptr<icu::Calendar> calendar(icu::Calendar::createInstance(status));
    if (U_FAILURE(status) || !calendar) return {};
    return QString::fromStdString(formattedMoment(date, skeleton, *calendar, timeLocale()));
}

QString cardText(const std::string& text) { return QString::fromStdString(text); }

QVariantMap statisticsCell(const QString& value, const QString& caption) {
    // The accessible name joins both parts, so 12 with "from them" is read as "12 from them".
    return {{"value", value}, {"caption", caption}, {"accessibleName", value + QLatin1Char(' ') + caption}};
}

}  // namespace

PeopleCardModel::PeopleCardModel(QObject* parent) : QObject(parent) {}

void PeopleCardModel::registerType() {
    qmlRegisterType<PeopleCardModel>("Corvane.Kit", 1, 0, "PeopleCardModel");
}

QObject* PeopleCardModel::store() const { return store_; }

void PeopleCardModel::setStore(QObject* store) {
    // An object of another type casts to null and so clears the store, just as passing null does.
    auto* object = qobject_cast<StoreObject*>(store);
    if (object == store_) return;
    store_ = object;
    Q_EMIT inputChanged();
}

void PeopleCardModel::setAddress(const QString& address) {
    if (address == address_) return;
    address_ = address;
    Q_EMIT inputChanged();
}

QString PeopleCardModel::noMailText() const {
    // Follows the statistics of the last refresh, so the line and the cells never show together.
    return statistics_.isEmpty() ? QStringLiteral("No mail with this person on this computer yet.") : QString();
}

QString PeopleCardModel::vipTitle() const {
    return isVIP_ ? QStringLiteral("Remove from VIPs") : QStringLiteral("Add to VIPs");
}

QString PeopleCardModel::screenerTitle() const {
    return isBlocked_ ? QStringLiteral("Unblock") : QStringLiteral("Block");
}

QString PeopleCardModel::screenerHelp() const {
    return isBlocked_ ? QStringLiteral("Let their mail into your Inbox again")
                      : QStringLiteral("Hide their mail in Blocked on this computer (nothing is deleted)");
}

QString PeopleCardModel::accessibleSummary() const {
    QStringList parts{title_};
    // Without a known name the title is the address itself, which would otherwise be read twice.
    if (email_ != title_) parts << email_;
    if (isVIP_) parts << QStringLiteral("VIP");
    if (statistics_.isEmpty()) parts << noMailText();
    for (const auto& cell : statistics_) parts << cell.toMap().value("accessibleName").toString();
    return parts.join(QStringLiteral(", "));
}

void PeopleCardModel::refresh() {
    const std::string address = address_.trimmed().toStdString();
    // These defaults stand when there is no store or the address is blank: the refresh then
    // empties the card, and the empty email turns the actions off.
    PersonSummary summary;
    std::pair<std::vector<PileEntry>, std::vector<FollowUp>> open;
    bool vip = false;
    bool blocked = false;
    if (store_ && !address.empty()) {
        const MailStore& store = store_->store();
        summary = store.personSummary(address);
        open = store.triageItems(address);
        vip = store.vips().contains(address);
        // An address that can't be normalized has no key to look up and counts as not blocked.
        if (const auto key = normalizedAddress(address))
            blocked = store.books().screenerBook.decision(*key) == ScreenerDecision(ScreenerDecision::blocked);
    }
    const MailAddress person(summary.name, address);
    email_ = cardText(address);
    title_ = cardText(person.shownName());
    recipient_ = cardText(person.recipientText());
    statistics_.clear();
    // Mail in one direction is enough for both counts: 0 received and 2 sent gives "0 from them"
    // and "2 from you". With neither, the list stays empty and noMailText() takes over.
    if (summary.received + summary.sent >= 1) {
        statistics_.append(statisticsCell(QString::number(summary.received), QStringLiteral("from them")));
        statistics_.append(statisticsCell(QString::number(summary.sent), QStringLiteral("from you")));
        if (summary.firstDate)
            statistics_.append(statisticsCell(cardDate(*summary.firstDate, "MMMy"), QStringLiteral("first mail")));
    }
    recentSubjects_.clear();
    for (const auto& subject : summary.recentSubjects)
        recentSubjects_ << MessageListModel::subjectText(subject);
    // Reply Later entries go in before follow-ups, and QML gets them as one list in that order.
    openItems_.clear();
    for (const auto& entry : open.first) {
        const QString subject = MessageListModel::subjectText(entry.subject);
        openItems_.append(QVariantMap{{"text", subject},
                                      {"symbol", QStringLiteral("arrowshape.turn.up.left.circle")},
                                      {"ember", true},
                                      {"help", QStringLiteral("Reply Later: ") + subject}});
    }
    // The row shows weekday, day and month to stay short; the help text adds the year and the
    // time.
    for (const auto& item : open.second)
        openItems_.append(QVariantMap{
            {"text", MessageListModel::subjectText(item.subject) + QStringLiteral(" \u00B7 ") + cardDate(item.due, "EEEdMMM")},
            {"symbol", QStringLiteral("bell")},
            {"ember", false},
            {"help", QStringLiteral("Follow-up due ") + cardDate(item.due, "yMMMdjmm")}});
    isVIP_ = vip;
    isBlocked_ = blocked;
    // Sent only after all the fields are set, since every binding reads them again on this signal
    // and would otherwise mix two people.
    Q_EMIT changed();
}

void PeopleCardModel::toggleBlocked() {
    if (!store_ || email_.isEmpty()) return;
    const std::string name = title_.toStdString();
    const std::string email = email_.toStdString();
    // A title equal to the email means no name is known, so the decision is recorded without one
    // rather than with the address as a name.
    const MailAddress person(name != email ? std::optional<std::string_view>(name) : std::nullopt, email);
    // No decision at all lifts the block; it doesn't record an approval.
    store_->store().decideScreener(isBlocked_ ? std::nullopt : std::optional(ScreenerDecision(ScreenerDecision::blocked)),
                                   person);
    // Reads the outcome back from the store instead of flipping the flag here, so the card shows
    // what the store holds.
    refresh();
}

void PeopleCardModel::toggleVIP() {
    if (!store_ || email_.isEmpty()) return;
    // Asks for the opposite of what the card last showed, which may differ from the store if it
    // changed since the last refresh.
    store_->store().setVIP(email_.toStdString(), !isVIP_);
    refresh();
}

void PeopleCardModel::newMessage() {
    // The recipient text is filled by refresh(), so before the first one this does nothing.
    if (!email_.isEmpty()) Q_EMIT composeRequested(QVariantMap{{"to", recipient_}});
}

}  // namespace corvane
