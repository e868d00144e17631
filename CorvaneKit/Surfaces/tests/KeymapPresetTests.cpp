/*
 * Checks the built-in keymap presets: their bindings, names and stored form, and that the menu
 * keys do not collide on this platform. The bindings are tested in both directions, by looking a
 * sequence up in the keymap and by typing it into a KeyResolver, because a sequence could be
 * listed correctly and still be out of reach behind another one. Menu keys are gathered from two
 * sources, the actions and the extra cheat sheet rows, since a clash can arise between the two.
 */
#include "Surfaces/KeymapPreset.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <set>
#include <string>

#include "Support/LinuxWording.h"
#include "Surfaces/CheatSheet.h"
#include "Surfaces/KeyResolver.h"

namespace corvane {
namespace {

using namespace std::chrono_literals;

TEST(KeymapPreset, EveryPresetResolvesEveryBoundSequenceToOneAction) {
    // The numbers count actions, not sequences, so an action with two keys adds one. A preset that
    // gains or loses a bound action needs its number changed here. The custom preset is left out
    // because it has no keymap of its own, as the end of the test checks.
    const std::map<KeymapPreset::Value, std::size_t> boundActions{{KeymapPreset::corvane, 33},
                                                                  {KeymapPreset::gmail, 22},
                                                                  {KeymapPreset::superhuman, 21},
                                                                  {KeymapPreset::outlook, 8},
                                                                  {KeymapPreset::appleMail, 0}};
    for (const auto& [preset, count] : boundActions) {
        SCOPED_TRACE(KeymapPreset(preset).rawValue());
        const std::optional<Keymap> keymap = KeymapPreset(preset).keymap();
        ASSERT_TRUE(keymap);
        EXPECT_EQ(keymap->bindings().size(), count);
        EXPECT_TRUE(keymap->conflicts().empty());
        std::set<std::string> seen;
        for (const auto& [action, list] : keymap->bindings()) {
            ASSERT_FALSE(list.empty());
            for (const KeySequence& s : list) {
                // The set spans all actions of the preset, so this also catches a sequence listed
                // twice under one action.
                EXPECT_TRUE(seen.insert(s.raw()).second) << s.raw() << " is bound twice";
                EXPECT_EQ(keymap->action(s), action) << s.raw();
                // Typed key by key, a second apart at most, it performs that action.
                KeyResolver resolver(*keymap, 1.0);
                const auto start = KeyResolver::TimePoint{} + 100s;
                const auto keys = s.keys();
                KeyResolver::Result result = resolver.resolve(keys[0], start);
                if (keys.size() == 2) {
                    // Fails if the preset also binds the first key alone to an action that would
                    // run at once, which would put the chord out of reach.
                    EXPECT_EQ(result, KeyResolver::Result::awaitingSecondKey()) << s.raw();
                    // Exactly one second after the first key is the last moment that still
                    // completes the chord.
                    result = resolver.resolve(keys[1], start + 1s);
                }
                EXPECT_EQ(result, KeyResolver::Result::perform(action)) << s.raw();
                EXPECT_FALSE(resolver.isAwaitingSecondKey());
            }
        }
    }
    EXPECT_FALSE(KeymapPreset(KeymapPreset::custom).keymap());
}

TEST(KeymapPreset, BindingsThatDifferBetweenPresets) {
    const Keymap corvane = *KeymapPreset(KeymapPreset::corvane).keymap();
    const Keymap gmail = *KeymapPreset(KeymapPreset::gmail).keymap();
    const Keymap superhuman = *KeymapPreset(KeymapPreset::superhuman).keymap();
    const Keymap outlook = *KeymapPreset(KeymapPreset::outlook).keymap();
    // For valid key texts only, since the result is dereferenced without a check.
    const auto s = [](std::string_view t) { return *KeySequence::validatedKeyText(t); };
    EXPECT_EQ(gmail.action(s("U")), ShortcutAction::toggleRead);
    EXPECT_EQ(corvane.action(s("u")), ShortcutAction::toggleRead);
    EXPECT_EQ(corvane.action(s("U")), ShortcutAction::unreadOnly);
    EXPECT_EQ(superhuman.action(s("gs")), ShortcutAction::goToFlagged);
    EXPECT_EQ(superhuman.action(s("gh")), ShortcutAction::goToSnoozed);
    EXPECT_EQ(corvane.action(s("gs")), ShortcutAction::goToSnoozed);
    EXPECT_EQ(corvane.action(s("gf")), ShortcutAction::goToFlagged);
    // Two sequences are bound, and the first one is what the user sees, so their order in the
    // preset matters.
    EXPECT_EQ(outlook.displayKey(ShortcutAction::toggleRead), "Q");
    EXPECT_EQ(outlook.sequences(ShortcutAction::toggleRead).size(), 2u);
    EXPECT_EQ(corvane.displayKey(ShortcutAction::replyAll), "\u21E7R");
    EXPECT_EQ(corvane.sequences(ShortcutAction::snooze), (std::vector{s("h"), s("b")}));
}

TEST(KeymapPreset, NamesAndStoredForm) {
    ASSERT_EQ(KeymapPreset::allCases().size(), 6u);
    // Raw values are matched by exact case, and the JSON form below is the bare raw value in
    // quotes. Renaming one would make stored settings unreadable.
    EXPECT_EQ(KeymapPreset::fromRawValue("custom"), KeymapPreset::custom);
    EXPECT_FALSE(KeymapPreset::fromRawValue("Custom"));
    EXPECT_EQ(decodeJson<KeymapPreset>("\"appleMail\""), KeymapPreset::appleMail);
    EXPECT_EQ(KeymapPreset(KeymapPreset::appleMail).displayName(), "Apple Mail");
    EXPECT_EQ(KeymapPreset(KeymapPreset::appleMail).summary(),
              "No single keys. Use the menu shortcuts, like Ctrl+R to reply.");
    EXPECT_EQ(KeymapPreset(KeymapPreset::gmail).summary(),
              "Gmail\u2019s keys: E archives, # deletes, G then I goes to the inbox.");
}

// Every menu key, ranges spelled out, as shown on this platform; each must name one command.
std::vector<std::pair<std::string, std::string>> menuKeysHere() {
    std::vector<std::pair<std::string, std::string>> out;
    for (const ShortcutAction action : ShortcutAction::allCases())
        if (auto keys = action.menuShortcutText()) out.emplace_back(*keys, action.rawValue());
    for (const CheatSheet::MenuRow& row : CheatSheet::menuRows()) {
        const std::string shown = LinuxWording::menuKeys(row.menu);
        const auto dots = shown.find("\u2026");
        if (dots == std::string::npos) {
            out.emplace_back(shown, row.title);
            continue;
        }
        // "Ctrl+1…Ctrl+9": the first key's modifiers with each digit.
        const std::string stem = shown.substr(0, dots - 1);
        for (char digit = '1'; digit <= '9'; ++digit) out.emplace_back(stem + digit, row.title);
    }
    return out;
}

TEST(KeymapPreset, MenuKeysStayDistinctAfterTheCtrlAndAltMapping) {
    const auto keys = menuKeysHere();
    // Twenty actions with a menu key, six menu rows with one key, and two ranges of nine digits
    // make 44.
    EXPECT_EQ(keys.size(), 20u + 6u + 2u * 9u);
    std::map<std::string, std::string> owner;
    for (const auto& [key, command] : keys) {
        // When the key is taken, emplace changes nothing and returns the existing entry, so the
        // message can name both commands.
        const auto [at, fresh] = owner.emplace(key, command);
        EXPECT_TRUE(fresh) << key << " is both " << at->second << " and " << command;
        const auto reserved = LinuxWording::desktopReservedKeys();
        EXPECT_EQ(std::find(reserved.begin(), reserved.end(), key), reserved.end())
            << key << " (" << command << ") is the desktop's";
    }
    // Without the overrides the mapping alone would have collided.
    EXPECT_TRUE(owner.contains("Alt+1") && owner.contains("Ctrl+1"));
}

}  // namespace
}  // namespace corvane
