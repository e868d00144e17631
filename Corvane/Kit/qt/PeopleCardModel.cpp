#include "Kit/qt/PeopleCardModel.h"

#include <QtQml/qqml.h>
#include <QClipboard>
#include <QGuiApplication>
#include <unicode/calendar.h>
#include <unicode/locid.h>

#include <memory>

#include "Kit/core/DescribeWhen.h"
#include "Kit/qt/MessageListModel.h"
#include "Kit/qt/StoreObject.h"
#include "MailStore/core/MailStore.h"
#include "MIME/NormalizedAddress.h"
#include "MessageList/PersonSummary.h"
#include "Triage/ScreenerDecision.h"

namespace corvane {

namespace {

// The day in the locale's medium form ("Dec 17, 2026" in English).
QString cardDate(Date date) {
    UErrorCode status = U_ZERO_ERROR;
    const std::unique_ptr<icu::Calendar> calendar(icu::Calendar::createInstance(status));
    if (U_FAILURE(status) || !calendar) return {};
    return QString::fromStdString(formattedMoment(date, "yMMMd", *calendar, icu::Locale::getDefault()));
}

QString cardText(const std::string& text) { return QString::fromStdString(text); }

}  // namespace

PeopleCardModel::PeopleCardModel(QObject* parent) : QObject(parent) {}

void PeopleCardModel::registerType() {
    qmlRegisterType<PeopleCardModel>("Corvane.Kit", 1, 0, "PeopleCardModel");
}

QObject* PeopleCardModel::store() const { return store_; }

void PeopleCardModel::setStore(QObject* store) {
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
    if (email_ != title_) parts << email_;
    if (isVIP_) parts << QStringLiteral("VIP");
    parts << countsText_;
    if (!datesText_.isEmpty()) parts << datesText_;
    return parts.join(QStringLiteral(", "));
}

void PeopleCardModel::refresh() {
    const std::string address = address_.trimmed().toStdString();
    PersonSummary summary;
    std::pair<std::vector<PileEntry>, std::vector<FollowUp>> triage;
    bool vip = false;
    bool blocked = false;
    if (store_ && !address.empty()) {
        const MailStore& store = store_->store();
        summary = store.personSummary(address);
        triage = store.triageItems(address);
        vip = store.vips().contains(address);
        if (const auto key = normalizedAddress(address))
            blocked = store.books().screenerBook.decision(*key) == ScreenerDecision(ScreenerDecision::blocked);
    }
    email_ = cardText(address);
    title_ = summary.name && !summary.name->empty() ? cardText(*summary.name) : email_;
    if (summary.received == 0 && summary.sent == 0)
        countsText_ = QStringLiteral("No mail with this person on this computer yet.");
    else
        countsText_ = QStringLiteral("%1 received \u00B7 %2 sent").arg(summary.received).arg(summary.sent);
    // One day's mail needs no range.
    const QString first = summary.firstDate ? cardDate(*summary.firstDate) : QString();
    const QString last = summary.lastDate ? cardDate(*summary.lastDate) : QString();
    QStringList dates;
    if (!first.isEmpty() && first != last) dates << QStringLiteral("First message %1").arg(first);
    if (!last.isEmpty()) dates << QStringLiteral("Latest %1").arg(last);
    datesText_ = dates.join(QStringLiteral(" \u00B7 "));
    recentSubjects_.clear();
    for (const auto& subject : summary.recentSubjects)
        recentSubjects_ << (subject.empty() ? QStringLiteral("(no subject)") : cardText(subject));
    replyLater_.clear();
    for (const auto& entry : triage.first)
        replyLater_.append(QVariantMap{{"subject", MessageListModel::subjectText(entry.subject)},
                                       {"detail", QStringLiteral("Added %1").arg(cardDate(entry.added))}});
    followUps_.clear();
    for (const auto& item : triage.second)
        followUps_.append(QVariantMap{{"subject", MessageListModel::subjectText(item.subject)},
                                      {"detail", QStringLiteral("Due %1").arg(cardDate(item.due))}});
    isVIP_ = vip;
    isBlocked_ = blocked;
    Q_EMIT changed();
}

void PeopleCardModel::toggleBlocked() {
    if (!store_ || email_.isEmpty()) return;
    const std::string name = title_.toStdString();
    const std::string email = email_.toStdString();
    const MailAddress person(name != email ? std::optional<std::string_view>(name) : std::nullopt, email);
    store_->store().decideScreener(isBlocked_ ? std::nullopt : std::optional(ScreenerDecision(ScreenerDecision::blocked)),
                                   person);
    refresh();
}

void PeopleCardModel::toggleVIP() {
    if (!store_ || email_.isEmpty()) return;
    store_->store().setVIP(email_.toStdString(), !isVIP_);
    refresh();
}

void PeopleCardModel::copyAddress() {
    if (auto* clipboard = QGuiApplication::clipboard(); clipboard && !email_.isEmpty())
        clipboard->setText(email_);
}

void PeopleCardModel::newMessage() {
    if (!email_.isEmpty()) Q_EMIT composeRequested(QVariantMap{{"to", email_}});
}

}  // namespace corvane
