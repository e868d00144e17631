/*
 * Holds at most one MailProfile draft and offers its fields as properties; edits land in the
 * draft, and changed() tells the bindings to read again. While following the center, edit() and
 * editNew() ask the center to put a profile up, and reload() copies it when the center signals a
 * change; otherwise hold() takes the copy directly. commit() and deleteProfile() are where the
 * book is written, and both end in close(). With no draft open, the draft's getters give empty or
 * default values and its setters do nothing.
 */
#include "Kit/qt/ProfileEditorModel.h"

#include <QQmlEngine>

#include "Kit/core/AccountAvatar.h"
#include "Kit/core/SymbolTitle.h"
#include "Kit/qt/StoreObject.h"
#include "MailStore/core/MailStore.h"
#include "MailStore/core/ProfileCenter.h"
#include "Support/Text.h"

namespace corvane {

namespace {

QString profileText(const std::string& text) { return QString::fromStdString(text); }

// The period a first switch-on of quiet hours proposes: the evening to the next morning.
constexpr int kProposedQuietStart = 18 * 60;
// Both times are minutes since midnight: 540 here is less than the start's 1080, so the period
// runs past midnight.
constexpr int kProposedQuietEnd = 9 * 60;

}  // namespace

ProfileEditorModel::ProfileEditorModel(QObject* parent) : QObject(parent) {}

// The connected lambda captures this object, so the connection has to go before the object does.
ProfileEditorModel::~ProfileEditorModel() { disconnectStore(); }

void ProfileEditorModel::registerType() {
    qmlRegisterType<ProfileEditorModel>("Corvane.Kit", 1, 0, "ProfileEditorModel");
}

QObject* ProfileEditorModel::store() const { return store_.data(); }

void ProfileEditorModel::setStore(QObject* store) {
    // Null or an object of another type casts to null and so takes the store away; while
    // following, reload() then drops the draft.
    auto* object = qobject_cast<StoreObject*>(store);
    if (object == store_.data()) return;
    // The token belongs to the old store's signal, so it is given back before store_ changes.
    disconnectStore();
    store_ = object;
    if (store_) token_ = store_->store().profileCenter().changed().connect([this] { reload(); });
    reload();
    Q_EMIT storeChanged();
}

void ProfileEditorModel::setFollowsCenter(bool follows) {
    if (follows == followsCenter_) return;
    followsCenter_ = follows;
    // What the other way opened is not this way's to edit.
    if (draft_) {
        draft_.reset();
        Q_EMIT changed();
    }
    // Turned on, this takes up whatever the center has up for editing; turned off, reload()
    // returns at once and the editor stays closed.
    reload();
    Q_EMIT storeChanged();
}

void ProfileEditorModel::disconnectStore() {
    // store_ empties itself when the store object is destroyed; there is then nothing to
    // disconnect from, and the token is simply forgotten.
    if (store_ && token_) store_->store().profileCenter().changed().disconnect(*token_);
    token_.reset();
}

// Follows the profile center: a profile put up for editing becomes the draft; edits of the draft
// stay private until commit.
void ProfileEditorModel::reload() {
    if (!followsCenter_) return;
    const auto* editing = store_ ? &store_->store().profileCenter().editing() : nullptr;
    // No store and no profile up for editing are treated alike: an open draft is dropped, and
    // changed() is sent just when there was one.
    if (!editing || !*editing) {
        if (!draft_) return;
        draft_.reset();
        Q_EMIT changed();
        return;
    }
    // The center's signal can arrive while the person is typing. The same id keeps the draft as it
    // stands, so unsaved edits survive; another id replaces the draft and discards them.
    if (draft_ && draft_->id == (*editing)->id) return;
    draft_ = std::make_unique<MailProfile>(**editing);
    accountFilter_.clear();
    // An id the book doesn't hold marks a new profile; commitTitle() and the save in commit() go
    // by this flag.
    isNew_ = store_->store().profileCenter().book().profile(draft_->id) == nullptr;
    Q_EMIT changed();
}

bool ProfileEditorModel::open() const { return draft_ != nullptr; }

QString ProfileEditorModel::name() const { return draft_ ? profileText(draft_->name) : QString(); }

void ProfileEditorModel::setName(const QString& name) {
    // An unchanged name sends no signal, so a text field bound to it doesn't set off another round
    // of updates.
    if (!draft_ || name.toStdString() == draft_->name) return;
    draft_->name = name.toStdString();
    Q_EMIT changed();
}

QString ProfileEditorModel::displayName() const { return draft_ ? profileText(draft_->displayName()) : QString(); }

QString ProfileEditorModel::monogram() const { return draft_ ? profileText(draft_->initials()) : QString(); }

QString ProfileEditorModel::symbol() const { return draft_ ? profileText(draft_->symbol.value_or("")) : QString(); }

void ProfileEditorModel::setSymbol(const QString& symbol) {
    if (!draft_) return;
    // No symbol is stored as nullopt rather than as an empty string; symbol() turns it back into
    // "".
    draft_->symbol = symbol.isEmpty() ? std::nullopt : std::optional<std::string>(symbol.toStdString());
    Q_EMIT changed();
}

QStringList ProfileEditorModel::symbolChoices() {
    QStringList list;
    for (const auto choice : MailProfile::symbolChoices) list << QString::fromUtf8(choice.data(), qsizetype(choice.size()));
    return list;
}

QString ProfileEditorModel::symbolTitle(const QString& symbol) {
    return QString::fromStdString(SymbolTitle::of(symbol.toStdString()));
}

int ProfileEditorModel::colorIndex() const { return draft_ ? static_cast<int>(draft_->colorIndex) : 0; }

void ProfileEditorModel::setColorIndex(int index) {
    if (!draft_ || index == draft_->colorIndex) return;
    draft_->colorIndex = index;
    Q_EMIT changed();
}

namespace {

// Spaces and tabs trimmed, not line ends.
QString trimmedFilter(const QString& filter) {
    // For " ab" followed by a tab, begin stops at 1 and end at 3, which leaves "ab". Blanks alone
    // bring the two together, so the result is empty and counts as no filter.
    qsizetype begin = 0, end = filter.size();
    while (begin < end && (filter[begin] == u' ' || filter[begin] == u'\t')) ++begin;
    while (end > begin && (filter[end - 1] == u' ' || filter[end - 1] == u'\t')) --end;
    return filter.mid(begin, end - begin);
}

}  // namespace

bool ProfileEditorModel::showsAccountFilter() const { return store_ && store_->store().accounts().size() > 8; }

void ProfileEditorModel::setAccountFilter(const QString& filter) {
    if (filter == accountFilter_) return;
    accountFilter_ = filter;
    Q_EMIT changed();
}

QString ProfileEditorModel::noMatchText() const {
    // The filtered list is built again here to see whether it is empty. The message quotes the
    // filter as typed, not trimmed.
    if (!draft_ || trimmedFilter(accountFilter_).isEmpty() || !accounts().isEmpty()) return {};
    return QStringLiteral("No accounts match \u201C%1\u201D.").arg(accountFilter_);
}

QVariantList ProfileEditorModel::accounts() const {
    QVariantList list;
    if (!draft_ || !store_) return list;
    const MailStore& store = store_->store();
    const QString filter = trimmedFilter(accountFilter_);
    for (const auto& account : store.orderedAccounts()) {
        // One match is enough, in the address or in the name: "work" keeps an account named "Work"
        // whatever its address.
        if (!filter.isEmpty() && !profileText(account.email).contains(filter, Qt::CaseInsensitive) &&
            !profileText(account.name).contains(filter, Qt::CaseInsensitive))
            continue;
        const bool checked =
            std::find(draft_->accountIDs.begin(), draft_->accountIDs.end(), account.id) != draft_->accountIDs.end();
        // The avatar as the sidebar draws the account: its initials, colour and badge.
        const auto badge = store.profileCenter().book().badge(account.id);
        // An account without a name has its address as the title and an empty email, so the
        // address doesn't appear twice in a row.
        list.push_back(QVariantMap{{QStringLiteral("id"), profileText(account.id.string())},
                                   {QStringLiteral("title"), profileText(account.name.empty() ? account.email : account.name)},
                                   {QStringLiteral("email"), account.name.empty() ? QString() : profileText(account.email)},
                                   {QStringLiteral("colorIndex"), store.colorIndex(account.id)},
                                   {QStringLiteral("initials"),
                                    profileText(AccountAvatar::initials(store.accountTitle(account)))},
                                   {QStringLiteral("badgeSymbol"), profileText(badge ? badge->symbol.value_or("") : "")},
                                   {QStringLiteral("badgeEmoji"), profileText(badge ? badge->emoji.value_or("") : "")},
                                   {QStringLiteral("checked"), checked}});
    }
    return list;
}

QString ProfileEditorModel::selectionCount() const {
    // Counts the ids in the draft, including accounts the filter hides at the moment.
    const auto count = draft_ ? draft_->accountIDs.size() : 0;
    return count == 1 ? QStringLiteral("1 selected") : QStringLiteral("%1 selected").arg(count);
}

bool ProfileEditorModel::allSelected() const {
    // Without accounts the loop below would find nothing unchecked and return true, and the button
    // would read "Select None" over an empty list.
    if (!draft_ || !store_ || store_->store().accounts().empty()) return false;
    for (const auto& account : store_->store().accounts())
        if (std::find(draft_->accountIDs.begin(), draft_->accountIDs.end(), account.id) == draft_->accountIDs.end())
            return false;
    return true;
}

QString ProfileEditorModel::selectAllTitle() const {
    return allSelected() ? QStringLiteral("Select None") : QStringLiteral("Select All");
}

void ProfileEditorModel::setAccount(const QString& accountID, bool included) {
    const auto id = Uuid::parse(accountID.toStdString());
    if (!draft_ || !id) return;
    auto& ids = draft_->accountIDs;
    const bool present = std::find(ids.begin(), ids.end(), *id) != ids.end();
    // Including an account twice adds its id once. New ids go to the end, so the draft keeps the
    // order in which accounts were checked, not the saved order.
    if (included && !present) ids.push_back(*id);
    if (!included) std::erase(ids, *id);
    Q_EMIT changed();
}

void ProfileEditorModel::toggleAllAccounts() {
    if (!draft_ || !store_) return;
    // Works on the store's accounts, not just on the rows the filter keeps. With three accounts
    // and two checked, allSelected() is false and all three go in, in the saved order; the next
    // call empties the list.
    if (allSelected()) {
        draft_->accountIDs.clear();
    } else {
        draft_->accountIDs.clear();
        for (const auto& account : store_->store().orderedAccounts()) draft_->accountIDs.push_back(account.id);
    }
    Q_EMIT changed();
}

bool ProfileEditorModel::notificationsEnabled() const { return draft_ && draft_->notificationsEnabled; }

void ProfileEditorModel::setNotificationsEnabled(bool on) {
    if (!draft_ || on == draft_->notificationsEnabled) return;
    draft_->notificationsEnabled = on;
    Q_EMIT changed();
}

bool ProfileEditorModel::quietHoursOn() const { return draft_ && draft_->quietHours.has_value(); }

void ProfileEditorModel::setQuietHoursOn(bool on) {
    if (!draft_ || on == draft_->quietHours.has_value()) return;
    if (on) draft_->quietHours = QuietHours(kProposedQuietStart, kProposedQuietEnd, false);
    else draft_->quietHours.reset();
    Q_EMIT changed();
}

int ProfileEditorModel::quietStart() const {
    // While quiet hours are off this gives the proposed 1080, the same start that switching them
    // on would store.
    return draft_ && draft_->quietHours ? draft_->quietHours->start : kProposedQuietStart;
}

void ProfileEditorModel::setQuietStart(int minutes) {
    if (!draft_ || !draft_->quietHours) return;
    // Changes one time and carries the other and the weekend choice over; while quiet hours are
    // off there is no period to change, so the call is ignored.
    draft_->quietHours = QuietHours(minutes, draft_->quietHours->end, draft_->quietHours->allWeekend);
    Q_EMIT changed();
}

int ProfileEditorModel::quietEnd() const {
    return draft_ && draft_->quietHours ? draft_->quietHours->end : kProposedQuietEnd;
}

void ProfileEditorModel::setQuietEnd(int minutes) {
    if (!draft_ || !draft_->quietHours) return;
    draft_->quietHours = QuietHours(draft_->quietHours->start, minutes, draft_->quietHours->allWeekend);
    Q_EMIT changed();
}

bool ProfileEditorModel::quietAllWeekend() const { return draft_ && draft_->quietHours && draft_->quietHours->allWeekend; }

void ProfileEditorModel::setQuietAllWeekend(bool on) {
    if (!draft_ || !draft_->quietHours) return;
    draft_->quietHours->allWeekend = on;
    Q_EMIT changed();
}

bool ProfileEditorModel::includeInAll() const { return draft_ && draft_->includeInAll; }

void ProfileEditorModel::setIncludeInAll(bool on) {
    if (!draft_ || on == draft_->includeInAll) return;
    draft_->includeInAll = on;
    Q_EMIT changed();
}

// A name of nothing but whitespace doesn't count, since commit() would trim it to an empty one.
bool ProfileEditorModel::canCommit() const { return draft_ && !text::trimWhitespaceAndNewlines(draft_->name).empty(); }

QString ProfileEditorModel::commitTitle() const { return isNew_ ? QStringLiteral("Create Profile") : QStringLiteral("Save"); }

QString ProfileEditorModel::deleteQuestion() const {
    return QStringLiteral("Delete the profile \u201C%1\u201D?").arg(displayName());
}

void ProfileEditorModel::commit() {
    if (!canCommit() || !store_) return;
    // The trimming and the quiet period's reset are done on a copy, so the draft on show doesn't
    // change while it is being saved.
    MailProfile profile = *draft_;
    profile.name = std::string(text::trimWhitespaceAndNewlines(profile.name));
    // Turning notifications off also ends a temporary quiet period.
    if (!profile.notificationsEnabled) profile.quietUntil.reset();
    store_->store().profileCenter().save(profile, isNew_);
    close();
}

void ProfileEditorModel::deleteProfile() {
    if (!draft_ || !store_) return;
    // Copied out first: should a change signal run reload() during the deletion, the draft and its
    // id could be gone.
    const Uuid id = draft_->id;
    store_->store().profileCenter().deleteProfile(id);
    close();
}

void ProfileEditorModel::cancel() { close(); }

void ProfileEditorModel::close() {
    // While following, the draft isn't dropped here: reload() does that once the center has no
    // profile up for editing. A draft of the editor's own has no such signal and goes at once.
    if (followsCenter_) {
        if (store_) store_->store().profileCenter().finishEditing();
    } else if (draft_) {
        draft_.reset();
        Q_EMIT changed();
    }
}

void ProfileEditorModel::hold(MailProfile profile) {
    // Replaces any draft already open, along with its edits. The caller must have checked store_,
    // which is used below without a test.
    draft_ = std::make_unique<MailProfile>(std::move(profile));
    accountFilter_.clear();
    isNew_ = store_->store().profileCenter().book().profile(draft_->id) == nullptr;
    Q_EMIT changed();
}

void ProfileEditorModel::edit(const QString& profileID) {
    if (!store_) return;
    ProfileCenter& center = store_->store().profileCenter();
    // An empty id asks for a new profile, while a text that doesn't parse as an id does nothing.
    if (profileID.isEmpty()) {
        if (followsCenter_) center.startNewProfile({});
        else hold(center.book().makeProfile("", {}));
    } else if (const auto id = Uuid::parse(profileID.toStdString())) {
        // The stored profile is passed to hold() by value, so edits don't reach the book before
        // commit(). An id the book doesn't know leaves the editor as it was.
        if (followsCenter_) center.edit(*id);
        else if (const MailProfile* profile = center.book().profile(*id)) hold(*profile);
    }
}

void ProfileEditorModel::editNew(const QString& accountID) {
    const auto id = Uuid::parse(accountID.toStdString());
    // A bad account id opens nothing, rather than a new profile without the account asked for.
    if (!store_ || !id) return;
    ProfileCenter& center = store_->store().profileCenter();
    if (followsCenter_) center.startNewProfile({*id});
    else hold(center.book().makeProfile("", {*id}));
}

}  // namespace corvane
