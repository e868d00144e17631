/*
 * Works on a copy of the notification settings, loaded when a store is attached, from which the
 * scope picker and the account rows are filled. A setter checks its input, edits the copy and
 * calls save(), which writes the whole copy back and emits changed() so that QML reads the rows
 * again. Sounds cross to QML as picker positions and accounts as UUID text. A position or id that
 * cannot be translated back ends the call before anything is changed or saved.
 */
#include "Settings/qt/NotificationRulesModel.h"

#include <algorithm>
#include <functional>

#include <QtQml>

#include "Kit/core/PreferenceAccessors.h"
#include "MailStore/core/MailStore.h"
#include "Settings/core/AccountNotificationRow.h"
#include "Settings/qt/SoundPreview.h"
#include "Triage/NotificationSettings.h"
#include "Triage/NotificationSound.h"

namespace corvane {

namespace {

// The sound a picker entry stands for: "default", "none", then the offered names.
std::string soundAt(int index) {
    if (index == 0) return std::string(NotificationSound::defaultSound);
    if (index == 1) return std::string(NotificationSound::none);
    // Two fixed entries come first, so picker index 4 is systemSounds[2]. Index -1 gives -3 here
    // and is refused below; the empty string means there is no such entry.
    const int offered = index - 2;
    if (offered < 0 || offered >= static_cast<int>(NotificationSound::systemSounds.size())) return {};
    return std::string(NotificationSound::systemSounds[static_cast<std::size_t>(offered)]);
}

// Inverts soundAt() by trying each position, so the order of the picker is defined in one place.
int soundIndexOf(const std::string& sound) {
    for (int i = 0; i < 2 + static_cast<int>(NotificationSound::systemSounds.size()); ++i)
        if (soundAt(i) == sound) return i;
    return -1;
}

}  // namespace

NotificationRulesModel::NotificationRulesModel(QObject* parent)
    : StoreSettingsModel({StoreGroup::accounts}, false, parent), settings_(std::make_unique<NotificationSettings>()) {}

// Defined here because the header only declares NotificationSettings, and unique_ptr needs the
// complete type to delete it.
NotificationRulesModel::~NotificationRulesModel() = default;

void NotificationRulesModel::registerType() {
    qmlRegisterType<NotificationRulesModel>("Corvane.Settings", 1, 0, "NotificationRulesModel");
}

void NotificationRulesModel::storeAttached(MailStore& store) {
    // Read once: the section is the only writer while it shows.
    *settings_ = NotificationSettings::stored(*store.environment().defaults);
}

QStringList NotificationRulesModel::scopeChoices() {
    QStringList choices;
    for (const NotifyScope scope : NotifyScope::allCases())
        choices << QString::fromUtf8(scope.title().data(), static_cast<qsizetype>(scope.title().size()));
    return choices;
}

int NotificationRulesModel::scopeIndex() const {
    const auto scopes = NotifyScope::allCases();
    const auto found = std::ranges::find(scopes, settings_->scope);
    // A scope that is not among the cases shows as position 1, the second choice.
    return found == scopes.end() ? 1 : static_cast<int>(found - scopes.begin());
}

QStringList NotificationRulesModel::soundChoices() {
    QStringList choices{QStringLiteral("Default"), QStringLiteral("None")};
    for (const auto name : NotificationSound::systemSounds)
        choices << QString::fromUtf8(name.data(), static_cast<qsizetype>(name.size()));
    return choices;
}

QVariantList NotificationRulesModel::accounts() const {
    QVariantList list;
    if (!mailStore()) return list;
    const MailStore& mail = *mailStore();
    for (const MailAccount& account : mail.accounts()) {
        // Quiet times are minutes after midnight. With quiet hours off the row still carries 1320
        // (22 × 60, 22:00) and 420 (7 × 60, 07:00), the same times setQuietHoursOn() starts with,
        // so switching them on does not make the shown times jump.
        const AccountNotificationSettings each = settings_->settings(account.id);
        list.push_back(QVariantMap{
            {QStringLiteral("id"), QString::fromStdString(account.id.string())},
            {QStringLiteral("email"), QString::fromStdString(account.email)},
            {QStringLiteral("colorIndex"), mail.colorIndex(account.id)},
            {QStringLiteral("caption"), QString::fromStdString(AccountNotificationRow::caption(each))},
            {QStringLiteral("enabled"), each.enabled},
            {QStringLiteral("soundIndex"), soundIndexOf(each.sound)},
            {QStringLiteral("quietHoursOn"), each.quietHours.has_value()},
            {QStringLiteral("quietStart"), each.quietHours ? each.quietHours->start : 1320},
            {QStringLiteral("quietEnd"), each.quietHours ? each.quietHours->end : 420},
            {QStringLiteral("quietAllWeekend"), each.quietHours && each.quietHours->allWeekend}});
    }
    return list;
}

// The signal goes out even without a store, since the copy has changed by then and the rows are
// read from it.
void NotificationRulesModel::save() {
    if (mailStore()) (void)settings_->store(*mailStore()->environment().defaults);
    Q_EMIT changed();
}

void NotificationRulesModel::setScope(int index) {
    const auto scopes = NotifyScope::allCases();
    // QML may pass -1 for no selection; such an index returns before save(), so nothing is written
    // or signalled.
    if (index < 0 || index >= static_cast<int>(scopes.size())) return;
    settings_->scope = scopes[static_cast<std::size_t>(index)];
    save();
}

namespace {

// Empty when the text is not a UUID; the setters below take that as a reason to stop.
std::optional<Uuid> rulesAccountID(const QString& text) { return Uuid::parse(text.toStdString()); }

}  // namespace

void NotificationRulesModel::setEnabled(const QString& accountID, bool on) {
    const auto id = rulesAccountID(accountID);
    if (!id) return;
    settings_->updateAccount(*id, [on](AccountNotificationSettings& each) { each.enabled = on; });
    save();
}

void NotificationRulesModel::setSound(const QString& accountID, int index) {
    const auto id = rulesAccountID(accountID);
    const std::string sound = soundAt(index);
    // An empty name means the index lies outside the picker, and must not be stored as a sound.
    if (!id || sound.empty()) return;
    settings_->updateAccount(*id, [sound](AccountNotificationSettings& each) { each.sound = sound; });
    save();
    // Called for "default" and "none" too; what is heard for them is left to SoundPreview.
    SoundPreview::play(sound);
}

void NotificationRulesModel::setQuietHoursOn(const QString& accountID, bool on) {
    const auto id = rulesAccountID(accountID);
    if (!id) return;
    settings_->updateAccount(*id, [on](AccountNotificationSettings& each) {
        // Switching on when quiet hours are already set keeps the chosen times; the proposal fills
        // in only when there are none.
        if (!on) each.quietHours.reset();
        else if (!each.quietHours) each.quietHours = QuietHours(1320, 420, false);
    });
    save();
}

void NotificationRulesModel::setQuietStart(const QString& accountID, int minutes) {
    const auto id = rulesAccountID(accountID);
    if (!id) return;
    settings_->updateAccount(*id, [minutes](AccountNotificationSettings& each) {
        // The value is built anew with one part replaced: 1320 to 420 with 1380 minutes becomes
        // 1380 to 420. Start may be greater than end, as the proposal over midnight shows. With
        // quiet hours off, a new time does not switch them on.
        if (each.quietHours) each.quietHours = QuietHours(minutes, each.quietHours->end, each.quietHours->allWeekend);
    });
    save();
}

void NotificationRulesModel::setQuietEnd(const QString& accountID, int minutes) {
    const auto id = rulesAccountID(accountID);
    if (!id) return;
    settings_->updateAccount(*id, [minutes](AccountNotificationSettings& each) {
        // Start and weekend choice carry over; just the end is replaced.
        if (each.quietHours) each.quietHours = QuietHours(each.quietHours->start, minutes, each.quietHours->allWeekend);
    });
    save();
}

void NotificationRulesModel::setQuietAllWeekend(const QString& accountID, bool on) {
    const auto id = rulesAccountID(accountID);
    if (!id) return;
    settings_->updateAccount(*id, [on](AccountNotificationSettings& each) {
        // The weekend choice has no place to be kept while quiet hours are off, so it is ignored
        // then.
        if (each.quietHours) each.quietHours = QuietHours(each.quietHours->start, each.quietHours->end, on);
    });
    save();
}

}  // namespace corvane
