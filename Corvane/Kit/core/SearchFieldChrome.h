#pragma once
// The recessed rounded box that frames any one-line input; its border turns into the focus
// colour while the input has keyboard focus.
namespace corvane {

struct SearchFieldChrome {
    static constexpr double minimumHeight = 28;
    static constexpr double cornerRadius = 7;
    static constexpr double horizontalPadding = 8;

    static constexpr double borderWidth(bool focused) { return focused ? 2 : 0.75; }
};

}  // namespace corvane
