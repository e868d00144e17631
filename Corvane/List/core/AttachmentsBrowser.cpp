/*
 * Works out what the page shows from the loaded items and the public query, kind and layout
 * fields. Until loadedItems has run, content answers loading and count has no value. After that
 * the answers are computed afresh on each call, so a caller may set the fields directly and ask
 * again, with no cached result to refresh.
 */
#include "List/core/AttachmentsBrowser.h"

#include <fmt/format.h>

#include "Store/AttachmentCatalog.h"

namespace corvane {

std::vector<AttachmentItem> AttachmentsBrowser::catalogue(const std::vector<MessageSummary>& messages) {
    return AttachmentCatalog::build(messages, limit);
}

void AttachmentsBrowser::loadedItems(std::vector<AttachmentItem> items) {
    all_ = std::move(items);
    loaded_ = true;
}

std::vector<AttachmentItem> AttachmentsBrowser::visible() const {
    return AttachmentCatalog::filter(all_, kind, query);
}

AttachmentsBrowser::Content AttachmentsBrowser::content() const {
    if (!loaded_) return Content::loading;
    // The catalogue is tested before the filter, so a leftover search text over no items reads as
    // empty and not as noMatch.
    if (all_.empty()) return Content::empty;
    if (visible().empty()) return Content::noMatch;
    return layout == "list" ? Content::list : Content::grid;
}

std::optional<std::int64_t> AttachmentsBrowser::count() const {
    if (!loaded_) return std::nullopt;
    return static_cast<std::int64_t>(all_.size());
}

std::vector<AttachmentsBrowser::KindEntry> AttachmentsBrowser::kindMenu() const {
    std::vector<KindEntry> entries{{std::nullopt, "All Files", {}}};
    // Counted over all_, not visible(), so typing a query or picking a kind leaves the menu's
    // entries and numbers as they are.
    const auto counts = AttachmentCatalog::counts(all_);
    for (const auto kindCase : AttachmentKind::allCases()) {
        const auto found = counts.find(kindCase);
        if (found == counts.end()) continue;
        entries.push_back({kindCase, fmt::format("{} ({})", kindCase.title(), found->second),
                           std::string(kindCase.symbolName())});
    }
    return entries;
}

void AttachmentsBrowser::showAll() {
    kind.reset();
    query.clear();
}

std::string AttachmentsBrowser::tileHelp(const AttachmentItem& item) {
    return item.name + " from " + item.senderName() + ": click to preview";
}

std::string AttachmentsBrowser::tileAccessibleLabel(const AttachmentItem& item, std::string_view date) {
    return fmt::format("{}, from {}, {}", item.name, item.senderName(), date);
}

std::string AttachmentsBrowser::rowSubject(const AttachmentItem& item) {
    return item.message.subject.empty() ? std::string("(no subject)") : item.message.subject.str();
}

}  // namespace corvane
