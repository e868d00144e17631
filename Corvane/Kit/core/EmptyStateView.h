#pragma once
// What a pane shows when it has nothing to show: line art, a title, an explanation, two buttons.
namespace corvane {

struct EmptyStateView {
    static constexpr double artSize = 56;
    static constexpr double maximumWidth = 320;

    // A button shows only when it has both its title and its action.
    static constexpr bool showsButton(bool hasTitle, bool hasAction) { return hasTitle && hasAction; }
    // The button row (and its padding) is there once either title is given, even without actions.
    static constexpr bool showsButtonRow(bool hasActionTitle, bool hasSecondaryTitle) {
        return hasActionTitle || hasSecondaryTitle;
    }
};

}  // namespace corvane
