/*
 * Checks how NotificationSettings are read from stored JSON, written back and changed per account,
 * and which raw values and titles the scopes carry. Loading gives a usable value for every
 * document tried here, falling back to defaults where something can't be read. Encoding is
 * compared as exact text and by loading it again, so a change to the stored form shows up on both
 * sides. Lookups and updates share the accounts map, where an account without an entry reads as
 * the defaults.
 */
#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "Triage/NotificationSettings.h"

namespace corvane {
namespace {

// The same ids appear as text in the JSON below; the lookups find the loaded entries only while
// both spellings name the same id.
const Uuid kWork = *Uuid::parse("0F3A2C1E-8B7D-4E55-9A10-3C2B1D0E9F11");
const Uuid kHome = *Uuid::parse("7C1D2E3F-4A5B-4C6D-8E9F-A0B1C2D3E4F5");

// With 1320 and 420 this equals the JSON in `good` below. Each field differs from its default, so
// an entry that fell back to defaults can't pass for it.
AccountNotificationSettings quietAt(int start, int end) {
    return {.enabled = false, .sound = "Glass", .quietHours = QuietHours(start, end, true)};
}

// Damaged documents load as far as they can: the defaults take over key by key, and one bad
// account entry discards them all.
TEST(NotificationSettings, LoadToleratesDamagedDocuments) {
    // The quotes belong to the string because it is spliced into a JSON array. Accounts are stored
    // there as a flat list, id, entry, id, entry, which is why an odd length can't be read.
    const std::string work = "\"0F3A2C1E-8B7D-4E55-9A10-3C2B1D0E9F11\"";
    const std::string workLower = "\"0f3a2c1e-8b7d-4e55-9a10-3c2b1d0e9f11\"";
    const std::string home = "\"7C1D2E3F-4A5B-4C6D-8E9F-A0B1C2D3E4F5\"";
    const std::string good =
        R"({"enabled":false,"sound":"Glass","quietHours":{"start":1320,"end":420,"allWeekend":true}})";
    // A schemaVersion of the wrong type costs the whole document, so scope "all" comes out as
    // primary. A bad scope costs only itself: "everything" becomes primary while the account
    // beside it stays. In the same way, bad accounts leave the scope alone, and null counts as a
    // missing key.
    const struct {
        std::optional<std::string> stored;
        std::int64_t version;
        NotifyScope scope;
        // Counts the accounts in the map, not the array elements: two ids with their two entries
        // make four elements but 2 here.
        std::size_t entries;
    } cases[] = {
        {std::nullopt, 1, NotifyScope::primary, 0},
        {"", 1, NotifyScope::primary, 0},
        {"not json", 1, NotifyScope::primary, 0},
        {"[1,2]", 1, NotifyScope::primary, 0},
        {"{}", 1, NotifyScope::primary, 0},
        {R"({"schemaVersion":"1","scope":"all"})", 1, NotifyScope::primary, 0},  // whole document unreadable
        {R"({"schemaVersion":1.5,"scope":"all"})", 1, NotifyScope::primary, 0},
        {R"({"schemaVersion":7,"scope":"all","accounts":[]})", 7, NotifyScope::all, 0},
        {R"({"schemaVersion":null,"scope":null,"accounts":null})", 1, NotifyScope::primary, 0},
        {R"({"scope":"everything","accounts":[)" + work + "," + good + "]}", 1, NotifyScope::primary, 1},
        {R"({"scope":"VIPs","accounts":[)" + work + ",{}]}", 1, NotifyScope::primary, 1},
        {R"({"scope":7,"accounts":[)" + workLower + "," + good + "]}", 1, NotifyScope::primary, 1},
        {R"({"scope":"vips","accounts":[)" + work + "," + good + "," + home + ",{}]}", 1, NotifyScope::vips,
         2},
        {R"({"scope":"none","accounts":{"x":1}})", 1, NotifyScope::none, 0},
        {R"({"scope":"none","accounts":[)" + work + "]}", 1, NotifyScope::none, 0},  // odd length
        {R"({"scope":"none","accounts":["not-a-uuid",{}]})", 1, NotifyScope::none, 0},
        {R"({"scope":"none","accounts":[)" + work + "," + good + "," + home +
             R"(,{"quietHours":{"start":0,"allWeekend":false}}]})",
         1, NotifyScope::none, 0},  // one entry lacks quietHours.end: every entry goes
        {R"({"scope":"none","accounts":[)" + work + R"(,{"enabled":"yes"}]})", 1, NotifyScope::none, 0},
        {R"({"scope":"all","extra":{"a":[1]},"accounts":[)" + work + "," + good + "]}", 1, NotifyScope::all,
         1},
    };
    for (const auto& c : cases) {
        const auto settings = NotificationSettings::load(c.stored);
        const std::string what = c.stored.value_or("(absent)");
        EXPECT_EQ(settings.schemaVersion, c.version) << what;
        EXPECT_EQ(settings.scope, c.scope) << what;
        EXPECT_EQ(settings.accounts.size(), c.entries) << what;
    }

    // What the entries hold: a stored start outside the day stays as stored; {} reads as the defaults;
    // an id written twice keeps the later pair.
    const auto loaded = NotificationSettings::load(
        R"({"accounts":[)" + work +
        R"(,{"enabled":true,"sound":"Ping","quietHours":{"start":1500,"end":420,"allWeekend":false}},)" +
        home + ",{}," + workLower + "," + good + "]}");
    // The first pair for this id says "Ping" and 1500, the later one, in lower case, "Glass" and
    // 1320. Full equality shows that the later entry replaces the first rather than merging with
    // it, and that the case of an id doesn't matter.
    EXPECT_EQ(loaded.settings(kWork), quietAt(1320, 420));
    EXPECT_EQ(loaded.settings(kHome), AccountNotificationSettings{});
    // Needs a document of its own, since above the later pair has already replaced the start of
    // 1500.
    const auto outside = NotificationSettings::load(
        R"({"accounts":[)" + work + R"(,{"quietHours":{"start":1500,"end":420,"allWeekend":false}}]})");
    // Must stop the test on failure, because the next line reaches through the optional.
    ASSERT_TRUE(outside.settings(kWork).quietHours);
    // The last minute of a day is 1439, so loading neither clamps 1500 nor drops the quiet hours.
    EXPECT_EQ(outside.settings(kWork).quietHours->start, 1500);
}

// One entry sets every field and the other only the sound, so the round trip covers both present
// and absent quiet hours.
TEST(NotificationSettings, EncodesAndLoadsBackEqual) {
    NotificationSettings settings(NotifyScope::vips,
                                  {{kWork, quietAt(1320, 420)}, {kHome, {.sound = "none"}}});
    const auto bytes = settings.encoded();
    ASSERT_TRUE(bytes);
    EXPECT_EQ(NotificationSettings::load(*bytes), settings);
    // Equal values must hash alike, or a loaded copy would not be found in a hashed container.
    EXPECT_EQ(std::hash<NotificationSettings>{}(NotificationSettings::load(*bytes)),
              std::hash<NotificationSettings>{}(settings));

    // Ids upper-case, quiet hours only where set, an empty map as [].
    EXPECT_EQ(*NotificationSettings(NotifyScope::all, {{kHome, {}}}).encoded(),
              R"({"accounts":["7C1D2E3F-4A5B-4C6D-8E9F-A0B1C2D3E4F5",{"enabled":true,"sound":"default"}],)"
              R"("schemaVersion":1,"scope":"all"})");
    EXPECT_EQ(*NotificationSettings().encoded(), R"({"accounts":[],"schemaVersion":1,"scope":"primary"})");
}

// An update hands the callback the stored entry, or the defaults if there is none, and stores the
// result even when the callback changes nothing.
TEST(NotificationSettings, AccountEntriesAndUpdates) {
    NotificationSettings settings;
    EXPECT_EQ(settings.settings(kWork), (AccountNotificationSettings{true, "default", std::nullopt}));
    settings.updateAccount(kWork, [](AccountNotificationSettings&) {});
    EXPECT_EQ(settings.accounts.size(), 1u);  // stored even though it equals the defaults
    EXPECT_EQ(settings.accounts.at(kWork), AccountNotificationSettings{});
    // The second update must see the first one's result: "Hero" survives when enabled is switched
    // off.
    settings.updateAccount(kWork, [](AccountNotificationSettings& entry) { entry.sound = "Hero"; });
    settings.updateAccount(kWork, [](AccountNotificationSettings& entry) { entry.enabled = false; });
    EXPECT_EQ(settings.settings(kWork), (AccountNotificationSettings{false, "Hero", std::nullopt}));
    EXPECT_EQ(settings.settings(kHome), AccountNotificationSettings{});
}

TEST(NotificationSettings, ScopesAndSounds) {
    const struct {
        NotifyScope scope;
        const char* raw;
        const char* title;
    } rows[] = {{NotifyScope::all, "all", "All New Mail"},
                {NotifyScope::primary, "primary", "Primary Only"},
                {NotifyScope::vips, "vips", "VIPs Only"},
                {NotifyScope::none, "none", "None"}};
    // Stops on a different length, because the loop indexes allCases() by row and would otherwise
    // read past its end or skip a scope.
    ASSERT_EQ(NotifyScope::allCases().size(), std::size(rows));
    for (std::size_t i = 0; i < std::size(rows); ++i) {
        EXPECT_EQ(NotifyScope::allCases()[i], rows[i].scope);
        EXPECT_EQ(rows[i].scope.rawValue(), rows[i].raw);
        EXPECT_EQ(rows[i].scope.title(), rows[i].title);
        EXPECT_EQ(NotifyScope::fromRawValue(rows[i].raw), rows[i].scope);
    }
    // Raw values are case-sensitive, which is also why a stored "VIPs" loads as primary above.
    EXPECT_FALSE(NotifyScope::fromRawValue("All"));
    EXPECT_EQ(NotificationSound::systemSounds.front(), "Basso");
    EXPECT_EQ(NotificationSound::systemSounds.back(), "Tink");
}

}  // namespace
}  // namespace corvane
