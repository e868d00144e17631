/*
 * Holds the settings window's navigation state and notifies one observer of changes. Search
 * submission, arrow keys and requests for a setting all end in reveal, which switches the pane and
 * starts a two-stage highlight timer. cancelHighlight_ belongs to the stage still pending; the
 * destructor calls it because the scheduled work captures this object.
 */
#include "Settings/core/SettingsNavigator.h"

#include <algorithm>

#include "Surfaces/SettingsSearch.h"

namespace corvane {

SettingsNavigator::SettingsNavigator(Schedule schedule, SettingsPane pane) : schedule_(std::move(schedule)), pane_(pane) {}

SettingsNavigator::~SettingsNavigator() { cancelHighlight(); }

bool SettingsNavigator::isSearching() const {
    return query_.find_first_not_of(" \t") != std::string::npos;
}

std::vector<SettingID> SettingsNavigator::searchResults() const {
    std::vector<SettingID> results;
    for (const auto& entry : SettingsSearch::search(query_, SettingIDs::searchEntries())) {
        if (const auto id = SettingIDs::fromRawValue(entry.id)) results.push_back(*id);
    }
    return results;
}

void SettingsNavigator::selectPane(SettingsPane pane) {
    if (pane_ == pane) return;
    pane_ = pane;
    changed();
}

void SettingsNavigator::setQuery(std::string query) {
    if (query_ == query) return;
    query_ = std::move(query);
    selectedResult_.reset();
    changed();
}

void SettingsNavigator::reveal(SettingID setting) {
    // A selection is kept only during a search; consumeRequest clears the query first, so its
    // reveal selects nothing.
    selectedResult_ = isSearching() ? std::optional(setting) : std::nullopt;
    pane_ = SettingIDs::pane(setting);
    cancelHighlight();
    // Reset directly, not through setHighlight, so the observer hears of the pane and the
    // highlight in one call.
    highlight_.reset();
    changed();
    // Lit after the pane has laid out, dark again a second later; a later reveal cancels both.
    cancelHighlight_ = schedule_(highlightDelay, [this, setting] {
        // The second stage is scheduled before lighting up because setHighlight calls the
        // observer. If that calls reveal again, it must find this timer to cancel.
        cancelHighlight_ = schedule_(highlightDuration, [this] {
            cancelHighlight_ = nullptr;
            setHighlight(std::nullopt);
        });
        setHighlight(setting);
    });
}

void SettingsNavigator::submitSearch() {
    auto target = selectedResult_;
    if (!target) {
        const auto results = searchResults();
        if (results.empty()) return;
        target = results.front();
    }
    reveal(*target);
}

void SettingsNavigator::moveSelection(int step) {
    const auto results = searchResults();
    if (results.empty()) return;
    const auto last = static_cast<long>(results.size()) - 1;
    // With five results and no selection, Down starts at 0 and Up at 4. From index 4, Down gives
    // 5, which is clamped to 4. A selection no longer among the results counts as none.
    long target = step > 0 ? 0 : last;
    if (selectedResult_) {
        const auto found = std::find(results.begin(), results.end(), *selectedResult_);
        if (found != results.end()) target = (found - results.begin()) + step;
    }
    reveal(results[static_cast<std::size_t>(std::clamp(target, 0L, last))]);
}

void SettingsNavigator::consumeRequest(SettingsPane pane, std::optional<SettingID> setting) {
    query_.clear();
    selectedResult_.reset();
    if (setting) return reveal(*setting);
    pane_ = pane;
    changed();
}

void SettingsNavigator::disappear() { cancelHighlight(); }

void SettingsNavigator::changed() {
    if (observer_) observer_();
}

void SettingsNavigator::setHighlight(std::optional<SettingID> setting) {
    if (highlight_ == setting) return;
    highlight_ = setting;
    changed();
}

void SettingsNavigator::cancelHighlight() {
    // The member is emptied before the call, so each cancel function runs at most once, even if it
    // leads back here.
    if (auto cancel = std::exchange(cancelHighlight_, nullptr)) cancel();
}

}  // namespace corvane
