/*
 * Turns the store's outbox items into maps of plain values for the view, and the view's button
 * presses into store calls. refresh() rebuilds every row; the buttons pass back a row's id, which
 * item() looks up in the store at that moment. Two things outlive a call: the message a discard
 * question is about, from askDiscard() until it is answered or closed, and the dates behind the
 * Reschedule menu, from rescheduleTitles() until it is called again.
 */
#include "MainWindow/qt/OutboxModel.h"

#include <unicode/calendar.h>

#include <QtQml/qqml.h>
#include <QVariantList>

#include "Accounts/HelperIdentity.h"
#include "Kit/qt/AlertChoices.h"
#include "MailStore/core/MailStore.h"
#include "Platform/DefaultsDomain.h"
#include "MainWindow/core/OutboxPage.h"
#include "Support/Clock.h"
#include "Support/ShortTime.h"
#include "Triage/SendLaterScheduler.h"

namespace corvane {

namespace {

QString outboxText(const std::string& text) { return QString::fromStdString(text); }

}  // namespace

// The names listed here must match the keys of the maps that refresh() builds.
OutboxModel::OutboxModel(QObject* parent)
    : VariantRowModel({"itemId", "avatarName", "ringIndex", "subject", "subjectTooltip", "recipients",
                       "chips", "note", "noteIsFailure", "sending"},
                      "itemId", {StoreGroup::books, StoreGroup::accounts}, parent) {}

void OutboxModel::registerType() { qmlRegisterType<OutboxModel>("Corvane.MainWindow", 1, 0, "OutboxModel"); }

OutboxModel::~OutboxModel() = default;

SendLaterScheduler OutboxModel::scheduler() const {
    // The person's calendar (zone, and the locale of their time format) on the store's clock.
    UErrorCode status = U_ZERO_ERROR;
    // ICU gives ownership of the new calendar to the caller, hence the unique_ptr.
    std::unique_ptr<icu::Calendar> calendar(icu::Calendar::createInstance(timeLocale(), status));
    if (U_FAILURE(status) || !calendar)
        calendar.reset(icu::Calendar::createInstance(icu::Locale::getRoot(), status));
    // The function holds its own copy of the clock handle and reads it at each call, so "now" is
    // the time of asking, not the time the scheduler was built.
    return SendLaterScheduler(*calendar, [clock = mailStore()->environment().clock] { return clock->now(); });
}

void OutboxModel::refresh() {
    std::vector<QVariantMap> rows;
    // Without a store the old rows are cleared, and the signal still goes out so that the subtitle
    // and titles are read again.
    if (!mailStore()) {
        setRows({});
        Q_EMIT changed();
        return;
    }
    for (const auto& row : OutboxPage::rows(*mailStore(), scheduler())) {
        QVariantList chips;
        for (const auto& chip : row.chips)
            chips.append(QVariantMap{{"text", outboxText(chip.text)},
                                     {"symbol", outboxText(chip.symbol)},
                                     {"tint", outboxText(chip.tint)},
                                     {"tooltip", outboxText(chip.tooltip)}});
        // The id travels as text; item() parses it back when a button returns it. A missing ring
        // index becomes -1, since the map's value has to be a plain number.
        rows.push_back({{"itemId", outboxText(row.id.string())},
                        {"avatarName", outboxText(row.avatarName)},
                        {"ringIndex", row.ringIndex.value_or(-1)},
                        {"subject", outboxText(row.subject)},
                        {"subjectTooltip", outboxText(row.subjectTooltip)},
                        {"recipients", outboxText(row.recipients)},
                        {"chips", chips},
                        {"note", outboxText(row.note)},
                        {"noteIsFailure", row.noteIsFailure},
                        {"sending", row.sending}});
    }
    setRows(std::move(rows));
    // Sent after the rows are in place, so whoever reacts to it finds the new ones.
    Q_EMIT changed();
}

QString OutboxModel::subtitle() const {
    return mailStore() ? outboxText(OutboxPage::subtitle(mailStore()->books().outbox.items.size()))
                       : QString();
}

QString OutboxModel::headerNote() const {
    const auto* store = mailStore();
    const auto& defaults = store ? store->environment().defaults : nullptr;
    // No store, no defaults or a key never set all count as the helper being off.
    const bool helper = defaults && defaults->boolean(HelperIdentity::enabledKey).value_or(false);
    return outboxText(OutboxPage::headerNote(helper));
}

QString OutboxModel::discardTitle() const {
    return confirmDiscard_ ? outboxText(OutboxPage::discardTitle(*confirmDiscard_)) : QString();
}

QVariantMap OutboxModel::discardChoices() {
    return AlertChoices::destructive({QStringLiteral("Discard Message"), QStringLiteral("Edit Instead")}, 1).toVariant();
}

// Returns a copy, so the result stays valid if the outbox changes afterwards. An id that doesn't
// parse, or whose message has left the outbox, gives nothing, and the button that asked then does
// nothing.
std::optional<OutboxItem> OutboxModel::item(const QString& id) const {
    const auto uuid = Uuid::parse(id.toStdString());
    if (!uuid || !mailStore()) return std::nullopt;
    for (const auto& candidate : mailStore()->books().outbox.items)
        if (candidate.id == *uuid) return candidate;
    return std::nullopt;
}

void OutboxModel::sendNow(const QString& id) {
    if (const auto found = item(id)) mailStore()->sendNow(found->id);
}

void OutboxModel::edit(const QString& id) {
    // The second argument asks for the message to be reopened, as editInstead() does from the
    // discard question.
    if (const auto found = item(id)) mailStore()->cancelSend(found->id, true);
}

QStringList OutboxModel::rescheduleTitles() {
    QStringList titles;
    // Titles and dates are filled side by side: entry 1 of the menu is choiceDates_[1]. Keeping
    // the dates means that a pick gets the date worked out with its title, even if the clock has
    // moved on while the menu was open.
    choiceDates_.clear();
    for (const auto& choice : OutboxPage::rescheduleChoices(scheduler())) {
        titles.append(outboxText(choice.title));
        choiceDates_.push_back(choice.date);
    }
    return titles;
}

void OutboxModel::reschedule(const QString& id, int choice) {
    // Before rescheduleTitles() has run the list is empty, so every position is refused.
    if (choice < 0 || static_cast<std::size_t>(choice) >= choiceDates_.size()) return;
    if (const auto found = item(id))
        mailStore()->reschedule(found->id, choiceDates_[static_cast<std::size_t>(choice)]);
}

void OutboxModel::askDiscard(const QString& id) {
    // An id no longer in the outbox leaves nothing held, so no question shows, and one already
    // open closes.
    confirmDiscard_ = item(id);
    Q_EMIT discardChanged();
}

void OutboxModel::cancel(bool reopen) {
    // The copy taken when the question opened: the answer acts on that message even if the rows
    // moved meanwhile.
    const auto held = std::exchange(confirmDiscard_, std::nullopt);
    // The held message is taken out before the signal, so the view reads the question as closed
    // and a second answer finds nothing to act on. The store is called last, when this state is
    // already settled.
    Q_EMIT discardChanged();
    if (held && mailStore()) mailStore()->cancelSend(held->id, reopen);
}

void OutboxModel::discardMessage() { cancel(false); }

void OutboxModel::editInstead() { cancel(true); }

void OutboxModel::closeDiscard() {
    // A dialog that reports its closing after a button was pressed lands here with nothing held
    // and causes no second signal.
    if (!confirmDiscard_) return;
    confirmDiscard_.reset();
    Q_EMIT discardChanged();
}

QString OutboxModel::windowTitle() const {
    return QString::fromStdString(OutboxPage::windowTitle("Outbox", subtitle().toStdString()));
}

}  // namespace corvane
