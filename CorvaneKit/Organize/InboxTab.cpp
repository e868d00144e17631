#include "Organize/InboxTab.h"

#include <array>

namespace corvane {

namespace {
constexpr std::array<InboxTab, 4> kInboxTabCases{InboxTab::primary, InboxTab::updates, InboxTab::promotions,
                                         InboxTab::paperTrail};
}  // namespace

std::string_view InboxTab::rawValue() const {
    switch (value_) {
        case primary: return "primary";
        case updates: return "updates";
        case promotions: return "promotions";
        case paperTrail: return "paperTrail";
    }
    return "primary";
}

std::optional<InboxTab> InboxTab::fromRawValue(std::string_view text) {
    for (const InboxTab tab : kInboxTabCases)
        if (tab.rawValue() == text) return tab;
    return std::nullopt;
}

std::span<const InboxTab> InboxTab::allCases() { return kInboxTabCases; }

std::string_view InboxTab::title() const {
    switch (value_) {
        case primary: return "Primary";
        case updates: return "Updates";
        case promotions: return "Promotions";
        case paperTrail: return "Paper Trail";
    }
    return "Primary";
}

std::string_view InboxTab::symbol() const {
    switch (value_) {
        case primary: return "person.2";
        case updates: return "bell";
        case promotions: return "tag";
        case paperTrail: return "doc.text";
    }
    return "person.2";
}

void JsonCodec<InboxTab>::write(const JsonWriter& out, InboxTab value) { out.string(value.rawValue()); }

JsonResult<InboxTab> JsonCodec<InboxTab>::read(const JsonReader& in) {
    auto text = in.string();
    if (!text) return std::unexpected(std::move(text.error()));
    if (const auto tab = InboxTab::fromRawValue(*text)) return *tab;
    return std::unexpected(in.error("unknown case"));
}

}  // namespace corvane
