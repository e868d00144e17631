#include "Settings/qt/ProfilesPaneModel.h"

#include <chrono>
#include <memory>

#include <unicode/calendar.h>

#include <QDateTime>
#include <QLocale>
#include <QtQml>

#include "Kit/qt/StoreObject.h"
#include "MailStore/core/MailStore.h"
#include "MailStore/core/ProfileCenter.h"
#include "Organize/ProfileSuggestion.h"
#include "Settings/core/ProfileSettingsRow.h"
#include "Support/Clock.h"

namespace corvane {

namespace {

QString paneText(const std::string& text) { return QString::fromStdString(text); }

std::unique_ptr<icu::Calendar> paneCalendar() {
    UErrorCode status = U_ZERO_ERROR;
    std::unique_ptr<icu::Calendar> calendar(icu::Calendar::createInstance(status));
    if (U_FAILURE(status)) return nullptr;
    return calendar;
}

std::vector<MailProfile> starterSuggestions(const MailStore& store) {
    std::vector<std::pair<Uuid, std::string>> accounts;
    for (const auto& account : store.orderedAccounts()) accounts.emplace_back(account.id, account.email);
    return ProfileSuggestion::suggestions(accounts, store.profileCenter().book().profiles, 2);
}

QVariantMap glyphOf(const MailProfile& profile) {
    return {{QStringLiteral("id"), paneText(profile.id.string())},
            {QStringLiteral("name"), paneText(profile.name)},
            {QStringLiteral("displayName"), paneText(profile.displayName())},
            {QStringLiteral("symbol"), paneText(profile.symbol.value_or(""))},
            {QStringLiteral("monogram"), paneText(profile.initials())},
            {QStringLiteral("colorIndex"), static_cast<int>(profile.colorIndex)}};
}

}  // namespace

ProfilesPaneModel::ProfilesPaneModel(QObject* parent) : QObject(parent) {}

ProfilesPaneModel::~ProfilesPaneModel() { disconnectStore(); }

void ProfilesPaneModel::registerType() {
    qmlRegisterType<ProfilesPaneModel>("Corvane.Settings", 1, 0, "ProfilesPaneModel");
}

QObject* ProfilesPaneModel::store() const { return store_; }

void ProfilesPaneModel::setStore(QObject* store) {
    auto* object = qobject_cast<StoreObject*>(store);
    if (object == store_.data()) return;
    disconnectStore();
    store_ = object;
    if (store_) {
        MailStore& mail = store_->store();
        profileToken_ = mail.profileCenter().changed().connect([this] { Q_EMIT changed(); });
        accountsToken_ = mail.changed(StoreGroup::accounts).connect([this] { Q_EMIT changed(); });
    }
    Q_EMIT changed();
}

void ProfilesPaneModel::disconnectStore() {
    if (!store_) return;
    MailStore& mail = store_->store();
    mail.profileCenter().changed().disconnect(profileToken_);
    mail.changed(StoreGroup::accounts).disconnect(accountsToken_);
}

QVariantList ProfilesPaneModel::rows() const {
    QVariantList list;
    if (!store_) return list;
    const MailStore& mail = store_->store();
    const auto& profiles = mail.profileCenter().book().profiles;
    for (std::size_t i = 0; i < profiles.size(); ++i) {
        const MailProfile& profile = profiles[i];
        QVariantMap row = glyphOf(profile);
        row.insert(QStringLiteral("summary"), paneText(ProfileSettingsRow::accountSummary(profile, mail.accounts())));
        row.insert(QStringLiteral("shortcut"), paneText(ProfileSettingsRow::shortcutCaption(static_cast<std::int64_t>(i))));
        row.insert(QStringLiteral("canMoveUp"), i > 0);
        row.insert(QStringLiteral("canMoveDown"), i + 1 < profiles.size());
        row.insert(QStringLiteral("deleteQuestion"), paneText(ProfileSettingsRow::deleteQuestion(profile)));
        list.push_back(row);
    }
    return list;
}

QVariantList ProfilesPaneModel::notificationRows() const {
    QVariantList list;
    const auto calendar = paneCalendar();
    if (!store_ || !calendar) return list;
    const MailStore& mail = store_->store();
    const Date now = mail.environment().clock->now();
    for (const MailProfile& profile : mail.profileCenter().book().profiles) {
        QVariantMap row = glyphOf(profile);
        row.insert(QStringLiteral("caption"), paneText(profile.notificationStatus(now, *calendar)));
        row.insert(QStringLiteral("notificationsEnabled"), profile.notificationsEnabled);
        row.insert(QStringLiteral("quietHoursOn"), profile.quietHours.has_value());
        row.insert(QStringLiteral("quietStart"), profile.quietHours ? profile.quietHours->start : 1080);
        row.insert(QStringLiteral("quietEnd"), profile.quietHours ? profile.quietHours->end : 540);
        row.insert(QStringLiteral("quietAllWeekend"), profile.quietHours && profile.quietHours->allWeekend);
        row.insert(QStringLiteral("includeInAll"), profile.includeInAll);
        QString until;
        if (profile.quietUntil && *profile.quietUntil > now) {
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
    return store_ && !store_->store().profileCenter().book().profiles.empty();
}

bool ProfilesPaneModel::showsSuggestion() const { return store_ && !starterSuggestions(store_->store()).empty(); }

QString ProfilesPaneModel::suggestionHelp() const {
    if (!store_) return {};
    const auto suggestions = starterSuggestions(store_->store());
    return suggestions.empty() ? QString() : paneText(ProfileSettingsRow::suggestionHelp(suggestions));
}

namespace {

std::optional<Uuid> profileIDOf(const QString& text) { return Uuid::parse(text.toStdString()); }

}  // namespace

QString ProfilesPaneModel::rename(const QString& profileID, const QString& name) {
    const auto id = profileIDOf(profileID);
    if (!store_ || !id) return name;
    ProfileCenter& center = store_->store().profileCenter();
    center.rename(*id, name.toStdString());
    const MailProfile* profile = center.book().profile(*id);
    return profile ? paneText(profile->name) : name;
}

void ProfilesPaneModel::moveBy(const QString& profileID, int offset) {
    if (const auto id = profileIDOf(profileID); store_ && id) store_->store().profileCenter().moveProfile(*id, offset);
}

void ProfilesPaneModel::moveRow(int from, int to) {
    if (!store_ || from < 0 || to < 0 || from == to) return;
    // The list's move counts the destination before the row is taken out.
    const auto destination = static_cast<std::size_t>(to > from ? to + 1 : to);
    store_->store().profileCenter().moveProfiles({static_cast<std::size_t>(from)}, destination);
}

void ProfilesPaneModel::deleteProfile(const QString& profileID) {
    if (const auto id = profileIDOf(profileID); store_ && id) store_->store().profileCenter().deleteProfile(*id);
}

void ProfilesPaneModel::edit(const QString& profileID) {
    if (!store_) return;
    ProfileCenter& center = store_->store().profileCenter();
    if (profileID.isEmpty()) center.startNewProfile({});
    else if (const auto id = profileIDOf(profileID)) center.edit(*id);
}

void ProfilesPaneModel::createSuggestions() {
    if (!store_) return;
    const auto suggestions = starterSuggestions(store_->store());
    if (!suggestions.empty()) store_->store().profileCenter().saveProfiles(suggestions);
}

void ProfilesPaneModel::setNotificationsEnabled(const QString& profileID, bool on) {
    if (const auto id = profileIDOf(profileID); store_ && id)
        store_->store().profileCenter().setNotificationsEnabled(on, *id);
}

namespace {

// The profile's quiet hours with one change; nothing when the profile is gone.
void changeQuietHours(ProfileCenter& center, const QString& profileID,
                      const std::function<void(std::optional<QuietHours>&)>& change) {
    const auto id = profileIDOf(profileID);
    const MailProfile* profile = id ? center.book().profile(*id) : nullptr;
    if (profile == nullptr) return;
    std::optional<QuietHours> hours = profile->quietHours;
    change(hours);
    center.setQuietHours(hours, *id);
}

}  // namespace

void ProfilesPaneModel::setQuietHoursOn(const QString& profileID, bool on) {
    if (!store_) return;
    changeQuietHours(store_->store().profileCenter(), profileID, [on](std::optional<QuietHours>& hours) {
        if (!on) hours.reset();
        else if (!hours) hours = QuietHours(1080, 540, false);
    });
}

void ProfilesPaneModel::setQuietStart(const QString& profileID, int minutes) {
    if (!store_) return;
    changeQuietHours(store_->store().profileCenter(), profileID, [minutes](std::optional<QuietHours>& hours) {
        if (hours) hours = QuietHours(minutes, hours->end, hours->allWeekend);
    });
}

void ProfilesPaneModel::setQuietEnd(const QString& profileID, int minutes) {
    if (!store_) return;
    changeQuietHours(store_->store().profileCenter(), profileID, [minutes](std::optional<QuietHours>& hours) {
        if (hours) hours = QuietHours(hours->start, minutes, hours->allWeekend);
    });
}

void ProfilesPaneModel::setQuietAllWeekend(const QString& profileID, bool on) {
    if (!store_) return;
    changeQuietHours(store_->store().profileCenter(), profileID, [on](std::optional<QuietHours>& hours) {
        if (hours) hours = QuietHours(hours->start, hours->end, on);
    });
}

void ProfilesPaneModel::setIncludeInAll(const QString& profileID, bool on) {
    if (const auto id = profileIDOf(profileID); store_ && id) store_->store().profileCenter().setIncludeInAll(on, *id);
}

void ProfilesPaneModel::quiet(const QString& profileID, const QString& how) {
    const auto id = profileIDOf(profileID);
    const auto calendar = paneCalendar();
    if (!store_ || !id || !calendar) return;
    MailStore& mail = store_->store();
    ProfileCenter& center = mail.profileCenter();
    if (how == QLatin1String("resume")) center.quiet(*id, std::nullopt);
    else if (how == QLatin1String("hour")) center.quiet(*id, 3600.0);
    else if (how == QLatin1String("threeHours")) center.quiet(*id, 10800.0);
    else if (how == QLatin1String("tomorrow"))
        center.quiet(*id, ProfileCenter::secondsUntilTomorrowMorning(mail.environment().clock->now(), *calendar));
}

}  // namespace corvane
