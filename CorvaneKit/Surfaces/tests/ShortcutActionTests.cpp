/*
 * Pins the shortcut actions: their stored texts, the command each one maps onto, and the titles
 * and key texts shown in menus. The tests walk allCases, so a new action changes the counts here
 * and has to be placed on purpose. The raw texts tie the tests together, because they are used for
 * JSON and are also compared with the texts of the mapped commands.
 */
#include "Surfaces/ShortcutAction.h"

#include <gtest/gtest.h>

#include <set>
#include <string>

#include "Surfaces/TriageAction.h"

namespace corvane {
namespace {

TEST(ShortcutAction, IdsRoundTripAndUnknownTextsAreRefused) {
    ASSERT_EQ(ShortcutAction::allCases().size(), 36u);
    EXPECT_EQ(ShortcutAction::allCases().front().rawValue(), "next");
    // The enumerator is spelled delete_ because delete is a C++ keyword, but the stored text is
    // plain "delete". That is why "delete_" is refused below.
    EXPECT_EQ(ShortcutAction::allCases()[7].rawValue(), "delete");
    EXPECT_EQ(ShortcutAction::allCases().back().rawValue(), "toggleProfileStamps");
    for (const ShortcutAction action : ShortcutAction::allCases()) {
        EXPECT_EQ(ShortcutAction::fromRawValue(action.rawValue()), action);
        const auto json = encodeJson(action);
        ASSERT_TRUE(json);
        EXPECT_EQ(decodeJson<ShortcutAction>(*json), action) << *json;
    }
    // Matching is exact, so a capital letter is enough to refuse a text. "commandBar" is the name
    // of a triage action but not of a shortcut.
    for (const std::string text : {"commandBar", "Archive", "delete_", ""})
        EXPECT_FALSE(ShortcutAction::fromRawValue(text)) << text;
    EXPECT_FALSE(decodeJson<ShortcutAction>("\"commandBar\""));
}

TEST(ShortcutAction, EachActionMapsOntoAtMostOneCommandOfTheSameName) {
    int triage = 0, list = 0, goTo = 0, reader = 0, none = 0;
    std::set<TriageAction::Value> triageImages;
    for (const ShortcutAction action : ShortcutAction::allCases()) {
        // Each has_value adds 0 or 1, so the sum counts how many kinds of command claim this
        // action. More than one would make the order of the branches below decide its meaning.
        const int mapped = action.triageAction().has_value() + action.listAction().has_value() +
                           action.goToDestination().has_value() + action.readerCommand().has_value();
        ASSERT_LE(mapped, 1) << action.rawValue();
        if (auto t = action.triageAction()) {
            ++triage;
            triageImages.insert(*t);
            EXPECT_EQ(t->rawValue(), action.rawValue());
        } else if (auto l = action.listAction()) {
            ++list;
            EXPECT_EQ(l->rawValue(), action.rawValue());
        } else if (action.goToDestination()) {
            // No text is compared for destinations; the places table below pins them one by one.
            ++goTo;
        } else if (auto r = action.readerCommand()) {
            ++reader;
            EXPECT_EQ(r->rawValue(), action.rawValue());
        } else {
            ++none;
        }
    }
    // The five counts add up to 12 + 6 + 5 + 4 + 9 = 36, the size of allCases, so an action that
    // moves from one kind to another upsets two of them.
    EXPECT_EQ(triage, 12);
    EXPECT_EQ(list, 6);
    EXPECT_EQ(goTo, 5);
    EXPECT_EQ(reader, 4);
    EXPECT_EQ(none, 9);
    // The command bar is the one triage action that no shortcut may lead to.
    EXPECT_FALSE(triageImages.contains(TriageAction::commandBar));
    const std::pair<ShortcutAction, GoToDestination> places[] = {
        {ShortcutAction::goToInbox, GoToDestination::inbox},
        {ShortcutAction::goToSnoozed, GoToDestination::snoozed},
        {ShortcutAction::goToDrafts, GoToDestination::drafts},
        {ShortcutAction::goToToReply, GoToDestination::toReply},
        {ShortcutAction::goToFlagged, GoToDestination::flagged}};
    for (const auto& [action, place] : places)
        EXPECT_EQ(action.goToDestination(), place) << action.rawValue();
}

TEST(ShortcutAction, TextsAndMenuKeysAsShownHere) {
    const ShortcutAction noReply = ShortcutAction::noReplyNeeded;
    // The apostrophe is the typographic U+2019, so a plain ASCII one in the title would fail.
    EXPECT_EQ(noReply.title(), "Doesn\u2019t Need a Reply");
    EXPECT_EQ(ShortcutAction(ShortcutAction::snooze).symbolName(),
              ShortcutAction(ShortcutAction::goToSnoozed).symbolName());
    EXPECT_EQ(ShortcutAction(ShortcutAction::forward).group(), ShortcutGroup::compose);
    EXPECT_EQ(ShortcutGroup(ShortcutGroup::reader).title(), "Reader");

    int withMenuKey = 0;
    for (const ShortcutAction action : ShortcutAction::allCases())
        withMenuKey += action.menuShortcutText().has_value();
    // The other 16 actions have no menu key text; snooze, checked at the end, is one of them.
    EXPECT_EQ(withMenuKey, 20);
    const std::pair<ShortcutAction, std::string> shown[] = {
        {ShortcutAction::reply, "Ctrl+R"},       {ShortcutAction::replyAll, "Ctrl+Shift+R"},
        {ShortcutAction::search, "Ctrl+Alt+F"},  {ShortcutAction::delete_, "Ctrl+Backspace"},
        {ShortcutAction::next, "Down"},          {ShortcutAction::extendUp, "Shift+Up"},
        {ShortcutAction::archive, "Ctrl+Alt+A"}, {ShortcutAction::toggleRead, "Ctrl+Alt+U"},
        {ShortcutAction::allProfiles, "Alt+0"},  {ShortcutAction::toggleProfileStamps, "Ctrl+Alt+0"},
    };
    for (const auto& [action, text] : shown) EXPECT_EQ(action.menuShortcutText(), text) << action.rawValue();
    EXPECT_FALSE(ShortcutAction(ShortcutAction::snooze).menuShortcutText());
}

}  // namespace
}  // namespace corvane
