/*
 * Backs the invitation card of the message open in the reader: its texts, the answers, and adding
 * the event to the calendar or removing it. refresh() takes the invitation and its message from
 * the reader at each change, and the getters work their values out from these on each call, so one
 * changed signal updates the whole card. respond() sends an answer through the mail store and,
 * unless it was a decline, adds the event. The calendar is reached through the shared bridge
 * object, and callbacks that arrive later check that the card still exists before they touch it.
 */
#include "Reading/qt/InviteCardModel.h"

#include <QDateTime>
#include <QLocale>
#include <QTimeZone>
#include <QUrl>
#include <QtQml>

#include "Kit/qt/StartedPrograms.h"
#include "Kit/qt/CalendarBridgeObject.h"
#include "Kit/qt/StoreObject.h"
#include "MIME/ParsedMessage.h"
#include "MailStore/core/BoundedDefaults.h"
#include "MailStore/core/MailStore.h"
#include "MailStore/core/StoreTask.h"
#include "Platform/DefaultsDomain.h"
#include "Reading/core/InviteCard.h"
#include "Reading/core/SenderCheck.h"
#include "Reading/qt/ReaderModel.h"
#include "Support/URLComponents.h"

namespace corvane {

namespace {

constexpr std::string_view inviteResponsesDefaultsKey = "readerInviteResponses";

QString inviteText(const std::string& text) { return QString::fromStdString(text); }

QDateTime localMoment(Date date) {
    return QDateTime::fromMSecsSinceEpoch(std::chrono::duration_cast<std::chrono::milliseconds>(date.time_since_epoch()).count());
}

// The invitation's zone for Qt: ICU writes fixed offsets as "GMT+05:30", Qt reads "UTC+05:30".
QTimeZone inviteZone(const std::string& id) {
    auto qtID = QByteArray::fromStdString(id);
    if (qtID.startsWith("GMT") && qtID.size() > 3) qtID = "UTC" + qtID.mid(3);
    if (qtID == "GMT") qtID = "UTC";
    return QTimeZone(qtID);
}

QString shortTime(const QDateTime& moment) { return QLocale().toString(moment.time(), QLocale::ShortFormat); }

CalendarBridge* inviteBridge() {
    auto* shared = CalendarBridgeObject::shared();
    return shared ? &shared->bridge() : nullptr;
}

}  // namespace

InviteCardModel::InviteCardModel(QObject* parent) : QObject(parent) {
    // What the card says about the calendar is read from the bridge on each call, so a change
    // there only has to be announced.
    if (auto* shared = CalendarBridgeObject::shared())
        bridgeConnection_ = connect(shared, &CalendarBridgeObject::changed, this, &InviteCardModel::changed);
}

InviteCardModel::~InviteCardModel() {
    if (task_) task_->cancel();
}

void InviteCardModel::registerType() { qmlRegisterType<InviteCardModel>("Corvane.Reading", 1, 0, "InviteCardModel"); }

QObject* InviteCardModel::reader() const { return reader_; }

void InviteCardModel::setReader(QObject* reader) {
    auto* model = qobject_cast<ReaderModel*>(reader);
    if (model == reader_) return;
    disconnect(readerConnection_);
    reader_ = model;
    if (model) readerConnection_ = connect(model, &ReaderModel::changed, this, &InviteCardModel::refresh);
    Q_EMIT readerChanged();
    refresh();
}

void InviteCardModel::refresh() {
    auto shown = reader_ ? reader_->shownInvite() : std::nullopt;
    // Compared before the members are overwritten below. A redraw of the same card keeps sent_,
    // and with it an answer just given; another message, event or start time reads the stored
    // answer again. With no card this is false, so sent_ is cleared too.
    const bool same = shown && invite_ && shown->first.uid == invite_->uid && shown->first.start == invite_->start &&
                      open_ && open_->id() == shown->second.id();
    if (shown) {
        invite_ = std::move(shown->first);
        open_ = std::move(shown->second);
    } else {
        invite_.reset();
        open_.reset();
    }
    // Each time a card is shown it starts from the answer last sent.
    if (!same) loadStoredResponse();
    Q_EMIT changed();
}

void InviteCardModel::loadStoredResponse() {
    // Cleared first, so a missing store, missing defaults or an unknown uid all leave the card
    // with no answer selected.
    sent_.reset();
    auto* store = reader_ ? reader_->storeObject() : nullptr;
    if (!invite_ || !store || !store->store().environment().defaults) return;
    const auto answers = BoundedDefaults::entries(*store->store().environment().defaults, inviteResponsesDefaultsKey);
    if (const auto found = answers.find(invite_->uid); found != answers.end()) sent_ = CalendarInvite::responseFrom(found->second);
}

bool InviteCardModel::cancelled() const { return invite_ && invite_->isCancelled(); }

QString InviteCardModel::accessibleLabel() const { return cancelled() ? QStringLiteral("Cancelled invitation") : QStringLiteral("Invitation"); }

// The month and day are those of the user's own zone: a start at 23:30 UTC on 4 May gives 5 May
// where the clock is two hours ahead.
QString InviteCardModel::month() const {
    return invite_ ? QLocale().toString(localMoment(invite_->start).date(), QStringLiteral("MMM")).toUpper() : QString();
}

QString InviteCardModel::day() const { return invite_ ? QString::number(localMoment(invite_->start).date().day()) : QString(); }

QString InviteCardModel::weekday() const {
    return invite_ ? QLocale().toString(localMoment(invite_->start).date(), QStringLiteral("ddd")) : QString();
}

QString InviteCardModel::title() const { return invite_ ? inviteText(InviteCard::title(*invite_)) : QString(); }

QString InviteCardModel::titleHelp() const { return invite_ ? inviteText(invite_->summary) : QString(); }

QString InviteCardModel::timeText() const {
    if (!invite_) return {};
    const auto start = localMoment(invite_->start);
    const auto end = localMoment(invite_->effectiveEnd());
    if (invite_->isAllDay) {
        // The end day isn't counted: from 4 to 5 May is 1 and reads "All day", from 4 to 7 May is
        // 3 and reads "All day · 3 days".
        const auto days = start.date().daysTo(end.date());
        return days < 2 ? QStringLiteral("All day") : QStringLiteral("All day · %1 days").arg(days);
    }
    auto text = QLocale().toString(start.date(), QStringLiteral("ddd d MMM")) + QStringLiteral(" · ") + shortTime(start) +
                QStringLiteral("–") + shortTime(end);
    // Where the invitation's zone keeps another clock at the start, its own time is added.
    if (invite_->timeZone) {
        const auto zone = inviteZone(*invite_->timeZone);
        // Offsets are compared at the start itself, since two zones can agree in one season and
        // differ in another. A start at 13:00 in London with a "Europe/Paris" invitation adds
        // 14:00 and the zone's name in brackets, while a zone with the same offset adds nothing.
        // An id Qt doesn't know gives an invalid zone and is left out.
        if (zone.isValid() && zone.offsetFromUtc(start) != start.offsetFromUtc()) {
            QString name;
            // An id with a slash is taken as a zone name that Qt can put in the user's language;
            // any other, a fixed offset for instance, goes by the name the invitation gives, or by
            // the id itself.
            if (invite_->timeZone->find('/') != std::string::npos) {
                name = zone.displayName(start, QTimeZone::LongName, QLocale());
                if (name.isEmpty()) name = inviteText(*invite_->timeZone);
            } else {
                name = inviteText(invite_->timeZoneName.value_or(*invite_->timeZone));
            }
            text += QStringLiteral("  (") + shortTime(start.toTimeZone(zone)) + QLatin1Char(' ') + name + QLatin1Char(')');
        }
    }
    return text;
}

QString InviteCardModel::recurrence() const { return invite_ && invite_->recurrence ? inviteText(*invite_->recurrence) : QString(); }

QString InviteCardModel::location() const { return invite_ && invite_->location ? inviteText(*invite_->location) : QString(); }

QString InviteCardModel::videoLabel() const {
    const auto link = invite_ ? invite_->locationURL() : std::nullopt;
    if (!link) return {};
    const auto parsed = URLComponents::parse(*link);
    const auto host = parsed ? parsed->host() : std::nullopt;
    // Without a readable host the whole location stands in, which relies on locationURL() giving a
    // link only when location is set.
    return inviteText(host && !host->empty() ? *host : *invite_->location);
}

QString InviteCardModel::guestsText() const { return invite_ ? inviteText(InviteCard::guestsText(*invite_)) : QString(); }

QVariantList InviteCardModel::guestRows() const {
    QVariantList rows;
    if (!invite_ || !invite_->organizer) return rows;
    const auto row = [](const CalendarPerson& person, const std::string& caption) {
        return QVariantMap{{QStringLiteral("name"), inviteText(person.displayName())},
                           {QStringLiteral("email"), inviteText(person.email)},
                           {QStringLiteral("caption"), inviteText(caption)}};
    };
    rows << row(*invite_->organizer, "Organizer");
    const auto guests = InviteCard::guests(*invite_);
    // The organizer's row doesn't count towards guestLimit. moreGuests() is given the full number
    // of guests, not the number left over here.
    for (std::size_t i = 0; i < guests.size() && i < InviteCard::guestLimit; ++i)
        rows << row(guests[i], InviteCard::caption(guests[i].status));
    return rows;
}

QString InviteCardModel::moreGuests() const {
    return invite_ ? inviteText(InviteCard::moreGuests(InviteCard::guests(*invite_).size())) : QString();
}

bool InviteCardModel::canRespond() const {
    auto* store = reader_ ? reader_->storeObject() : nullptr;
    return invite_ && store && InviteCard::canRespond(*invite_, store->store().accountAddresses());
}

QVariantList InviteCardModel::answers() const {
    QVariantList out;
    if (!canRespond()) return out;
    for (const auto response : CalendarInvite::allResponses) {
        // sent_ is optional and, while empty, equals no response, so nothing is selected before an
        // answer is known; sending_ works the same way for the busy mark.
        const bool selected = sent_ == response;
        out << QVariantMap{{QStringLiteral("id"), inviteText(std::string(CalendarInvite::rawValue(response)))},
                           {QStringLiteral("title"), inviteText(InviteCard::answerTitle(response))},
                           {QStringLiteral("selected"), selected},
                           {QStringLiteral("busy"), sending_ == response},
                           {QStringLiteral("help"), inviteText(InviteCard::answerHelp(response, selected))}};
    }
    return out;
}

bool InviteCardModel::inCalendar() const {
    auto* bridge = inviteBridge();
    return invite_ && !cancelled() && bridge && bridge->existingEvent(*invite_).has_value();
}

bool InviteCardModel::canAdd() const { return invite_ && !cancelled() && !inCalendar(); }

bool InviteCardModel::canRemove() const {
    auto* bridge = inviteBridge();
    return invite_ && cancelled() && bridge && bridge->canRemove(*invite_, sender());
}

bool InviteCardModel::showsDay() const {
    auto* bridge = inviteBridge();
    return invite_ && !cancelled() && bridge && bridge->available();
}

QVariantList InviteCardModel::dayRows() const {
    QVariantList out;
    auto* bridge = inviteBridge();
    // showsDay() is false without a bridge, so past this line the pointer can be used untested.
    if (!showsDay()) return out;
    for (const auto& row : InviteCard::day(bridge->events(invite_->start), *invite_, bridge->existingEvent(*invite_))) {
        const auto& event = row.event;
        out << QVariantMap{{QStringLiteral("id"), inviteText(event.id)},
                           {QStringLiteral("time"), event.isAllDay ? QStringLiteral("All day") : shortTime(localMoment(event.start))},
                           {QStringLiteral("title"), event.title.empty() ? QStringLiteral("Busy") : inviteText(event.title)},
                           {QStringLiteral("help"), inviteText(event.title)},
                           {QStringLiteral("color"), inviteText(event.color)},
                           {QStringLiteral("invite"), row.isInvite}};
    }
    return out;
}

// The one row is taken to be the invitation's own. When the day isn't shown there are no rows and
// the answer is false.
bool InviteCardModel::nothingElse() const { return dayRows().size() == 1; }

// Only the first From address counts. canRemove() and removeFromCalendar() both pass the result to
// the bridge, an empty one when there is no message, no From or a failed check.
std::string InviteCardModel::sender() const {
    if (!open_ || open_->summary.from.empty()) return {};
    const MailAddress& from = open_->summary.from.front();
    // Only the organizer may take an event out of the calendar: a From line the receiving server
    // found forged names no one.
    if (reader_)
        if (const auto auth = reader_->authOf(*open_); auth && SenderCheck::state(*auth, from) == SenderCheck::State::failed)
            return {};
    return from.email;
}

void InviteCardModel::showError(const std::string& text) const {
    if (auto* store = reader_ ? reader_->storeObject() : nullptr) store->store().showError(text);
}

// Runs after a reply, so unlike addToCalendar() it shows neither error nor notice. An event
// already in the calendar is left as it is, so answering twice doesn't add it again.
void InviteCardModel::addQuietly(const CalendarInvite& invite) {
    auto* bridge = inviteBridge();
    if (!bridge || !bridge->available() || bridge->existingEvent(invite)) return;
    bridge->add(invite, [](CalendarBridge::Outcome) {});
}

void InviteCardModel::respond(const QString& answer) {
    const auto response = CalendarInvite::responseFrom(answer.toStdString());
    auto* store = reader_ ? reader_->storeObject() : nullptr;
    // sending_ lets one reply through at a time; it is set before the task starts, so a second
    // press meanwhile ends here.
    if (!response || !invite_ || !open_ || sending_ || !store || !canRespond()) return;
    sending_ = response;
    Q_EMIT changed();
    auto messageID = open_->parsed && open_->parsed->messageID ? open_->parsed->messageID : open_->summary.messageID;
    auto& mail = store->store();
    QPointer<InviteCardModel> self(this);
    // The invitation, the message summary and the id are captured by value because the reader may
    // show another message while the reply is on its way.
    task_ = StoreTask::spawn(mail.environment().main, [self, &mail, invite = *invite_, summary = open_->summary, response = *response,
                                                       messageID](std::shared_ptr<StoreTask> task) -> asio::awaitable<void> {
        auto replying = mail.replyToInvite(invite, response, summary, messageID);
        auto sent = co_await std::move(replying);
        if (task->isCancelled() || !self) co_return;
        if (!sent) {
            mail.showError(sent.error());
        } else {
            // The answer is marked only if the same event is still on the card; otherwise it would
            // show up as the answer to another invitation.
            if (self->invite_ && self->invite_->uid == invite.uid) self->sent_ = response;
            // Going, or perhaps: the event goes into the calendar; a decline leaves it alone.
            if (response != CalendarInvite::Response::decline) self->addQuietly(invite);
        }
        self->sending_.reset();
        // The task argument still holds the task, so dropping the member doesn't destroy it while
        // it runs.
        self->task_.reset();
        Q_EMIT self->changed();
    });
}

void InviteCardModel::addToCalendar() {
    auto* bridge = inviteBridge();
    if (!bridge || !canAdd()) return;
    QPointer<InviteCardModel> self(this);
    bridge->add(*invite_, [self](CalendarBridge::Outcome outcome) {
        if (!self) return;
        if (outcome.handOff) {
            // A failed hand-off becomes the outcome's error, so it is shown like one from the
            // bridge and takes the place of a notice.
            if (const auto failed = CalendarBridgeObject::handOff(*outcome.handOff)) outcome.error = failed;
        }
        auto* store = self->reader_ ? self->reader_->storeObject() : nullptr;
        if (outcome.error) {
            self->showError(*outcome.error);
        } else if (outcome.notice && store) {
            store->store().showUndoToast(*outcome.notice, "calendar.badge.exclamationmark", nullptr);
        }
        Q_EMIT self->changed();
    });
}

void InviteCardModel::removeFromCalendar() {
    auto* bridge = inviteBridge();
    // Tested again here, so a button drawn before the last change can't remove an event that no
    // longer qualifies.
    if (!bridge || !canRemove()) return;
    QPointer<InviteCardModel> self(this);
    bridge->remove(*invite_, sender(), [self](std::optional<std::string> error) {
        if (!self) return;
        if (error) self->showError(*error);
        Q_EMIT self->changed();
    });
}

void InviteCardModel::openVideo() {
    const auto link = invite_ ? invite_->locationURL() : std::nullopt;
    if (link) StartedPrograms::openUrl(QUrl(inviteText(*link)));
}

}  // namespace corvane
