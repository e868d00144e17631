#pragma once
// Which of the main toolbar's commands the person shows, in their order. Items are named by their
// stable identifiers, so a saved arrangement stays valid however titles change.
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace corvane {

class ToolbarArrangement {
public:
    // Every identifier the toolbar knows, in its declared order.
    static const std::vector<std::string>& allItems();
    // What a first launch shows: the triage commands and the replies.
    static const std::vector<std::string>& defaultItems();

    ToolbarArrangement() : shown_(defaultItems()) {}
    // A saved arrangement: unknown and repeated identifiers are dropped, so an arrangement written
    // by a later version still loads. Nothing saved means the default set.
    static ToolbarArrangement restored(const std::optional<std::vector<std::string>>& saved);

    const std::vector<std::string>& shown() const { return shown_; }
    // The known items not shown, in declared order: what the person can add.
    std::vector<std::string> available() const;
    bool isDefault() const { return shown_ == defaultItems(); }

    // Puts a known, hidden item at `position` (clamped; past the end appends). False when nothing
    // changed.
    bool add(std::string_view id, int position);
    bool remove(std::string_view id);
    // Moves a shown item to `position` among the shown ones (clamped).
    bool move(std::string_view id, int position);
    void reset() { shown_ = defaultItems(); }

private:
    std::vector<std::string> shown_;
};

}  // namespace corvane
