/*
 * Computes the next selection and focus from the current ones and the visible rows, returning new
 * values rather than changing its arguments.
 */
#include "MessageList/ListSelection.h"

#include <algorithm>

namespace corvane::ListSelection {

Extended extend(const std::set<std::string>& selected, const std::optional<std::string>& focus,
                const std::vector<std::string>& rows, std::int64_t step) {
    if (rows.empty()) return {selected, focus};
    const auto at = focus ? std::find(rows.begin(), rows.end(), *focus) : rows.end();
    if (at == rows.end()) {
        const std::string& row = step < 0 ? rows.back() : rows.front();
        return {{row}, row};
    }
    const auto last = static_cast<std::int64_t>(rows.size()) - 1;
    const std::int64_t position = at - rows.begin();
    // Clamped without overflow for any step.
    const std::int64_t target = step > 0 ? (step >= last - position ? last : position + step)
                                         : (step <= -position ? 0 : position + step);
    const std::string& t = rows[static_cast<std::size_t>(target)];
    // With nothing selected, the focused row counts as the start of the range, so the first step
    // selects both rows.
    std::set<std::string> result = selected.empty() ? std::set<std::string>{*focus} : selected;
    // With {B, C} selected and the focus on C, a step up lands on B and drops C. At either end the
    // clamped target is the focus itself; the second test keeps that row from being dropped.
    if (result.contains(t) && t != *focus) {
        result.erase(*focus);
    } else {
        result.insert(t);
    }
    return {std::move(result), t};
}

std::optional<std::string> focusAfterRemoving(const std::set<std::string>& removed,
                                              const std::vector<std::string>& rows) {
    // Index of the lowest removed row in the list. Removing B and D from A, B, C, D gives 3;
    // nothing follows, so the backward search returns C.
    std::optional<std::size_t> last;
    for (std::size_t i = 0; i < rows.size(); ++i)
        if (removed.contains(rows[i])) last = i;
    if (!last) return std::nullopt;
    for (std::size_t i = *last + 1; i < rows.size(); ++i)
        if (!removed.contains(rows[i])) return rows[i];
    // The decrement happens within the test, so index 0 is still visited and the unsigned counter
    // ends the loop without being used after wrapping.
    for (std::size_t i = *last; i-- > 0;)
        if (!removed.contains(rows[i])) return rows[i];
    return std::nullopt;
}

}  // namespace corvane::ListSelection
