/*
 * Checks key sequences and the keymap that binds them to actions: parsing, lookup, clashes,
 * changes and JSON. A sequence is one key or a chord of two, so two bindings clash when they are
 * equal or when one is the first key of the other. Lookups and conflict reports follow the order
 * in which the actions are declared, not the order in which a test lists its bindings. A change
 * through set is checked for clashes first and leaves the keymap alone if it finds one.
 */
#include "Surfaces/Keymap.h"

#include <gtest/gtest.h>

namespace corvane {
namespace {

// For valid texts only; the refused ones are tested directly through validatedKeyText.
KeySequence seq(std::string_view text) {
    auto s = KeySequence::validatedKeyText(text);
    EXPECT_TRUE(s) << text;
    return *s;
}

TEST(KeySequence, ValidTextsAndTheirShownAndSpokenForms) {
    struct Case {
        std::string_view text;
        std::string_view shown;  // empty: not a key sequence
        std::string_view spoken;
    };
    // Length is counted in Unicode scalars, not bytes: "é" as one scalar takes two bytes and is a
    // single key. Upper case means Shift for a letter such as "E", and spaces and control
    // characters are refused in either position.
    const Case cases[] = {
        {"e", "E", "E"},
        {"E", "\u21E7E", "Shift E"},
        {"gi", "G I", "G then I"},
        {"gg", "G G", "G then G"},
        {"Ub", "\u21E7U B", "Shift U then B"},
        {"#", "#", "#"},
        {"?", "?", "?"},
        {";", ";", ";"},
        {"!", "!", "!"},
        {"\xC3\xA9", "\xC3\x89", "\xC3\x89"},  // é, one scalar: shown upper-cased, not as a shifted key
        {"", "", ""},
        {"abc", "", ""},
        {" ", "", ""},
        {"g ", "", ""},
        {"\t", "", ""},
        {"\x7F", "", ""},
        {"\x01", "", ""},
        {"\xEF\x9C\x80", "", ""},  // U+F700, an arrow key as the platform reports it
        {"e\xCC\x81", "", ""},     // é typed as two scalars
        {"\xE2\x80\xA8", "", ""},  // line separator
        {"\xFF", "", ""},          // not UTF-8
    };
    for (const Case& c : cases) {
        const auto s = KeySequence::validatedKeyText(c.text);
        if (c.shown.empty()) {
            EXPECT_FALSE(s) << c.text;
            continue;
        }
        ASSERT_TRUE(s) << c.text;
        EXPECT_EQ(s->displayText(), c.shown);
        EXPECT_EQ(s->spokenText(), c.spoken);
    }
    // Case is part of a sequence, so "E" and "e" can be bound to different actions.
    EXPECT_NE(seq("E"), seq("e"));
    EXPECT_TRUE(seq("gi").isChord());
    EXPECT_FALSE(seq("g").isChord());
}

TEST(Keymap, LookupsFollowDeclarationOrder) {
    // A keymap holding a duplicate: the earlier action in declaration order wins.
    const Keymap keymap(Keymap::Bindings{{ShortcutAction::archive, {seq("e")}},
                                         {ShortcutAction::next, {seq("j"), seq("e")}},
                                         {ShortcutAction::goToInbox, {seq("gi")}},
                                         {ShortcutAction::star, {}}});
    // Archive is listed first above, yet next wins because it is declared earlier.
    EXPECT_EQ(keymap.action(seq("e")), ShortcutAction::next);
    EXPECT_EQ(keymap.action(seq("gi")), ShortcutAction::goToInbox);
    // "g" only begins a chord here and is not bound itself. hasChord is the question that tells
    // the two apart, and it looks at first keys only, so "i" gives false.
    EXPECT_FALSE(keymap.action(seq("g")));
    EXPECT_TRUE(keymap.hasChord("g"));
    EXPECT_FALSE(keymap.hasChord("i"));
    EXPECT_EQ(keymap.displayKey(ShortcutAction::next), "J");
    // An empty list and a missing action both mean that there is no key to show.
    EXPECT_FALSE(keymap.displayKey(ShortcutAction::star));
    EXPECT_FALSE(keymap.primary(ShortcutAction::reply));
    // Four bindings go in, and star with its empty list is dropped.
    EXPECT_EQ(Keymap::nonEmptyBindings(keymap.bindings()).bindings().size(), 3u);
}

TEST(Keymap, ConflictsAreReportedOnTheLaterBindingWithTheirWording) {
    const Keymap keymap(Keymap::Bindings{{ShortcutAction::next, {seq("g")}},
                                         {ShortcutAction::goToInbox, {seq("gi")}},
                                         {ShortcutAction::archive, {seq("e"), seq("e")}},
                                         {ShortcutAction::star, {seq("e")}}});
    // Next is not reported for its clash with "G I"; only the later goToInbox is. The repeated "e"
    // within archive is no conflict either, but the same key on star is.
    const std::vector<KeymapConflict> expected{
        KeymapConflict::prefix(seq("gi"), seq("g"), ShortcutAction::next),
        KeymapConflict::duplicate(seq("e"), ShortcutAction::archive),
    };
    EXPECT_EQ(keymap.conflicts(), expected);
    EXPECT_EQ(expected[0].clashDescription(), "\u201CG I\u201D clashes with \u201CG\u201D (Next Message).");
    EXPECT_EQ(expected[1].clashDescription(),
              "\u201C"
              "E\u201D is already used for Archive.");

    // A duplicate with an earlier action is reported before a prefix clash with a later one.
    EXPECT_EQ(keymap.conflict(seq("g"), ShortcutAction::reply),
              KeymapConflict::duplicate(seq("g"), ShortcutAction::next));
    // "gx" and the action's own "gi" share a first key, but neither is the start of the other, so
    // the only clash is with "g".
    EXPECT_EQ(keymap.conflict(seq("gx"), ShortcutAction::goToInbox),
              KeymapConflict::prefix(seq("gx"), seq("g"), ShortcutAction::next));
    // The action's own sequences clash by prefix only.
    const Keymap own(Keymap::Bindings{{ShortcutAction::goToInbox, {seq("gi")}}});
    EXPECT_EQ(own.conflict(seq("g"), ShortcutAction::goToInbox),
              KeymapConflict::prefix(seq("g"), seq("gi"), ShortcutAction::goToInbox));
    EXPECT_FALSE(own.conflict(seq("gi"), ShortcutAction::goToInbox));
}

TEST(Keymap, SetReplacesTheActionsKeysOrChangesNothing) {
    Keymap keymap(Keymap::Bindings{{ShortcutAction::archive, {seq("e")}},
                                   {ShortcutAction::snooze, {seq("h"), seq("b")}}});
    const Keymap before = keymap;
    // A refused change returns the conflict, while an empty result means the change was made.
    EXPECT_EQ(keymap.set(seq("e"), ShortcutAction::snooze),
              KeymapConflict::duplicate(seq("e"), ShortcutAction::archive));
    EXPECT_EQ(keymap, before);

    // Had "h" stayed bound to snooze, "hb" would clash with it as a prefix. The old keys are left
    // out of the check because the new one replaces them all.
    EXPECT_FALSE(keymap.set(seq("hb"), ShortcutAction::snooze));  // its own old keys are replaced
    EXPECT_EQ(keymap.sequences(ShortcutAction::snooze), std::vector{seq("hb")});

    // Clearing archive frees "e", so the very change refused above now succeeds.
    EXPECT_FALSE(keymap.set(std::nullopt, ShortcutAction::archive));
    EXPECT_FALSE(keymap.set(seq("e"), ShortcutAction::snooze));
    EXPECT_EQ(keymap.sequences(ShortcutAction::snooze), std::vector{seq("e")});
    EXPECT_TRUE(keymap.sequences(ShortcutAction::archive).empty());
}

TEST(Keymap, StoredForm) {
    const Keymap keymap(Keymap::Bindings{{ShortcutAction::archive, {seq("e")}},
                                         {ShortcutAction::snooze, {seq("h"), seq("b")}},
                                         {ShortcutAction::star, {}}});
    const auto json = encodeJson(keymap);
    ASSERT_TRUE(json);
    // Actions and their key lists alternate in one flat array. The actions come in neither the
    // order given above nor alphabetical order, while the keys of one action keep their order,
    // because the first is the one displayed.
    EXPECT_EQ(*json, R"({"bindings":["archive",["e"],"star",[],"snooze",["h","b"]]})");
    EXPECT_EQ(decodeJson<Keymap>(*json), keymap);  // empty lists kept
    EXPECT_EQ(encodeJson(Keymap()), R"({"bindings":[]})");

    const auto notAKey = decodeJson<Keymap>(R"({"bindings":["archive",["abc"]]})");
    ASSERT_FALSE(notAKey);
    EXPECT_EQ(notAKey.error().reason, "Not a key sequence: abc");
    // Refused in turn: no bindings field, an action without its key list, and a name that is not
    // accepted as an action.
    for (const std::string_view bad :
         {R"({})", R"({"bindings":["archive"]})", R"({"bindings":["commandBar",["k"]]})"})
        EXPECT_FALSE(decodeJson<Keymap>(bad)) << bad;
}

}  // namespace
}  // namespace corvane
