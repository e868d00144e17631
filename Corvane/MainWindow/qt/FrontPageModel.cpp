/*
 * Builds the front page from the store and turns it into the strings and rows that QML shows. A
 * StoreWatch calls follow() on changes, which may start a load of the frequent people and then
 * rebuilds; a finished load rebuilds again through the people model's changed signal. rebuild()
 * replaces page_ as a whole, and the getters format what it holds. Row indexes that QML passes
 * back refer to the lists in the current page_.
 */
#include "MainWindow/qt/FrontPageModel.h"

#include <unicode/calendar.h>
#include <unicode/locid.h>

#include <QQmlEngine>

#include "Kit/qt/StoreObject.h"
#include "MailStore/core/MailStore.h"
#include "MainWindow/qt/FrequentPeopleModel.h"
#include "MainWindow/qt/StoreWatch.h"
#include "Support/ShortTime.h"
#include "Triage/FollowUpReminder.h"

namespace corvane {

namespace {

QString pageText(const std::string& text) { return QString::fromStdString(text); }

// The locale of the person's dates; the C locale reaches ICU as en_US_POSIX, whose order and
// names are those of the root.
icu::Locale pageLocale() {
    icu::Locale locale = timeLocale();
    if (std::string_view(locale.getName()) == "en_US_POSIX") locale = icu::Locale("en_US");
    return locale;
}

QVariantMap row(const std::string& title, const std::string& detail) {
    const QString shown = title.empty() ? QStringLiteral("(no subject)") : pageText(title);
    return {{QStringLiteral("title"), shown}, {QStringLiteral("detail"), pageText(detail)}};
}

// `count` is the full total and `shown` the number of rows on the page: 5 entries with 3 shown
// give "2 more in Reply Later". The subtraction is signed, so a total below the shown number gives
// an empty text instead of wrapping to a huge one.
QString more(std::int64_t count, std::size_t shown, const char* tail) {
    const auto rest = count - static_cast<std::int64_t>(shown);
    return rest > 0 ? QString::number(rest) + QLatin1String(tail) : QString();
}

}  // namespace

FrontPageModel::FrontPageModel(QObject* parent)
    : QObject(parent), people_(std::make_unique<FrequentPeopleModel>()) {
    // The page holds its own result built from the people, so it has to be rebuilt before QML is
    // told to read it again.
    connect(people_.get(), &FrequentPeopleModel::changed, this, [this] {
        rebuild();
        Q_EMIT changed();
    });
}

// Defined here because the unique_ptr members need the full types of StoreWatch and
// FrequentPeopleModel, which the header only declares.
FrontPageModel::~FrontPageModel() = default;

void FrontPageModel::registerType() { qmlRegisterType<FrontPageModel>("Corvane.MainWindow", 1, 0, "FrontPageModel"); }

QObject* FrontPageModel::store() const { return storeObject_; }

void FrontPageModel::setStore(QObject* store) {
    if (store == storeObject_) return;
    storeObject_ = qobject_cast<StoreObject*>(store);
    setMailStore(storeObject_ ? &storeObject_->store() : nullptr);
    Q_EMIT storeChanged();
}

void FrontPageModel::setMailStore(MailStore* store) {
    // The old watch ends before store_ changes: its callback runs follow(), which uses store_
    // without a null check. A watch therefore exists only while store_ is set.
    watch_.reset();
    store_ = store;
    if (store_) {
        accountIDs_ = FrequentPeopleModel::keyOf(*store_);
        syncing_ = store_->isSyncing();
        watch_ = std::make_unique<StoreWatch>(
            *store_,
            std::initializer_list<StoreGroup>{StoreGroup::accounts, StoreGroup::mailboxes, StoreGroup::books,
                                              StoreGroup::snoozes, StoreGroup::activity},
            [this] { follow(); });
    }
    // No people are loaded here; that is left to appeared() and follow().
    rebuild();
    Q_EMIT changed();
}

void FrontPageModel::follow() {
    // New account ids (or order) bring a load; the end of a sync a forced one.
    std::vector<std::string> ids;
    for (const auto& account : store_->accounts()) ids.push_back(account.id.string());
    if (ids != accountIDs_) {
        accountIDs_ = std::move(ids);
        if (hasAccounts()) people_->load(*store_, false);
    }
    const bool syncing = store_->isSyncing();
    // The exchange stands first in the condition so that syncing_ is updated on every call. Going
    // from true to false starts a load; false to true, or no change, doesn't. The load is forced
    // because a sync can bring new sent messages while the accounts and folder paths, and so the
    // key, stay the same.
    if (syncing != std::exchange(syncing_, syncing) && !syncing && hasAccounts()) people_->load(*store_, true);
    rebuild();
    Q_EMIT changed();
}

void FrontPageModel::rebuild() {
    if (!store_ || store_->accounts().empty()) {
        page_ = {};
        return;
    }
    const auto& first = store_->accounts().front();
    // The greeting's name comes from the first account alone, with its email standing in for an
    // empty name.
    const std::optional<std::string> name = first.name.empty() ? first.email : first.name;
    // Read once, so that the pending snoozes and the rest of the page are worked out for the same
    // moment.
    const Date now = store_->environment().clock->now();
    std::vector<SnoozeEntry> snoozes;
    // Snoozes are kept per account; the page takes one list of them all.
    for (const auto& [account, book] : store_->snoozes()) {
        auto pending = book.pending(now);
        snoozes.insert(snoozes.end(), pending.begin(), pending.end());
    }
    UErrorCode status = U_ZERO_ERROR;
    const auto locale = pageLocale();
    const std::unique_ptr<icu::Calendar> calendar(icu::Calendar::createInstance(locale, status));
    // Without a calendar the previous page stays as it was.
    if (U_FAILURE(status) || !calendar) return;
    const auto& books = store_->books();
    page_ = FrontPage::build(name, books.piles, books.followUps, snoozes, books.outbox.items, people_->people(), now,
                             *calendar, locale);
}

bool FrontPageModel::hasAccounts() const { return store_ && !store_->accounts().empty(); }
QString FrontPageModel::greeting() const { return pageText(page_.greeting); }
QString FrontPageModel::dateLine() const { return pageText(page_.dateLine); }

QVariantList FrontPageModel::replyLater() const {
    QVariantList rows;
    for (const auto& entry : page_.replyLater) rows << row(entry.subject, entry.sender);
    return rows;
}

QString FrontPageModel::replyLaterMore() const {
    return more(page_.replyLaterCount, page_.replyLater.size(), " more in Reply Later");
}

QVariantList FrontPageModel::followUps() const {
    QVariantList rows;
    // Here the subject is the title and the detail is made from the date the message was sent; a
    // missing subject is filled in by row().
    for (const auto& followUp : page_.dueFollowUps)
        rows << row(followUp.subject, "No reply since " + FollowUpReminder::abbreviatedDate(followUp.sent));
    return rows;
}

QString FrontPageModel::followUpsMore() const {
    return more(page_.dueFollowUpCount, page_.dueFollowUps.size(), " more follow-ups due");
}

QString FrontPageModel::snoozeChip() const {
    // Zero gives an empty text, and one has its own wording for the singular.
    if (page_.snoozedToday < 1) return {};
    if (page_.snoozedToday == 1) return QStringLiteral("1 snooze returns today");
    return QString::number(page_.snoozedToday) + QStringLiteral(" snoozes return today");
}

QString FrontPageModel::scheduledChip() const {
    return page_.scheduled < 1 ? QString() : QString::number(page_.scheduled) + QStringLiteral(" scheduled to send");
}

// The rows keep the order of page_.writeTo, as writeToFields() finds the person by row index. A
// missing or empty name is replaced by the email; the caption is the first name where one is
// found, else also the email.
QVariantList FrontPageModel::writeTo() const {
    QVariantList people;
    for (const auto& address : page_.writeTo) {
        const bool named = address.name && !address.name->empty();
        const std::string shownName = named ? *address.name : address.email;
        const auto first = FrontPage::firstName(address.name);
        people << QVariantMap{{QStringLiteral("name"), pageText(shownName)},
                              {QStringLiteral("caption"), pageText(first ? *first : address.email)},
                              {QStringLiteral("tooltip"), pageText("Write to " + address.displayString())},
                              {QStringLiteral("accessibleName"), pageText("Write to " + shownName)}};
    }
    return people;
}

void FrontPageModel::appeared() {
    // Not forced, so showing the page repeatedly costs only a comparison of keys while the
    // accounts and Sent folders stay the same.
    if (hasAccounts()) people_->load(*store_, false);
}

void FrontPageModel::openReplyLater(int index) {
    // With 3 entries only 0 to 2 open something. An index from outside that range, such as one
    // kept from a longer page before a rebuild, is ignored.
    if (!store_ || index < 0 || static_cast<std::size_t>(index) >= page_.replyLater.size()) return;
    store_->openPileEntry(page_.replyLater[static_cast<std::size_t>(index)]);
}

void FrontPageModel::showOutbox() {
    if (store_) store_->setSelectedMailbox(MailboxRef::outbox());
}

QVariantMap FrontPageModel::writeToFields(int index) const {
    // An index outside the list gives an empty map, so the caller gets no "to" field.
    if (index < 0 || static_cast<std::size_t>(index) >= page_.writeTo.size()) return {};
    return {{QStringLiteral("to"), pageText(page_.writeTo[static_cast<std::size_t>(index)].recipientText())}};
}

void FrontPageModel::addAccount() {
    if (!store_) return;
    // Both fields change in one call, so set-up isn't requested while an account from an earlier
    // edit is still set.
    store_->changeRequests([](StoreRequests& requests) {
        requests.editingAccount.reset();
        requests.showAccountSetup = true;
    });
}

}  // namespace corvane
