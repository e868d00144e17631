/*
 * Answers questions about single settings from one constant table, and turns that table into
 * entries for the settings search. Lookups by SettingID cast the id to an index, so the rows have
 * to stay in the enum's order; the reverse lookup compares raw strings instead. Titles are the one
 * part not served straight from the table: they pass through LinuxWording once, on first use, and
 * are then kept until the program ends. searchEntries joins the rows with the sidebar groups and
 * pane titles from SettingsPanes and returns strings that the caller owns.
 */
#include "Kit/core/SettingID.h"

#include <array>
#include <string>

#include "Support/LinuxWording.h"

namespace corvane::SettingIDs {

namespace {

// The keyword lists, one per setting in declaration order.
constexpr std::string_view k0[] = {"dark mode", "light mode", "theme", "colors", "colours", "midnight", "nord", "solarized", "rose pine", "graphite", "paper"};
// The number in each name is the enumerator's value, so k1 goes with defaultApp, whose value is 1.
// Only the reference in the table row makes the link, so a list swapped for another still compiles
// and gives two settings each other's words.
constexpr std::string_view k1[] = {"mailto", "links", "handler"};
constexpr std::string_view k2[] = {"startup", "launch", "login items"};
constexpr std::string_view k3[] = {"menubar", "status", "extra"};
constexpr std::string_view k4[] = {"badge", "number", "dock"};
constexpr std::string_view k5[] = {"imap", "smtp", "server", "password", "sign in", "remove"};
constexpr std::string_view k6[] = {"aliases", "identities", "reply-to", "bcc", "catch-all"};
constexpr std::string_view k7[] = {"color", "ring"};
// Supplies the spelling that the title "Account colour" lacks.
constexpr std::string_view k8[] = {"password needed", "sign in again", "re-authenticate", "reauth", "error", "failing"};
constexpr std::string_view k9[] = {"pause", "resume", "disable", "stop"};
constexpr std::string_view k10[] = {"groups", "desks", "work", "home", "tiles", "reorder", "rename"};
constexpr std::string_view k11[] = {"do not disturb", "working hours", "schedule", "notifications", "silent", "weekend"};
constexpr std::string_view k12[] = {"screener", "gatekeeper", "block", "allow", "blocked"};
constexpr std::string_view k13[] = {"primary", "updates", "promotions", "paper trail", "categories"};
constexpr std::string_view k14[] = {"custom tabs", "receipts"};
constexpr std::string_view k15[] = {"needs reply", "waiting", "sidebar"};
constexpr std::string_view k16[] = {"smart mailboxes", "filter"};
constexpr std::string_view k17[] = {"mute", "unmute", "threads"};
constexpr std::string_view k18[] = {"appearance", "night", "invert", "light"};
constexpr std::string_view k19[] = {"serif", "new york", "typeface", "font", "system", "sf"};
constexpr std::string_view k20[] = {"threads", "threading"};
constexpr std::string_view k21[] = {"chat", "classic", "letters"};
constexpr std::string_view k22[] = {"thread", "layout", "conversation layout", "expand"};
constexpr std::string_view k23[] = {"compact", "comfortable", "rows"};
constexpr std::string_view k24[] = {"snippet", "message list"};
constexpr std::string_view k25[] = {"font", "zoom", "larger", "smaller"};
constexpr std::string_view k26[] = {"email address", "tooltip"};
constexpr std::string_view k27[] = {"bundle", "collapse"};
constexpr std::string_view k28[] = {"trackpad", "swipe", "gestures", "vip", "vips first"};
constexpr std::string_view k29[] = {"rich text", "plain text", "markdown", "html", "format"};
constexpr std::string_view k30[] = {"undo send", "delay", "outbox", "seconds"};
constexpr std::string_view k31[] = {"send later", "helper", "background", "snooze"};
constexpr std::string_view k32[] = {"sign-off", "footer"};
constexpr std::string_view k33[] = {"canned", "snippets", "variables"};
constexpr std::string_view k34[] = {"banner", "alerts", "push"};
constexpr std::string_view k35[] = {"vip", "primary", "who"};
constexpr std::string_view k36[] = {"per account", "do not disturb", "silent", "schedule"};
// Shares "do not disturb", "silent" and "schedule" with k11, so the profile and the account quiet
// hours both carry these words.
constexpr std::string_view k37[] = {"remind", "no reply", "due"};
constexpr std::string_view k38[] = {"filters", "automation", "move", "auto"};
constexpr std::string_view k39[] = {"log", "history"};
constexpr std::string_view k40[] = {"keys", "gmail", "superhuman", "apple mail", "outlook", "custom"};
constexpr std::string_view k41[] = {"remote images", "pictures", "trackers", "pixels"};
constexpr std::string_view k42[] = {"otp", "2fa", "one-time", "notch", "pellory", "sign-in links", "clipboard"};
constexpr std::string_view k43[] = {"verification", "one-time", "otp", "2fa"};
// "one-time", "otp" and "2fa" are in k42 as well; a word may belong to several settings, since
// nothing here requires keywords to be unique.
constexpr std::string_view k44[] = {"photos", "avatars", "people", "address book"};
constexpr std::string_view k45[] = {"desktop", "notification center"};
constexpr std::string_view k46[] = {"search", "index"};
constexpr std::string_view k47[] = {"app lock", "touch id", "password", "private notifications", "screen sharing", "kill switch", "filevault"};
constexpr std::string_view k48[] = {"lock screen", "preview", "hide sender", "banner"};
constexpr std::string_view k49[] = {"certificate", "self-signed", "proton bridge", "tls", "fingerprint"};
constexpr std::string_view k50[] = {"summary", "summaries", "apple intelligence", "on-device"};
constexpr std::string_view k51[] = {"rewrite", "more ideas", "reply ideas", "apple intelligence", "ai writing"};
constexpr std::string_view k52[] = {"mcp", "claude", "cursor", "agents"};
constexpr std::string_view k53[] = {"ollama", "lm studio", "api key", "openai", "anthropic", "rewrite"};
constexpr std::string_view k54[] = {"cache", "disk", "space", "limit"};
constexpr std::string_view k55[] = {"cache", "delete", "free space"};
constexpr std::string_view k56[] = {"version", "upgrade", "updater"};

// One setting's constant data. It holds only enums and views, so the whole table is built at
// compile time and reading a row copies no text.
struct SettingRow {
    // Has to equal the row's own index, because settingRow indexes by the id and does not compare
    // this field.
    SettingID id;
    // The text form that rawValue returns and fromRawValue matches. It has to be unique, as a
    // second row with the same text would never be reached by the scan.
    std::string_view raw;
    SettingsPane pane;
    std::string_view title;  // the product's words; localized once below
    // Points at one of the arrays above, which live as long as the program, so the span can be
    // handed out without a copy.
    std::span<const std::string_view> keywords;
};

// A new setting needs its enumerator, its row at the same position and a larger size here. Too
// many rows fail to compile, but too few do not: the remaining ones are filled with id 0
// (appearance) and empty texts.
constexpr std::array<SettingRow, 57> settingRows{{
    {SettingID::appearance, "appearance", SettingsPane::general, "Appearance and theme", k0},
    {SettingID::defaultApp, "defaultApp", SettingsPane::general, "Default email app", k1},
    {SettingID::openAtLogin, "openAtLogin", SettingsPane::general, "Open Corvane at login", k2},
    {SettingID::menuBar, "menuBar", SettingsPane::general, "Show Corvane in the menu bar", k3},
    {SettingID::dockBadge, "dockBadge", SettingsPane::general, "Show unread count on the Dock icon", k4},
    {SettingID::accounts, "accounts", SettingsPane::accounts, "Add or edit an account", k5},
    {SettingID::accountAddresses, "accountAddresses", SettingsPane::accounts, "Send-as addresses", k6},
    {SettingID::accountColour, "accountColour", SettingsPane::accounts, "Account colour", k7},
    {SettingID::accountsAttention, "accountsAttention", SettingsPane::accounts, "Accounts that need attention", k8},
    {SettingID::pauseSync, "pauseSync", SettingsPane::accounts, "Pause syncing an account", k9},
    {SettingID::profiles, "profiles", SettingsPane::profiles, "Profiles", k10},
    {SettingID::profileQuietHours, "profileQuietHours", SettingsPane::profiles, "Profile quiet hours", k11},
    {SettingID::screener, "screener", SettingsPane::inbox, "Screen first-time senders", k12},
    {SettingID::splitInbox, "splitInbox", SettingsPane::inbox, "Split the inbox into tabs", k13},
    {SettingID::customTabs, "customTabs", SettingsPane::inbox, "Your inbox tabs", k14},
    {SettingID::toReply, "toReply", SettingsPane::inbox, "Show To Reply", k15},
    {SettingID::sidebarFilters, "sidebarFilters", SettingsPane::inbox, "Sidebar filters", k16},
    {SettingID::mutedConversations, "mutedConversations", SettingsPane::inbox, "Muted conversations", k17},
    {SettingID::darkMail, "darkMail", SettingsPane::reading, "Mail in dark mode", k18},
    {SettingID::readerFont, "readerFont", SettingsPane::reading, "Reader font", k19},
    {SettingID::conversationView, "conversationView", SettingsPane::reading, "Group messages by conversation", k20},
    {SettingID::bubbles, "bubbles", SettingsPane::reading, "Show conversations as chat bubbles", k21},
    {SettingID::nativeThreadRows, "nativeThreadRows", SettingsPane::reading, "Native conversation rows", k22},
    {SettingID::listDensity, "listDensity", SettingsPane::reading, "List density", k23},
    {SettingID::previewLines, "previewLines", SettingsPane::reading, "Preview lines", k24},
    {SettingID::listTextSize, "listTextSize", SettingsPane::reading, "Text size", k25},
    {SettingID::senderAddressHover, "senderAddressHover", SettingsPane::reading, "Show sender address on hover", k26},
    {SettingID::groupBySender, "groupBySender", SettingsPane::reading, "Group by sender", k27},
    {SettingID::swipes, "swipes", SettingsPane::reading, "Swipe actions", k28},
    {SettingID::composeFormat, "composeFormat", SettingsPane::writing, "New messages start as", k29},
    {SettingID::undoSend, "undoSend", SettingsPane::writing, "Undo window", k30},
    {SettingID::backgroundHelper, "backgroundHelper", SettingsPane::writing, "Send scheduled mail when Corvane is closed", k31},
    {SettingID::signature, "signature", SettingsPane::writing, "Signature", k32},
    {SettingID::templates, "templates", SettingsPane::writing, "Templates", k33},
    {SettingID::notifications, "notifications", SettingsPane::notifications, "Show notifications for new messages", k34},
    {SettingID::notifyScope, "notifyScope", SettingsPane::notifications, "Notify for", k35},
    {SettingID::accountNotifications, "accountNotifications", SettingsPane::notifications, "Sound and quiet hours", k36},
    {SettingID::followUpReminders, "followUpReminders", SettingsPane::notifications, "Follow-up reminders", k37},
    {SettingID::rules, "rules", SettingsPane::rules, "Mail rules", k38},
    {SettingID::ruleActivity, "ruleActivity", SettingsPane::rules, "Recent rule activity", k39},
    {SettingID::shortcutPreset, "shortcutPreset", SettingsPane::shortcuts, "Keyboard shortcuts", k40},
    {SettingID::imageSenders, "imageSenders", SettingsPane::privacy, "Always load images from", k41},
    {SettingID::verificationCodes, "verificationCodes", SettingsPane::privacy, "Verification codes", k42},
    {SettingID::codeTidy, "codeTidy", SettingsPane::privacy, "Archive code mail after copying the code", k43},
    {SettingID::contacts, "contacts", SettingsPane::privacy, "Contacts access", k44},
    {SettingID::widgetSubjects, "widgetSubjects", SettingsPane::privacy, "Hide subjects in widgets", k45},
    {SettingID::spotlight, "spotlight", SettingsPane::privacy, "Show recent mail in Spotlight", k46},
    {SettingID::appLock, "appLock", SettingsPane::security, "Lock Corvane", k47},
    {SettingID::privateNotifications, "privateNotifications", SettingsPane::security, "Private notifications", k48},
    {SettingID::trustedCertificates, "trustedCertificates", SettingsPane::security, "Trusted server certificates", k49},
    {SettingID::summaries, "summaries", SettingsPane::ai, "TL;DR above long conversations", k50},
    {SettingID::writingHelp, "writingHelp", SettingsPane::ai, "Writing help", k51},
    {SettingID::aiApps, "aiApps", SettingsPane::ai, "Let AI apps use your mail", k52},
    {SettingID::aiModel, "aiModel", SettingsPane::ai, "Model", k53},
    {SettingID::storageLimit, "storageLimit", SettingsPane::storage, "Keep downloaded mail up to", k54},
    {SettingID::clearCache, "clearCache", SettingsPane::storage, "Clear cached mail", k55},
    {SettingID::updates, "updates", SettingsPane::updates, "Check for updates", k56},
}};

// Derived from the rows at compile time, so the list of cases cannot drift from the table. An
// array of its own is needed because allCases returns a span of bare ids, which the wider rows
// cannot provide.
constexpr auto settingOrder = [] {
    std::array<SettingID, settingRows.size()> ids{};
    for (std::size_t i = 0; i < settingRows.size(); ++i) ids[i] = settingRows[i].id;
    return ids;
}();

// Constant-time lookup by position: undoSend has the value 30 and so reads row 30, the one with
// k30. There is no bounds check, so an id made by casting a number has to be within 0 to 56.
const SettingRow& settingRow(SettingID id) { return settingRows[static_cast<std::size_t>(id)]; }

}  // namespace

// The span views static storage and stays valid for the whole run.
std::span<const SettingID> allCases() { return settingOrder; }

std::string_view rawValue(SettingID id) { return settingRow(id).raw; }

// Scans the rows for an exact, case-sensitive match: "dockBadge" gives SettingID::dockBadge, while
// "dockbadge" gives nullopt. Callers have to handle the empty result for text that names no
// setting.
std::optional<SettingID> fromRawValue(std::string_view raw) {
    for (const auto& row : settingRows)
        if (row.raw == raw) return row.id;
    return std::nullopt;
}

SettingsPane pane(SettingID id) { return settingRow(id).pane; }

// Returns a view into strings that are built once and never changed afterwards, so it stays valid
// after the call and repeated calls cost only an index.
std::string_view title(SettingID id) {
    // The first call words all 57 titles, whichever id was asked for. The language makes this
    // initialization run once even if several threads arrive together.
    static const auto localizedTitles = [] {
        // Owning strings, because the returned views need storage that outlives the call to
        // localized.
        std::array<std::string, settingRows.size()> texts;
        // Texts are stored by row index, which is why the id can index them below under the same
        // ordering rule as settingRow.
        for (std::size_t i = 0; i < settingRows.size(); ++i) texts[i] = LinuxWording::localized(settingRows[i].title);
        return texts;
    }();
    return localizedTitles[static_cast<std::size_t>(id)];
}

// The setting's own words only; the pane's title is added in searchEntries and does not appear
// here.
std::span<const std::string_view> keywords(SettingID id) { return settingRow(id).keywords; }

// Builds a fresh list on each call, in table order. The result shares no storage with the table,
// so the caller may keep or change it.
std::vector<SettingsSearchEntry> searchEntries() {
    // One flag per pane, indexed by the pane's value. The 14 has to grow with SettingsPane, or a
    // new pane's value would index past the end.
    std::array<bool, 14> inSidebar{};  // by pane
    // Flattens the groups first, so that each row below needs one array read instead of a search
    // through the nested vectors.
    for (const auto& group : SettingsPanes::sidebarGroups())
        for (const auto pane : group) inSidebar[static_cast<std::size_t>(pane)] = true;
    std::vector<SettingsSearchEntry> entries;
    // An upper bound, as skipped rows leave capacity unused; it keeps the vector from reallocating
    // while entries are added.
    entries.reserve(settingRows.size());
    for (const auto& row : settingRows) {
        // The groups currently name all 14 panes, so no row is skipped and 57 entries come out. A
        // pane taken out of the sidebar groups takes its settings out of the search here.
        if (!inSidebar[static_cast<std::size_t>(row.pane)]) continue;
        // The title comes from title(), not from row.title, so that the entry holds the localized
        // wording. The keywords start empty and are filled below.
        SettingsSearchEntry entry{std::string(row.raw), std::string(SettingsPanes::rawValue(row.pane)),
                                  std::string(title(row.id)), {}};
        // The extra slot is for the pane's title: updates has three words of its own and ends with
        // four, the last being "Updates".
        entry.keywords.reserve(row.keywords.size() + 1);
        for (const auto keyword : row.keywords) entry.keywords.emplace_back(keyword);
        // Added in its displayed form, capitals included, unlike the lower-case words before it.
        entry.keywords.emplace_back(SettingsPanes::title(row.pane));
        entries.push_back(std::move(entry));
    }
    return entries;
}

}  // namespace corvane::SettingIDs
