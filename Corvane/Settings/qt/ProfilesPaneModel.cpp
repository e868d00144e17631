/*
 * Shows the profile book of the store's ProfileCenter as two lists, one for managing the profiles
 * and one for their notifications, and hands edits back to the center. The model keeps no copy of
 * the profiles: rows are rebuilt from the book on each read, so the center stays the one place
 * where they change. Most edits name a profile by UUID text, which is parsed first; without a
 * store or a valid id nothing is changed. Quiet hours edits share changeQuietHours(), and all
 * suggestion methods share starterSuggestions().
 */
#include "Settings/qt/ProfilesPaneModel.h"

#include <chrono>
#include <memory>

#include <unicode/calendar.h>

#include <QDateTime>
#include <QLocale>
#include <QtQml>

#include "MailStore/core/MailStore.h"
#include "MailStore/core/ProfileCenter.h"
#include "Organize/ProfileSuggestion.h"
#include "Settings/core/ProfileSettingsRow.h"
#include "Support/Clock.h"

namespace corvane {

namespace {

QString paneText(const std::string& text) { return QString::fromStdString(text); }

// ICU reports failure through the status instead of throwing. Callers must test for null:
// notificationRows() then gives an empty list and quiet() does nothing.
std::unique_ptr<icu::Calendar> paneCalendar() {
    UErrorCode status = U_ZERO_ERROR;
    std::unique_ptr<icu::Calendar> calendar(icu::Calendar::createInstance(status));
    if (U_FAILURE(status)) return nullptr;
    return calendar;
}

// The button's visibility, its help text and the profiles it creates all come from this one
// computation, so they follow the same rule. It takes the accounts in the store's order and is
// given the existing profiles as well.
std::vector<MailProfile> starterSuggestions(const MailStore& store) {
    std::vector<std::pair<Uuid, std::string>> accounts;
    for (const auto& account : store.orderedAccounts()) accounts.emplace_back(account.id, account.email);
    return ProfileSuggestion::suggestions(accounts, store.profileCenter().book().profiles, 2);
}

// The part both row lists have in common. A profile without a symbol gets an empty text, and the
// monogram is filled in either way.
QVariantMap glyphOf(const MailProfile& profile) {
    return {{QStringLiteral("id"), paneText(profile.id.string())},
            {QStringLiteral("name"), paneText(profile.name)},
            {QStringLiteral("displayName"), paneText(profile.displayName())},
            {QStringLiteral("symbol"), paneText(profile.symbol.value_or(""))},
            {QStringLiteral("monogram"), paneText(profile.initials())},
            {QStringLiteral("colorIndex"), static_cast<int>(profile.colorIndex)}};
}

}  // namespace

ProfilesPaneModel::ProfilesPaneModel(QObject* parent) : StoreSettingsModel({StoreGroup::accounts}, true, parent) {}

ProfilesPaneModel::~ProfilesPaneModel() = default;

void ProfilesPaneModel::registerType() {
    qmlRegisterType<ProfilesPaneModel>("Corvane.Settings", 1, 0, "ProfilesPaneModel");
}

QVariantList ProfilesPaneModel::rows() const {
    QVariantList list;
    if (!mailStore()) return list;
    const MailStore& mail = *mailStore();
    const auto& profiles = mail.profileCenter().book().profiles;
    // Counted by index because the position itself matters: it decides the shortcut caption and
    // which moves are possible.
    for (std::size_t i = 0; i < profiles.size(); ++i) {
        const MailProfile& profile = profiles[i];
        QVariantMap row = glyphOf(profile);
        row.insert(QStringLiteral("summary"), paneText(ProfileSettingsRow::accountSummary(profile, mail.accounts())));
        row.insert(QStringLiteral("shortcut"), paneText(ProfileSettingsRow::shortcutCaption(static_cast<std::int64_t>(i))));
        row.insert(QStringLiteral("canMoveUp"), i > 0);
        // Adding to i avoids size() - 1, which would wrap around for an empty list. Of three
        // profiles, row 0 can move down, row 1 both ways and row 2 up; a single profile cannot
        // move.
        row.insert(QStringLiteral("canMoveDown"), i + 1 < profiles.size());
        row.insert(QStringLiteral("deleteQuestion"), paneText(ProfileSettingsRow::deleteQuestion(profile)));
        list.push_back(row);
    }
    return list;
}

QVariantList ProfilesPaneModel::notificationRows() const {
    QVariantList list;
    const auto calendar = paneCalendar();
    if (!mailStore() || !calendar) return list;
    const MailStore& mail = *mailStore();
    // Taken once, so that all captions and "Until" texts are measured against the same moment.
    const Date now = mail.environment().clock->now();
    for (const MailProfile& profile : mail.profileCenter().book().profiles) {
        QVariantMap row = glyphOf(profile);
        row.insert(QStringLiteral("caption"), paneText(profile.notificationStatus(now, *calendar)));
        row.insert(QStringLiteral("notificationsEnabled"), profile.notificationsEnabled);
        row.insert(QStringLiteral("quietHoursOn"), profile.quietHours.has_value());
        // Minutes after midnight: 1080 is 18:00 and 540 is 09:00. They stand in while quiet hours
        // are off and equal what setQuietHoursOn() starts with.
        row.insert(QStringLiteral("quietStart"), profile.quietHours ? profile.quietHours->start : 1080);
        row.insert(QStringLiteral("quietEnd"), profile.quietHours ? profile.quietHours->end : 540);
        row.insert(QStringLiteral("quietAllWeekend"), profile.quietHours && profile.quietHours->allWeekend);
        row.insert(QStringLiteral("includeInAll"), profile.includeInAll);
        QString until;
        // A pause that has run out, or ends exactly now, leaves the text empty even though
        // quietUntil is still set.
        if (profile.quietUntil && *profile.quietUntil > now) {
            // QDateTime counts in milliseconds from the epoch and converts to local time; only the
            // time of day is shown, in the user's short format.
            const auto ms = std::chrono::duration_cast<std::chrono::milliseconds>(profile.quietUntil->time_since_epoch());
            until = QStringLiteral("Until ") +
                    QLocale().toString(QDateTime::fromMSecsSinceEpoch(ms.count()).time(), QLocale::ShortFormat);
        }
        row.insert(QStringLiteral("quietUntilText"), until);
        list.push_back(row);
    }
    return list;
}

bool ProfilesPaneModel::hasProfiles() const {
    return mailStore() && !mailStore()->profileCenter().book().profiles.empty();
}

bool ProfilesPaneModel::showsSuggestion() const { return mailStore() && !starterSuggestions(*mailStore()).empty(); }

QString ProfilesPaneModel::suggestionHelp() const {
    if (!mailStore()) return {};
    const auto suggestions = starterSuggestions(*mailStore());
    return suggestions.empty() ? QString() : paneText(ProfileSettingsRow::suggestionHelp(suggestions));
}

namespace {

std::optional<Uuid> profileIDOf(const QString& text) { return Uuid::parse(text.toStdString()); }

}  // namespace

// Returns the name the field should show afterwards. Without a store, a valid id or a matching
// profile, that is the typed text.
QString ProfilesPaneModel::rename(const QString& profileID, const QString& name) {
    const auto id = profileIDOf(profileID);
    if (!mailStore() || !id) return name;
    ProfileCenter& center = mailStore()->profileCenter();
    center.rename(*id, name.toStdString());
    // Looked up after the rename, since the center decides which name is kept and it may differ
    // from the typed one.
    const MailProfile* profile = center.book().profile(*id);
    return profile ? paneText(profile->name) : name;
}

void ProfilesPaneModel::moveBy(const QString& profileID, int offset) {
    // The offset is passed on as it is; canMoveUp and canMoveDown in rows() tell the view which
    // single steps exist.
    if (const auto id = profileIDOf(profileID); mailStore() && id) mailStore()->profileCenter().moveProfile(*id, offset);
}

void ProfilesPaneModel::moveRow(int from, int to) {
    if (!mailStore() || from < 0 || to < 0 || from == to) return;
    // The list's move counts the destination before the row is taken out.
    const auto destination = static_cast<std::size_t>(to > from ? to + 1 : to);
    mailStore()->profileCenter().moveProfiles({static_cast<std::size_t>(from)}, destination);
}

void ProfilesPaneModel::deleteProfile(const QString& profileID) {
    if (const auto id = profileIDOf(profileID); mailStore() && id) mailStore()->profileCenter().deleteProfile(*id);
}

void ProfilesPaneModel::createSuggestions() {
    if (!mailStore()) return;
    // Computed again at this point, so what is saved fits the accounts and profiles of now, not
    // those at the time the button appeared.
    const auto suggestions = starterSuggestions(*mailStore());
    if (!suggestions.empty()) mailStore()->profileCenter().saveProfiles(suggestions);
}

void ProfilesPaneModel::setNotificationsEnabled(const QString& profileID, bool on) {
    if (const auto id = profileIDOf(profileID); mailStore() && id)
        mailStore()->profileCenter().setNotificationsEnabled(on, *id);
}

namespace {

// The profile's quiet hours with one change; nothing when the profile is gone.
void changeQuietHours(ProfileCenter& center, const QString& profileID,
                      const std::function<void(std::optional<QuietHours>&)>& change) {
    const auto id = profileIDOf(profileID);
    // Points into the center's book, so it is read before the center is asked to change anything.
    const MailProfile* profile = id ? center.book().profile(*id) : nullptr;
    if (profile == nullptr) return;
    // The change works on a copy; the book itself is altered through setQuietHours(), which is
    // called even if the copy came out the same.
    std::optional<QuietHours> hours = profile->quietHours;
    change(hours);
    center.setQuietHours(hours, *id);
}

}  // namespace

void ProfilesPaneModel::setQuietHoursOn(const QString& profileID, bool on) {
    if (!mailStore()) return;
    changeQuietHours(mailStore()->profileCenter(), profileID, [on](std::optional<QuietHours>& hours) {
        // Switching off drops the times. Switching on again proposes 18:00 to 09:00, but times
        // already set are kept.
        if (!on) hours.reset();
        else if (!hours) hours = QuietHours(1080, 540, false);
    });
}

void ProfilesPaneModel::setQuietStart(const QString& profileID, int minutes) {
    if (!mailStore()) return;
    changeQuietHours(mailStore()->profileCenter(), profileID, [minutes](std::optional<QuietHours>& hours) {
        // With quiet hours off the optional stays empty, so picking a start time does not switch
        // them on.
        if (hours) hours = QuietHours(minutes, hours->end, hours->allWeekend);
    });
}

void ProfilesPaneModel::setQuietEnd(const QString& profileID, int minutes) {
    if (!mailStore()) return;
    changeQuietHours(mailStore()->profileCenter(), profileID, [minutes](std::optional<QuietHours>& hours) {
        if (hours) hours = QuietHours(hours->start, minutes, hours->allWeekend);
    });
}

void ProfilesPaneModel::setQuietAllWeekend(const QString& profileID, bool on) {
    if (!mailStore()) return;
    changeQuietHours(mailStore()->profileCenter(), profileID, [on](std::optional<QuietHours>& hours) {
        if (hours) hours = QuietHours(hours->start, hours->end, on);
    });
}

void ProfilesPaneModel::setIncludeInAll(const QString& profileID, bool on) {
    if (const auto id = profileIDOf(profileID); mailStore() && id) mailStore()->profileCenter().setIncludeInAll(on, *id);
}

void ProfilesPaneModel::quiet(const QString& profileID, const QString& how) {
    const auto id = profileIDOf(profileID);
    const auto calendar = paneCalendar();
    if (!mailStore() || !id || !calendar) return;
    MailStore& mail = *mailStore();
    ProfileCenter& center = mail.profileCenter();
    // Durations are in seconds: 3600 is one hour, 10800 three. No duration ends the pause,
    // "tomorrow" is worked out from the store's clock and the calendar, and any other word changes
    // nothing.
    if (how == QLatin1String("resume")) center.quiet(*id, std::nullopt);
    else if (how == QLatin1String("hour")) center.quiet(*id, 3600.0);
    else if (how == QLatin1String("threeHours")) center.quiet(*id, 10800.0);
    else if (how == QLatin1String("tomorrow"))
        center.quiet(*id, ProfileCenter::secondsUntilTomorrowMorning(mail.environment().clock->now(), *calendar));
}

}  // namespace corvane
