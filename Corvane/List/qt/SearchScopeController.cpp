/*
 * Describes the current search to the interface as chips, menus and texts, and turns choices in
 * them into edits of the store's search tokens. query() joins the tokens with the parsed typed
 * text, and the chips are read from it, so a typed operator moves them just like a picked one.
 * Store changes arrive through several groups and are gathered into one queued changed(). Menu
 * entries carry an action such as “in:sent” or “profile:2”, which chooseFolder() and chooseScope()
 * take apart again. When a search finds nothing, the last methods word that and offer a wider
 * scope.
 */
#include "List/qt/SearchScopeController.h"

#include <array>
#include <memory>
#include <string_view>

#include <QLocale>
#include <QMetaObject>
#include <QVariantMap>

#include <unicode/calendar.h>
#include <unicode/locid.h>

#include "Kit/qt/StoreObject.h"
#include "MailStore/core/MailStore.h"
#include "MailStore/core/SearchProfile.h"
#include "Store/SearchTerm.h"
#include "Support/LinuxWording.h"
#include "Support/ShortTime.h"

namespace corvane {

namespace {

QString scopeText(std::string_view text) {
    return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
}

// The three row makers here fill the same four keys, so a menu delegate can read any of them on
// any row without a missing value.
QVariantMap scopeEntry(const QString& title, const QString& action) {
    return {{"title", title}, {"action", action}, {"heading", false}, {"divider", false}};
}
QVariantMap scopeHeading(const QString& title) {
    return {{"title", title}, {"action", QString()}, {"heading", true}, {"divider", false}};
}
QVariantMap scopeDivider() {
    return {{"title", QString()}, {"action", QString()}, {"heading", false}, {"divider", true}};
}

struct FolderChoice {
    const char* title;
    const char* value;
};
// The value follows “in:” in the menu's action and ends up as the term's value in chooseFolder(),
// so picking “All Mail” searches in all.
constexpr std::array<FolderChoice, 7> folderChoices{{{"Inbox", "inbox"},
                                                     {"Sent", "sent"},
                                                     {"Drafts", "drafts"},
                                                     {"Archive", "archive"},
                                                     {"All Mail", "all"},
                                                     {"Junk", "junk"},
                                                     {"Trash", "trash"}}};

struct ShowOnlyChip {
    const char* name;
    const char* title;
    const char* symbol;
    const char* operatorText;
};
// The order is a contract with toggles(), which pairs these by index with an array of the
// attachment, unread and flagged filters. Moving or adding a chip means changing that array too.
constexpr std::array<ShowOnlyChip, 3> showOnlyChips{{{"attachments", "Attachments", "paperclip", "has:attachment"},
                                                     {"unread", "Unread", "envelope.badge", "is:unread"},
                                                     {"starred", "Starred", "star", "is:flagged"}}};

struct KeywordItem {
    const char* title;
    const char* keyword;
};
// The keywords stop at the colon because the value is still for the user to give.
constexpr std::array<KeywordItem, 4> whenKeywords{{{"Newer Than (2d, 3w, 6m, 1y)…", "newer_than:"},
                                                   {"Older Than (2d, 3w, 6m, 1y)…", "older_than:"},
                                                   {"Before Date…", "before:"},
                                                   {"After Date…", "after:"}}};

// Without an alias the term names an account; with the profile alias the same field stands for a
// profile.
SearchTerm accountTerm(std::string value, std::optional<std::string> alias) {
    return SearchTerm{SearchField::account, std::move(value), false, false, std::move(alias)};
}

// The "Show Only" toggles of the operator menu look at the tokens alone.
bool tokensHold(const std::vector<SearchTerm>& tokens, std::string_view operatorText) {
    for (const auto& token : tokens)
        if (token.token() == operatorText) return true;
    return false;
}

}  // namespace

SearchScopeController::SearchScopeController(QObject* parent) : QObject(parent) {}

SearchScopeController::~SearchScopeController() { disconnectStore(); }

QObject* SearchScopeController::store() const { return storeObject_; }

void SearchScopeController::setStore(QObject* object) {
    if (object == storeObject_) return;
    storeObject_ = qobject_cast<StoreObject*>(object);
    setMailStore(storeObject_ ? &storeObject_->store() : nullptr);
    Q_EMIT storeChanged();
}

void SearchScopeController::setMailStore(MailStore* store) {
    // Has to come first: the tokens belong to the old store, and disconnectStore() reaches it
    // through store_.
    disconnectStore();
    store_ = store;
    connectStore();
    Q_EMIT changed();
}

void SearchScopeController::connectStore() {
    if (!store_) return;
    for (const auto group : {StoreGroup::search, StoreGroup::messages, StoreGroup::requests, StoreGroup::accounts,
                             StoreGroup::mailboxes, StoreGroup::selection, StoreGroup::settings})
        tokens_.emplace_back(int(group), store_->changed(group).connect([this] { scheduleChanged(); }));
}

// Told once the store's operation is through, never from inside it: the count reads the list's
// rows, and a typed key's search must start before anything reads them.
void SearchScopeController::scheduleChanged() {
    // While one signal is queued, further changes add nothing: an operation that touches search,
    // messages and selection ends in a single changed().
    if (changePending_) return;
    changePending_ = true;
    QMetaObject::invokeMethod(
        this,
        [this] {
            // Cleared before the signal, so a change made by a listener is queued again rather
            // than lost.
            changePending_ = false;
            Q_EMIT changed();
        },
        Qt::QueuedConnection);
}

void SearchScopeController::disconnectStore() {
    if (!store_) return;
    for (const auto& [group, token] : tokens_) store_->changed(static_cast<StoreGroup>(group)).disconnect(token);
    // Emptied after use, so a second call, as from the destructor, has no token to give back
    // twice.
    tokens_.clear();
}

// --- The query and the profiles --------------------------------------------------------------------

SearchQuery SearchScopeController::query() const {
    if (!store_) return {};
    return SearchQuery::appendingParsed(store_->searchTokens(), store_->searchText());
}

std::optional<SearchProfile> SearchScopeController::currentProfile() const {
    // Profiles come through optional hooks; where one is not set, the code carries on as if there
    // were no profiles.
    const auto& hooks = MailStore::navigationHooks();
    if (!store_ || !hooks.selectedProfile) return std::nullopt;
    return hooks.selectedProfile(*store_);
}

bool SearchScopeController::profilesExist() const {
    const auto& hooks = MailStore::navigationHooks();
    return store_ && hooks.profiles && !hooks.profiles(*store_).empty();
}

SearchTerm SearchScopeController::everywhereTerm() const {
    // Where profiles exist the term is marked as a profile one; the value is “all” either way.
    return accountTerm("all", profilesExist() ? std::optional<std::string>(SearchTerm::profileAlias) : std::nullopt);
}

bool SearchScopeController::active() const { return !query().terms.empty(); }

// --- The scope chip --------------------------------------------------------------------------------

QString SearchScopeController::scopeTitle() const {
    const auto q = query();
    const bool profiles = profilesExist();
    const QString everywhere = profiles ? QStringLiteral("All Profiles") : QStringLiteral("All Accounts");
    // The checks go from explicit to implied: all accounts, a named profile, a named account, then
    // the profile selected in the store when the query has no account term.
    if (q.wantsAllAccounts()) return everywhere;
    for (const auto& term : q.profileNames())
        if (!term.negated) return QString::fromStdString(term.value);
    // The first account term that is not negated settles the title, since the body returns for it.
    // An account with that exact email or name shows its name, or its email when the name is
    // empty; if none fits, the term's own text is shown.
    for (const auto& term : q.accountNames()) {
        if (term.negated) continue;
        for (const auto& account : store_->accounts()) {
            if (!q.includesAccount(account.email, account.name)) continue;
            if (account.email == term.value || account.name == term.value)
                return QString::fromStdString(account.name.empty() ? account.email : account.name);
        }
        return QString::fromStdString(term.value);
    }
    if (!q.hasAccountTerm())
        if (const auto profile = currentProfile()) return QString::fromStdString(profile->name);
    return everywhere;
}

QString SearchScopeController::scopeSymbol() const {
    if (!query().accountNames().empty()) return QStringLiteral("at");
    return profilesExist() ? QStringLiteral("square.grid.2x2") : QStringLiteral("tray.2");
}

bool SearchScopeController::scopeActive() const { return query().hasAccountTerm(); }

QVariantList SearchScopeController::scopeMenu() const {
    QVariantList menu;
    if (!store_) return menu;
    if (const auto profile = currentProfile())
        menu.push_back(scopeEntry("This Profile (" + QString::fromStdString(profile->name) + ")", "thisProfile"));
    const auto& hooks = MailStore::navigationHooks();
    const auto profiles = hooks.profiles ? hooks.profiles(*store_) : std::vector<SearchProfile>{};
    menu.push_back(scopeEntry(profiles.empty() ? QStringLiteral("All Accounts") : QStringLiteral("All Profiles"), "all"));
    if (!profiles.empty()) {
        menu.push_back(scopeHeading(QStringLiteral("Profiles")));
        // The action holds the position, not the name, so a colon in a name or two profiles named
        // alike cannot confuse chooseScope().
        for (std::size_t i = 0; i < profiles.size(); ++i)
            menu.push_back(scopeEntry(QString::fromStdString(profiles[i].name), "profile:" + QString::number(i)));
    }
    const auto& accounts = store_->accounts();
    // With a single account the entry for everything already covers it, so the account list starts
    // at two.
    if (accounts.size() >= 2) {
        menu.push_back(scopeHeading(QStringLiteral("Accounts")));
        for (std::size_t i = 0; i < accounts.size(); ++i) {
            const auto& account = accounts[i];
            const auto title = account.name.empty() ? account.email : account.name + " — " + account.email;
            menu.push_back(scopeEntry(QString::fromStdString(title), "account:" + QString::number(i)));
        }
    }
    return menu;
}

void SearchScopeController::chooseScope(const QString& action) {
    if (!store_) return;
    // With the account token gone, a query that has no account term of its own counts as the
    // selected profile's, as scopeTitle() shows.
    if (action == QLatin1String("thisProfile")) return store_->setAccountToken(std::nullopt);
    if (action == QLatin1String("all")) return store_->setAccountToken(everywhereTerm());
    // “account:1” gives 1, the second account. The lists are read again below, so the index is
    // checked against their present size before it is used.
    const auto index = static_cast<std::size_t>(action.section(u':', 1).toInt());
    if (action.startsWith(QLatin1String("profile:"))) {
        const auto& hooks = MailStore::navigationHooks();
        const auto profiles = hooks.profiles ? hooks.profiles(*store_) : std::vector<SearchProfile>{};
        if (index < profiles.size())
            store_->setAccountToken(accountTerm(profiles[index].name, std::string(SearchTerm::profileAlias)));
    } else if (action.startsWith(QLatin1String("account:"))) {
        if (index < store_->accounts().size())
            store_->setAccountToken(accountTerm(store_->accounts()[index].email, std::nullopt));
    }
}

// --- The folder chip -------------------------------------------------------------------------------

QString SearchScopeController::folderTitle() const {
    // The chip shows the first folder term alone. The prefixes are added from the inside out, so a
    // negated label titled Work reads “Not Label Work”.
    const auto terms = query().mailboxTerms();
    if (terms.empty()) return QStringLiteral("Anywhere");
    const auto& term = terms.front();
    auto title = scopeText(SearchQuery::folderTitle(term.value));
    if (term.alias == SearchTerm::labelAlias) title = "Label " + title;
    if (term.negated) title = "Not " + title;
    return title;
}

bool SearchScopeController::folderActive() const { return !query().mailboxTerms().empty(); }

QVariantList SearchScopeController::folderMenu() const {
    QVariantList menu{scopeEntry(QStringLiteral("Anywhere"), "anywhere"), scopeDivider()};
    for (const auto& choice : folderChoices)
        menu.push_back(scopeEntry(QString::fromUtf8(choice.title), "in:" + QString::fromUtf8(choice.value)));
    if (!store_) return menu;
    const auto& selected = store_->selectedMailbox();
    // With nothing selected, or a mailbox of the virtual account, there is no folder of a listed
    // account to offer, so the menu ends with the fixed choices.
    if (!selected || selected->accountID == MailboxRef::virtualAccountID()) return menu;
    const auto listed = store_->mailboxes().find(selected->accountID);
    if (listed == store_->mailboxes().end()) return menu;
    for (const auto& mailbox : listed->second) {
        if (mailbox.path != selected->path) continue;
        // The table already offers the special-use folders.
        if (mailbox.specialUse) break;
        menu.push_back(scopeDivider());
        menu.push_back(scopeEntry("This Folder (" + QString::fromStdString(mailbox.displayName()) + ")",
                                  "in:" + QString::fromStdString(mailbox.displayName())));
        break;
    }
    return menu;
}

void SearchScopeController::chooseFolder(const QString& action) {
    if (!store_) return;
    // “anywhere” lands here, as does any text without the prefix, and removes the folder token.
    if (!action.startsWith(QLatin1String("in:"))) return store_->setFolderToken(std::nullopt);
    // Cuts three characters, the length of “in:”, so “in:sent” gives the value sent and a later
    // colon stays part of the folder name.
    store_->setFolderToken(SearchTerm{SearchField::in, action.mid(3).toStdString(), false, false, std::nullopt});
}

// --- The show-only chips ---------------------------------------------------------------------------

QVariantList SearchScopeController::toggles() const {
    const auto q = query();
    const std::array<std::optional<bool>, 3> filters{q.attachmentFilter(), q.unreadFilter(), q.flaggedFilter()};
    QVariantList chips;
    for (std::size_t i = 0; i < showOnlyChips.size(); ++i) {
        const auto& chip = showOnlyChips[i];
        // A filter the query does not set and one set to false both show as off.
        const bool on = filters[i].value_or(false);
        const auto lower = QString::fromUtf8(chip.title).toLower();
        chips.push_back(QVariantMap{{"name", QString::fromUtf8(chip.name)},
                                    {"title", QString::fromUtf8(chip.title)},
                                    {"symbol", QString::fromUtf8(chip.symbol)},
                                    {"on", on},
                                    {"tooltip", on ? "Showing only: " + lower + " — click to show all"
                                                   : "Show only: " + lower}});
    }
    return chips;
}

void SearchScopeController::toggle(const QString& name) {
    if (!store_) return;
    for (const auto& chip : showOnlyChips)
        if (name == QLatin1String(chip.name)) store_->toggleSearchToken(chip.operatorText);
}

QString SearchScopeController::description() const {
    return store_ ? QString::fromStdString(store_->searchDescription()) : QString();
}

// --- The status ------------------------------------------------------------------------------------

QString SearchScopeController::resultsText(std::size_t count) {
    // The number follows the default locale, so 1234 reads “1,234 results” in US English; 1 gives
    // “1 result” and 0 gives “0 results”.
    return QLocale().toString(static_cast<qulonglong>(count)) +
           (count == 1 ? QStringLiteral(" result") : QStringLiteral(" results"));
}

QString SearchScopeController::statusText() const {
    if (!store_) return {};
    // No count while the list still shows the mailbox: the first one is the search's own.
    const auto threads = store_->searchResultThreads();
    // An empty text means there is no result list yet, which differs from “0 results” for a search
    // that found nothing.
    return threads ? resultsText(threads->size()) : QString();
}

QString SearchScopeController::statusTooltip() const {
    // The profile wording applies when the profile is implied by the selection; once the query has
    // an account term, the general text is used.
    if (!query().hasAccountTerm())
        if (const auto profile = currentProfile())
            return "Searching the " + QString::fromStdString(profile->name) +
                   QString::fromStdString(LinuxWording::localized(" Profile on this Mac, then its mail servers"));
    return QString::fromStdString(LinuxWording::localized("Searching every account on this Mac, then your mail servers"));
}

// --- The operator menu -----------------------------------------------------------------------------

bool SearchScopeController::hasTokens() const { return store_ && !store_->searchTokens().empty(); }

QVariantList SearchScopeController::showOnlyItems() const {
    static constexpr std::array<KeywordItem, 3> items{
        {{"Unread", "is:unread"}, {"Starred", "is:flagged"}, {"With Attachments", "has:attachment"}}};
    QVariantList list;
    // The ticks follow the tokens alone, so an operator typed as text leaves its item unticked
    // here though its chip in toggles() is on.
    for (const auto& item : items)
        list.push_back(QVariantMap{{"title", QString::fromUtf8(item.title)},
                                   {"operator", QString::fromUtf8(item.keyword)},
                                   {"checked", store_ && tokensHold(store_->searchTokens(), item.keyword)}});
    return list;
}

QVariantList SearchScopeController::matchItems() const {
    QVariantList list;
    const auto add = [&list](const char* title, const char* keyword) {
        list.push_back(QVariantMap{{"title", QString::fromUtf8(title)}, {"keyword", QString::fromUtf8(keyword)}});
    };
    add("From…", "from:");
    add("To…", "to:");
    add("Subject…", "subject:");
    add("In Mailbox…", "in:");
    add("Gmail Label…", "label:");
    if (store_ && store_->accounts().size() >= 2) add("Account…", "account:");
    if (profilesExist()) add("Profile…", "profile:");
    return list;
}

QVariantList SearchScopeController::whenItems() const {
    QVariantList list;
    for (const auto& item : whenKeywords)
        list.push_back(QVariantMap{{"title", QString::fromUtf8(item.title)}, {"keyword", QString::fromUtf8(item.keyword)}});
    return list;
}

void SearchScopeController::setShowOnly(const QString& operatorText, bool on) {
    if (!store_) return;
    const auto text = operatorText.toStdString();
    if (on) return store_->addSearchToken(text);
    auto tokens = store_->searchTokens();
    // Works on a copy and drops each token with this text, duplicates included. The size
    // comparison after it keeps the store from being written when there was nothing to remove.
    std::erase_if(tokens, [&text](const SearchTerm& token) { return token.token() == text; });
    if (tokens.size() != store_->searchTokens().size()) store_->setSearchTokens(std::move(tokens));
}

void SearchScopeController::insertOperator(const QString& keyword) {
    if (store_) store_->addSearchToken(keyword.toStdString());
}

void SearchScopeController::clearFilters() {
    // Tokens go, typed text stays; clearSearch() removes both.
    if (store_) store_->setSearchTokens({});
}

// --- Nothing found ---------------------------------------------------------------------------------

bool SearchScopeController::resultsIn() const {
    // A true answer needs results from the server, a query they belong to, and that query being
    // equal to the one in effect now.
    if (!store_ || !store_->serverResults() || !store_->activeSearchQuery()) return false;
    // A result of a search since superseded never stands for the newer one.
    return *store_->activeSearchQuery() == store_->effectiveSearchQuery();
}

bool SearchScopeController::emptySearching() const { return store_ && store_->isServerSearching(); }

QString SearchScopeController::emptyTitle() const {
    const auto q = query();
    std::string words;
    // Free words come first: the terms invoice and march give “invoice march”, with a space put in
    // from the second word on.
    for (const auto& term : q.textTerms()) words += (words.empty() ? "" : " ") + term.value;
    // A query made of operators alone has no words, so its description stands in. If there is no
    // store or the calendar cannot be made, the quotes stay empty.
    if (words.empty() && store_) {
        UErrorCode status = U_ZERO_ERROR;
        const std::unique_ptr<icu::Calendar> calendar(icu::Calendar::createInstance(status));
        if (U_SUCCESS(status))
            words = q.humanDescription(*calendar, timeLocale(), store_->environment().clock->now());
    }
    return "Nothing for “" + QString::fromStdString(words) + "”";
}

QString SearchScopeController::emptyMessage() const {
    const auto looked = description();
    return looked.isEmpty() ? QStringLiteral("Try fewer words or another spelling.")
                            : "Looked for: " + looked + ".";
}

QString SearchScopeController::emptyActionTitle() const {
    const auto q = query();
    // Account scope is offered for widening before folder scope, so a search limited in both ways
    // is widened one step at a time. The first test is for a selected profile that limits the
    // search without a term of its own. An empty title means there is nothing to widen.
    if ((!q.hasAccountTerm() && currentProfile()) || !q.accountNames().empty() || !q.profileNames().empty())
        return profilesExist() ? QStringLiteral("Search All Profiles") : QStringLiteral("Search All Accounts");
    if (!q.mailboxTerms().empty()) return QStringLiteral("Search Anywhere");
    return {};
}

void SearchScopeController::widen() {
    if (!store_) return;
    const auto title = emptyActionTitle();
    // The title doubles as the decision, which keeps the button's text and its effect in step; the
    // wording here has to match emptyActionTitle().
    if (title == QLatin1String("Search Anywhere"))
        store_->setFolderToken(std::nullopt);
    else if (!title.isEmpty())
        store_->setAccountToken(everywhereTerm());
}

void SearchScopeController::clearSearch() {
    if (!store_) return;
    store_->setSearchTokens({});
    store_->setSearchText("");
}

}  // namespace corvane
