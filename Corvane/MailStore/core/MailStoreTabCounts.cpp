// The tab pills' counts: what each tab shows, as the list counts its rows.
#include <unordered_map>

#include "MailStore/core/MailOrganizer.h"
#include "MailStore/core/MailStore.h"

namespace corvane {

std::unordered_map<TabTarget, ListRows::Count> MailStore::tabTargetCounts() {
    auto counts = listRows().targetCounts;
    // Every custom tab's pill has a count, none at first.
    for (const auto& tab : organizer().layout.customTabs) counts.try_emplace(TabTarget::custom(tab.id), ListRows::Count{});
    return counts;
}

}  // namespace corvane
