/*
 * Supplies one shared empty base, built on first use, and a tab lookup that answers for any
 * position without reading out of range.
 */
#include "MessageRows/ListBase.h"

namespace corvane {

const ListBase& ListBase::empty() {
    static const ListBase base;
    return base;
}

TabTarget ListBase::target(std::ptrdiff_t i) const {
    if (i >= 0) {
        const auto index = static_cast<std::size_t>(i);
        if (index < targets.size()) return targets[index];
        if (index < tabs.size()) return TabTarget::builtIn(tabs[index]);
    }
    return TabTarget::builtIn(InboxTab::primary);
}

}  // namespace corvane
