#pragma once
// Everything the sidebar list shows, worked out from the store in one pass: whether the profile
// tiles appear, the attention row, and the rows of the Inboxes, Favorites and Accounts sections
// in order, each with its texts, count, tint and the mailbox it selects. The view only lays the
// rows out; every rule of what appears and what it says lives here.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "Accounts/MailboxRef.h"
#include "Organize/UnifiedFolder.h"
#include "Support/Date.h"
#include "Support/Uuid.h"

#include <unicode/uversion.h>

U_NAMESPACE_BEGIN
class Calendar;
U_NAMESPACE_END

namespace corvane {

class MailStore;
class Mailbox;

struct SidebarRow {
    // filter: the Accounts section's folder filter field; folderGroup: an account's heading above
    // its folders that match the filter.
    enum class Kind { header, mailbox, accountInbox, account, placeholder, filter, folderGroup };
    Kind kind = Kind::mailbox;
    std::string key;    // sections: "inboxes", "favorites", "accounts"; else unique within the list
    std::string title;
    std::string symbol;
    // "accent", "inkFaint", or the name of one of the kit's fixed colours.
    std::string tint = "accent";
    std::int64_t count = 0;
    std::string noun = "unread";
    bool dimmed = false;
    int indent = 0;
    std::string help;
    std::optional<MailboxRef> ref;  // what choosing the row selects; none: not selectable
    bool expanded = true;           // headers and account groups
    // Account rows and account inbox rows.
    std::optional<Uuid> accountID;
    int colorIndex = 0;
    std::string initials;
    // The account's badge from the profile book: a symbol, an emoji, a short label (each may be empty).
    std::string badgeSymbol, badgeEmoji, badgeLabel;
    bool attention = false;
    std::string statusLabel, statusSymbol, statusHelp, trailingSymbol;
    bool statusActs = false;  // the status line opens the account form
    std::string accessibleName;
    // What choosing the row does, for a screen reader (account rows); empty for others.
    std::string accessibleHint;
    // Rows of the Favorites section: what their context menu acts on.
    enum class Favorite { none, unified, toReply, filter, pin };
    Favorite favorite = Favorite::none;
    std::optional<UnifiedFolder> unified;
    std::optional<Uuid> itemID;  // the filter's or the pin's
};

// One of the "Show in Favorites" switches.
struct SidebarFavoriteToggle {
    std::string id;  // a unified folder's raw value, or "toReply"
    std::string title;
    bool shown = false;
};

struct SidebarAttentionEntry {
    Uuid accountID;
    std::string title;  // "name — short label"
    std::string help;
    bool opensForm = false;  // password or sign-in: the account form; else a retry
};

// One tile of the profile switcher: All, a profile, or New Profile while there is none.
struct SidebarTile {
    enum class Mark { none, needsAttention, quiet };
    std::optional<Uuid> profileID;  // none: All, or New Profile
    bool isNewProfile = false;
    std::string title;
    std::string symbol;    // the glyph's symbol; empty: the monogram
    std::string monogram;
    std::int64_t count = 0;
    bool isSelected = false;
    Mark mark = Mark::none;
    std::optional<int> colorIndex;  // the profile's colour; none: the theme's
    std::string help;
    // The commands a screen reader offers beside the tile's press: a profile's tile opens its
    // editor with this one.
    static constexpr const char* editAction = "Edit Profile";
    std::vector<std::string> accessibleActions;
};

struct SidebarContent {
    bool showsTiles = false;
    std::vector<SidebarTile> tiles;
    std::vector<SidebarAttentionEntry> attention;
    std::vector<SidebarRow> rows;

    // "1 account needs attention", "3 accounts need attention"; empty with none.
    std::string attentionText() const;

    // `calendar` is the person's, for the profiles' quiet hours. A folder filter that holds more
    // than spaces and tabs lists the matching folders of every shown account instead of the groups.
    static SidebarContent build(MailStore& store, bool showsProfiles, Date now, const icu::Calendar& calendar,
                                std::string_view folderFilter = {});
    // More than five shown accounts, or more than 40 folders between them, Inboxes counted.
    static bool showsFolderFilter(const MailStore& store);
    // Every unified folder the shown accounts can have, hidden or not, in the favourites' order,
    // then To Reply.
    static std::vector<SidebarFavoriteToggle> favoriteToggles(MailStore& store);
    // The label of one folder of an account (symbol, count, dimming, indentation, full path).
    static SidebarRow mailboxRow(const Uuid& account, const Mailbox& mailbox, bool flat);
};

}  // namespace corvane
