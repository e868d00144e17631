#pragma once
// What the settings window shows and where it goes: the current pane, the search text and its
// results, the selected result, and the brief highlight of a revealed setting. Plain C++ on the
// main thread; the wait before and after the highlight runs on a scheduler port, so tests drive
// it in virtual time.
#include <chrono>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "Kit/core/SettingID.h"

namespace corvane {

class SettingsNavigator {
public:
    // Runs `work` once after `delay`, unless the returned cancel function ran first.
    using Cancel = std::function<void()>;
    using Schedule = std::function<Cancel(std::chrono::milliseconds delay, std::function<void()> work)>;

    static constexpr std::chrono::milliseconds highlightDelay{150};     // the new pane lays out first
    static constexpr std::chrono::milliseconds highlightDuration{1000};

    SettingsNavigator(Schedule schedule, SettingsPane pane = SettingsPane::general);
    ~SettingsNavigator();
    SettingsNavigator(const SettingsNavigator&) = delete;
    SettingsNavigator& operator=(const SettingsNavigator&) = delete;

    SettingsPane pane() const { return pane_; }
    const std::string& query() const { return query_; }
    std::optional<SettingID> selectedResult() const { return selectedResult_; }
    std::optional<SettingID> highlight() const { return highlight_; }

    // True when the query, blanks and tabs trimmed from both ends, is not empty.
    bool isSearching() const;
    // The settings the query finds, best first.
    std::vector<SettingID> searchResults() const;

    // A pane chosen in the sidebar.
    void selectPane(SettingsPane pane);
    // Every change of the text clears the selected result.
    void setQuery(std::string query);
    // Shows the setting's pane, then lights the setting up briefly.
    void reveal(SettingID setting);
    // Return in the search field: the selected result, else the first.
    void submitSearch();
    // Up (-1) and Down (+1) in the search field, clamped to the results.
    void moveSelection(int step);
    // A router request taken: leaves the search and goes to the setting, or to the pane.
    void consumeRequest(SettingsPane pane, std::optional<SettingID> setting);
    // The window closed: the running highlight stops where it is.
    void disappear();

    // Called after every change of what is shown.
    void onChange(std::function<void()> observer) { observer_ = std::move(observer); }

private:
    void changed();
    void setHighlight(std::optional<SettingID> setting);
    void cancelHighlight();

    Schedule schedule_;
    SettingsPane pane_;
    std::string query_;
    std::optional<SettingID> selectedResult_;
    std::optional<SettingID> highlight_;
    Cancel cancelHighlight_;
    std::function<void()> observer_;
};

}  // namespace corvane
