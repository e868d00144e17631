#pragma once
// The attachments page's state and rules: the catalogue as last loaded, the filter text, the kind
// filter and the stored layout, and what the page shows from them (loading, nothing yet, nothing
// matching, the list or the grid). The texts of tiles and rows are built here too.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "Store/AttachmentItem.h"
#include "Store/AttachmentKind.h"

namespace corvane {

class AttachmentsBrowser {
public:
    enum class Content { loading, empty, noMatch, list, grid };

    // Where the layout is kept, shared by every browser; "list" shows rows, anything else the grid.
    static constexpr std::string_view layoutKey = "attachmentsBrowserLayout";
    // At most this many items are ever listed.
    static constexpr std::int64_t limit = 2000;

    struct KindEntry {
        std::optional<AttachmentKind> kind;  // none: "All Files"
        std::string title;
        std::string symbol;  // empty for "All Files"
    };

    // The catalogue's items from the page's messages, at most `limit`.
    static std::vector<AttachmentItem> catalogue(const std::vector<MessageSummary>& messages);

    // A finished load: the items replace the old ones; the filter and kind stay.
    void loadedItems(std::vector<AttachmentItem> items);
    const std::vector<AttachmentItem>& all() const { return all_; }
    bool loaded() const { return loaded_; }

    std::string query;
    std::optional<AttachmentKind> kind;
    std::string layout = "grid";

    // The items the kind and the text let through, in the catalogue's order.
    std::vector<AttachmentItem> visible() const;
    Content content() const;
    // The header's count: every item (not only the visible ones), once loaded.
    std::optional<std::int64_t> count() const;
    // "All Files", then each kind that occurs, in the kinds' order, with its count.
    std::vector<KindEntry> kindMenu() const;
    // "Show All Files": no kind, no text.
    void showAll();

    // "report.pdf from Ann: click to preview".
    static std::string tileHelp(const AttachmentItem& item);
    // "report.pdf, from Ann, 15 Dec 2026", given the date as spoken.
    static std::string tileAccessibleLabel(const AttachmentItem& item, std::string_view date);
    // The message's subject, "(no subject)" when empty.
    static std::string rowSubject(const AttachmentItem& item);

private:
    std::vector<AttachmentItem> all_;
    bool loaded_ = false;
};

}  // namespace corvane
