// The search of the main window: completed operators turned into tokens, the effective query scoped
// to the selected profile, the one search task (store search after a short pause, then the servers
// after a longer one), the list while searching, and the row note of messages only the servers had.
#include <algorithm>
#include <chrono>
#include <map>
#include <memory>
#include <set>
#include <unordered_set>

#include <unicode/calendar.h>
#include <unicode/locid.h>

#include "MailStore/core/MailStore.h"
#include "MessageList/UnifiedInbox.h"
#include "Platform/Logger.h"
#include "Protocols/MailErrorText.h"
#include "Store/MessageLibrary.h"
#include "Support/AwaitAll.h"
#include "Support/ShortTime.h"
#include "Support/Text.h"
#include "Sync/ServerSearch.h"

namespace corvane {

namespace {

// Typing on within this pause costs no store work: the next keystroke cancels the task first.
constexpr auto storeSearchPause = std::chrono::milliseconds(120);
// The servers are asked only once the store results have stood this long.
constexpr auto serverSearchPause = std::chrono::milliseconds(450);
constexpr std::int64_t storeSearchLimit = 1000;
constexpr int serverHitsPerMailbox = 50;
constexpr int serverMailboxesPerAccount = 4;

std::unique_ptr<icu::Calendar> currentCalendar() {
    UErrorCode status = U_ZERO_ERROR;
    std::unique_ptr<icu::Calendar> calendar(icu::Calendar::createInstance(status));
    return U_SUCCESS(status) ? std::move(calendar) : nullptr;
}

SearchTerm profileTerm(const SearchProfile& profile) {
    return SearchTerm{SearchField::account, profile.name, false, false, std::string(SearchTerm::profileAlias)};
}

}  // namespace

// --- Input -----------------------------------------------------------------------------------------

bool MailStore::isSearchActive() const {
    return !SearchQuery::appendingParsed(searchTokens_, searchText_).terms.empty();
}

void MailStore::searchInputChanged() {
    auto extracted = SearchQuery::extractTokens(searchText_);
    if (extracted.chips.empty()) return restartSearch();
    std::vector<SearchTerm> kept;
    for (auto& term : extracted.chips)
        if (std::find(searchTokens_.begin(), searchTokens_.end(), term) == searchTokens_.end())
            kept.push_back(std::move(term));
    // Each assignment runs this again through its observer; the restarts keep a running search.
    if (searchText_ != extracted.remainder) setSearchText(std::move(extracted.remainder));
    if (kept.empty()) return restartSearch();
    auto tokens = searchTokens_;
    tokens.insert(tokens.end(), kept.begin(), kept.end());
    setSearchTokens(std::move(tokens));
    restartSearch();
}

void MailStore::addSearchToken(const std::string& text) {
    const auto operators = SearchQuery::parse(text).operatorTerms();
    if (!operators.empty()) {
        const SearchTerm& term = operators.front();
        if (std::find(searchTokens_.begin(), searchTokens_.end(), term) != searchTokens_.end()) return;
        auto tokens = searchTokens_;
        tokens.push_back(term);
        setSearchTokens(std::move(tokens));
        return;
    }
    const std::string trimmed(text::trimSpacesAndTabs(searchText_));
    setSearchText(trimmed.empty() ? text : trimmed + " " + text);
}

void MailStore::toggleSearchToken(const std::string& text) {
    const auto operators = SearchQuery::parse(text).operatorTerms();
    if (operators.empty()) return;
    auto tokens = searchTokens_;
    if (const auto found = std::find(tokens.begin(), tokens.end(), operators.front()); found != tokens.end())
        tokens.erase(found);
    else
        tokens.push_back(operators.front());
    setSearchTokens(std::move(tokens));
}

void MailStore::setAccountToken(std::optional<SearchTerm> term) {
    auto tokens = searchTokens_;
    std::erase_if(tokens, [](const SearchTerm& token) { return token.field == SearchField::account; });
    if (term) tokens.push_back(std::move(*term));
    setSearchTokens(std::move(tokens));
}

void MailStore::setFolderToken(std::optional<SearchTerm> term) {
    auto tokens = searchTokens_;
    std::erase_if(tokens, [](const SearchTerm& token) { return token.field == SearchField::in; });
    if (term) tokens.push_back(std::move(*term));
    setSearchTokens(std::move(tokens));
}

// --- Query and scope -------------------------------------------------------------------------------

SearchQuery MailStore::effectiveSearchQuery() const {
    SearchQuery query = SearchQuery::appendingParsed(searchTokens_, searchText_);
    if (query.hasAccountTerm()) return query;
    // The hooks take the store as the sidebar hands it to them; they only read it here.
    if (auto profile = navigationHooks().selectedProfile(const_cast<MailStore&>(*this)))
        query.terms.push_back(profileTerm(*profile));
    return query;
}

std::set<Uuid> MailStore::profileAccountIDs(const SearchTerm& term, const std::vector<SearchProfile>& profiles) {
    std::set<Uuid> ids;
    const std::string wanted = text::caseFolded(term.value);
    for (const auto& profile : profiles)
        if (profile.id == term.value || text::caseFolded(profile.name) == wanted)
            ids.insert(profile.accountIDs.begin(), profile.accountIDs.end());
    return ids;
}

std::vector<MailAccount> MailStore::accountsInSearchScope(const SearchQuery& query) const {
    const auto names = query.profileNames();
    if (names.empty()) return accounts_;
    const auto profiles = navigationHooks().profiles(const_cast<MailStore&>(*this));
    std::optional<std::set<Uuid>> include;
    std::set<Uuid> exclude;
    for (const auto& term : names) {
        const auto ids = profileAccountIDs(term, profiles);
        if (term.negated) {
            exclude.insert(ids.begin(), ids.end());
        } else {
            if (!include) include.emplace();
            include->insert(ids.begin(), ids.end());
        }
    }
    std::vector<MailAccount> scope;
    for (const auto& account : accounts_)
        if (!exclude.contains(account.id) && (!include || include->contains(account.id))) scope.push_back(account);
    return scope;
}

// --- The search task -------------------------------------------------------------------------------

void MailStore::setServerSearching(bool on) {
    if (requests_.isServerSearching == on) return;
    changeRequests([on](StoreRequests& requests) { requests.isServerSearching = on; });
}

void MailStore::rerunActiveSearch() {
    if (isSearchActive()) restartSearch();
}

void MailStore::restartSearch() {
    const bool active = isSearchActive();
    SearchQuery query = effectiveSearchQuery();
    if (activeSearchQuery_ && *activeSearchQuery_ == query && searchTask_) return;

    if (searchTask_) (*searchTask_)->cancel();
    searchTask_.reset();
    activeSearchQuery_.reset();
    serverHitIDs_.clear();
    setServerResults(std::nullopt);
    setServerSearching(false);
    if (!active || accounts_.empty()) return;

    activeSearchQuery_ = query;
    std::weak_ptr<MailStore> weak = weak_from_this();
    auto library = library_;
    auto clock = env_.clock;
    auto scope = accountsInSearchScope(query);
    // The pause runs from the keystroke: the task starts only once the list has shown what the
    // keystroke changed, which in a large mailbox takes a good part of the pause.
    const Clock::TimePoint searchAt = clock->monotonicNow() + storeSearchPause;
    searchTask_ = StoreTask::spawn(env_.main, [weak, library, clock, query, scope,
                                               searchAt](TaskHandle task) -> asio::awaitable<void> {
        // A cancelled pause ends early; the check below ends the task.
        auto pause = task->sleep(*clock, std::max(searchAt - clock->monotonicNow(), Clock::Duration::zero()));
        (void)co_await std::move(pause);
        if (task->isCancelled()) co_return;
        auto searching = library->search(query, scope, storeSearchLimit);
        std::vector<MessageSummary> found = co_await std::move(searching);
        auto self = weak.lock();
        if (!self || task->isCancelled() || self->activeSearchQuery_ != query) co_return;
        // An empty list is published too: no store hits shows no rows, not the mailbox.
        self->setServerResults(self->hidingPendingRemovalsShown(std::move(found)));
        self->refreshOpenThread();
        self.reset();
        auto server = runServerSearch(weak, task, query, scope);
        co_await std::move(server);
    });
}

// --- The server phase ------------------------------------------------------------------------------

bool MailStore::isWorthSearchingServers(const SearchQuery& query) {
    // Without a word to look for, only a folder term makes is:, has: and date terms narrow enough
    // for the servers: is:unread alone stays local.
    const bool hasWord = std::any_of(query.terms.begin(), query.terms.end(), [](const SearchTerm& term) {
        return !term.negated && (term.field == SearchField::text || term.field == SearchField::from ||
                                 term.field == SearchField::to || term.field == SearchField::subject);
    });
    return ServerSearch::isWorthSearching(query) && (hasWord || !query.mailboxTerms().empty());
}

asio::awaitable<void> MailStore::runServerSearch(std::weak_ptr<MailStore> weak, TaskHandle task, SearchQuery query,
                                                 std::vector<MailAccount> accounts) {
    if (!isWorthSearchingServers(query)) co_return;
    auto self = weak.lock();
    if (!self) co_return;
    auto targets = self->serverSearchTargets(query, accounts);
    if (targets.empty()) co_return;
    self->setServerSearching(true);
    auto clock = self->env_.clock;
    const auto executor = self->env_.main;
    self.reset();

    auto pause = task->sleep(*clock, serverSearchPause);
    (void)co_await std::move(pause);
    self = weak.lock();
    if (!self || task->isCancelled() || self->activeSearchQuery_ != query) co_return;
    self.reset();

    // One child per account at once; each account's session serialises its own mailboxes. The hits
    // are shown together once every account has answered, and newHits puts them newest first.
    std::vector<asio::awaitable<std::vector<MessageSummary>>> children;
    children.reserve(targets.size());
    for (auto& target : targets)
        children.push_back(searchServerTarget(std::move(target), query, serverHitsPerMailbox, task));
    auto joining = awaitAll(executor, std::move(children));
    // A child that could not finish contributes nothing; the others still count.
    const std::vector<MessageSummary> hits = joinedLists(co_await std::move(joining));

    self = weak.lock();
    if (!self || task->isCancelled() || self->activeSearchQuery_ != query) co_return;
    self->setServerSearching(false);
    const std::vector<MessageSummary> current = self->serverResults_.value_or(std::vector<MessageSummary>{});
    auto fresh = self->hidingPendingRemovalsShown(ServerSearch::newHits(hits, current));
    if (fresh.empty()) co_return;
    self->serverHitIDs_.clear();
    for (const auto& hit : fresh) self->serverHitIDs_.insert(hit.id());
    self->setServerResults(ServerSearch::merged(current, fresh));
}

std::vector<MailStore::ServerSearchTarget> MailStore::serverSearchTargets(
    const SearchQuery& query, const std::optional<std::vector<MailAccount>>& accounts) {
    std::vector<ServerSearchTarget> targets;
    for (const auto& account : accounts ? *accounts : accountsInSearchScope(query)) {
        if (!query.includesAccount(account.email, account.name)) continue;
        auto accountSession = session(account.id);
        if (!accountSession) continue;
        std::vector<ServerSearch::CandidateMailbox> candidates;
        if (const auto listed = mailboxes_.find(account.id); listed != mailboxes_.end())
            for (const auto& mailbox : listed->second)
                if (mailbox.isSelectable()) candidates.push_back({mailbox.path, mailbox.specialUse});
        std::optional<std::string> selected;
        if (selectedMailbox_ && selectedMailbox_->accountID == account.id) selected = selectedMailbox_->path;
        auto paths = ServerSearch::mailboxPaths(query, candidates, inboxPath(account.id), selected,
                                                serverMailboxesPerAccount);
        if (!paths.empty()) targets.push_back({account.id, std::move(accountSession), std::move(paths)});
    }
    return targets;
}

asio::awaitable<std::vector<MessageSummary>> MailStore::searchServerTarget(ServerSearchTarget target,
                                                                           SearchQuery query, int limit,
                                                                           TaskHandle task) {
    std::vector<MessageSummary> hits;
    for (const auto& path : target.paths) {
        if (task->isCancelled()) break;
        auto searching = target.session->search(query, path, limit);
        auto found = co_await std::move(searching);
        if (!found) {
            Logger("search").error("Corvane: server search failed: " + MailErrorText::message(found.error()));
            continue;
        }
        for (auto& summary : *found) {
            summary.accountID = target.account;
            hits.push_back(std::move(summary));
        }
    }
    co_return hits;
}

std::optional<std::string> MailStore::serverHitLabel(const std::vector<MessageSummary>& row) const {
    if (!isSearchActive() || serverHitIDs_.empty() || row.empty()) return std::nullopt;
    for (const auto& message : row)
        if (!serverHitIDs_.contains(message.id())) return std::nullopt;
    const MessageSummary* newest = &row.front();
    for (const auto& message : row)
        if (message.date > newest->date) newest = &message;
    std::optional<std::string> label;
    if (accounts_.size() >= 2)
        if (const auto owner = account(*newest)) label = owner->name.empty() ? owner->email : owner->name;
    const auto calendar = currentCalendar();
    if (!calendar) return "Found on server";
    return ServerSearch::subtitle(label, newest->date, env_.clock->now(), *calendar);
}

// --- The list while searching ----------------------------------------------------------------------

std::vector<MessageSummary> MailStore::searchResults() const {
    if (serverResults_) return *serverResults_;
    const SearchQuery query = effectiveSearchQuery();
    std::set<Uuid> inScope;
    for (const auto& account : accountsInSearchScope(query))
        if (query.includesAccount(account.email, account.name)) inScope.insert(account.id);
    const auto calendar = currentCalendar();
    if (!calendar) return {};
    const Date now = env_.clock->now();
    std::optional<Uuid> selectedAccount;
    if (selectedMailbox_) selectedAccount = selectedMailbox_->accountID;
    std::vector<MessageSummary> results;
    for (const auto& message : messages_) {
        const auto owner = message.accountID ? message.accountID : selectedAccount;
        // Rows of lists the store builds itself carry no real account and are never scoped out.
        const bool scoped = !owner || *owner == MailboxRef::virtualAccountID() || inScope.contains(*owner);
        if (scoped && query.matches(message, *calendar, now)) {
            results.push_back(message);
            // Tagged with its account as the store's results are, so that each row keeps its
            // identity (and its selection and place) when those take over.
            if (const auto account = searchRowAccount(message)) results.back().accountID = account;
        }
        // No more than the store search hands over: a large mailbox's every match would be
        // threaded, on every key, only to be replaced a moment later.
        if (results.size() >= static_cast<std::size_t>(storeSearchLimit)) break;
    }
    return results;
}

std::optional<Uuid> MailStore::searchRowAccount(const MessageSummary& message) const {
    if (message.accountID || !selectedMailbox_ || selectedMailbox_->accountID == MailboxRef::virtualAccountID())
        return std::nullopt;
    return selectedMailbox_->accountID;
}

std::map<std::string, std::string> MailStore::searchRowIDs(const std::set<std::string>& ids) const {
    std::map<std::string, std::string> rows;
    if (serverResults_ || ids.empty() || !isSearchActive()) return rows;
    // The UID first: it spares building the key of every loaded message.
    std::unordered_set<std::uint32_t> uids;
    for (const auto& id : ids)
        if (const auto uid = MessageSummary::uidInKey(id)) uids.insert(*uid);
    for (const auto& message : messages_) {
        if (!uids.contains(message.uid)) continue;
        const auto account = searchRowAccount(message);
        if (!account) continue;
        auto row = message.accountScopedID(*account);
        if (ids.contains(row)) rows.emplace(message.id(), std::move(row));
    }
    return rows;
}

std::optional<std::vector<SharedThread>> MailStore::searchResultThreads() {
    if (!isSearchActive()) return std::nullopt;
    // The list's own rows, shared rather than copied: what the count says is what the list shows.
    const auto& rows = listRows();
    if (const auto& key = listPipeline_->key(); !key || key->search.terms.empty()) return std::nullopt;
    return rows.visible;
}

std::string MailStore::searchDescription() const {
    const SearchQuery terms = SearchQuery::appendingParsed(searchTokens_, searchText_);
    const auto calendar = currentCalendar();
    std::string description =
        calendar ? terms.humanDescription(*calendar, timeLocale(), env_.clock->now()) : std::string();
    if (terms.hasAccountTerm()) return description;
    const auto profile = navigationHooks().selectedProfile(const_cast<MailStore&>(*this));
    if (!profile) return description;
    if (description.empty()) return "In " + profile->name;
    return description + " \u00B7 in " + profile->name;
}

}  // namespace corvane
