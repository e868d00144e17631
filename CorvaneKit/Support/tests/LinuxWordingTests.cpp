/*
 * Checks how texts and key names written for the Mac are turned into their Linux form. localized
 * rewrites phrases in a sentence, while menuKeys and spokenKeys turn shortcut glyphs into the text
 * shown in a menu and the text read aloud. Besides fixed examples, the tests walk the override
 * tables themselves, so a new entry is checked without a new case here.
 */
#include "Support/LinuxWording.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <tuple>

namespace corvane {
namespace {

TEST(LinuxWording, SaysTheLinuxCounterpartOfEveryPlatformName) {
    // Swapping single words would not give these results. "Saved in Keychain" gains an article,
    // "your Mac's Keychain" becomes "your keyring", and "Touch ID or" goes altogether. A longer
    // phrase has to win over a shorter one inside it: replacing "Quick Look" alone would leave
    // "Previews with Preview". The capital of "Keyring" stays at the start of a text and in button
    // titles, but is dropped within a sentence.
    const std::pair<std::string, std::string> cases[] = {
        {"This Mac isn't connected to the internet.", "This computer isn't connected to the internet."},
        {"The certificate of h isn't valid until 1 Jan 2030. Check your Mac's date and time.",
         "The certificate of h isn't valid until 1 Jan 2030. Check your computer's date and time."},
        {"issued by X, which this Mac doesn't trust.", "issued by X, which this computer doesn't trust."},
        {"Your sign-in is kept only in your Mac's Keychain and renews itself.",
         "Your sign-in is kept only in your keyring and renews itself."},
        {"Keychain access was denied.", "Keyring access was denied."},
        {"Waiting for Keychain access. Click to sign in instead.",
         "Waiting for keyring access. Click to sign in instead."},
        {"The password couldn't be saved in the Keychain (",
         "The password couldn't be saved in the keyring ("},
        {"Saved in Keychain", "Saved in the keyring"},
        {"Keychain: ", "Keyring: "},
        {"Try Keychain Again", "Try Keyring Again"},
        {"Corvane is locked. Unlock it with Touch ID or your password, then run the shortcut again.",
         "Corvane is locked. Unlock it with your password, then run the shortcut again."},
        {"Show unread count on the Dock icon", "Show unread count on the panel icon"},
        {"Show recent mail in Spotlight", "Show recent mail in desktop search"},
        {"When the Mac sleeps or the screen locks", "When the computer sleeps or the screen locks"},
        {"Part of Tandrel — 14 Mac apps", "Part of Tandrel — 14 apps"},
        {"Previews with Quick Look", "Opens a preview"},
        {"Quick Look", "Preview"},
        {"Rules run on this Mac as mail arrives.", "Rules run on this computer as mail arrives."},
        {"Ask the person to unlock Corvane on their Mac.",
         "Ask the person to unlock Corvane on their computer."},
    };
    for (const auto& [mac, here] : cases) EXPECT_EQ(LinuxWording::localized(mac), here) << mac;
}

TEST(LinuxWording, LeavesOtherWordsAlone) {
    // Only whole words: names that merely contain a platform word stay as they are.
    for (const std::string text : {"The server closed the connection.", "Macintosh HD", "MacBook",
                                   "app.tandrel.corvane.keychain", "Docker", "iMac", "Spotlights", ""}) {
        // Docker contains Dock and iMac contains Mac, yet both stay. So does the dotted name,
        // which ends in keychain in lower case.
        EXPECT_EQ(LinuxWording::localized(text), text);
    }
    for (const auto& entry : LinuxWording::overrides()) {
        // An empty phrase is found at every position of a text, so no entry may have one.
        EXPECT_FALSE(entry.from.empty());
        EXPECT_EQ(LinuxWording::localized(entry.to), entry.to) << "an override must not be overridden again";
    }
}

TEST(LinuxWording, MenuKeysSayCtrlAndAlt) {
    const std::tuple<std::string, std::string, std::string> cases[] = {
        {"\u2318K", "Ctrl+K", "Control K"},
        {"\u21E7\u2318R", "Ctrl+Shift+R", "Control Shift R"},
        {"\u2325\u2318F", "Ctrl+Alt+F", "Control Alt F"},
        {"\u2318\u232B", "Ctrl+Backspace", "Control Backspace"},
        {"\u21E7\u2318\u21A9", "Ctrl+Shift+Return", "Control Shift Return"},
        {"\u21E7\u2193", "Shift+Down", "Shift Down Arrow"},
        {"\u2318\u2190", "Ctrl+Left", "Control Left Arrow"},
        {"\u2318\u238B", "Ctrl+Escape", "Control Escape"},
        {"\u2318/", "Ctrl+/", "Control /"},
        {"\u23181\u2026\u23189", "Ctrl+1\u2026Ctrl+9", "Control 1 to Control 9"},
        // Settled by the override table: the plain mapping would give Ctrl+A (select all), Ctrl+Shift+U
        // (Unicode entry) and Ctrl+digits (the favourites).
        {"\u2303\u2318A", "Ctrl+Alt+A", "Control Alt A"},
        {"\u21E7\u2318U", "Ctrl+Alt+U", "Control Alt U"},
        {"\u23031\u2026\u23039", "Alt+1\u2026Alt+9", "Alt 1 to Alt 9"},
        {"\u23030", "Alt+0", "Alt 0"},
        // Each profile's own key.
        {"\u23033", "Alt+3", "Alt 3"},
        {"\u23039", "Alt+9", "Alt 9"},
        // Keys already written in this desktop's names read as those names.
        {"Super+Space", "Super+Space", "Super Space"},
        {"Ctrl+PgDown", "Ctrl+PgDown", "Control Page Down"},
        {"Ctrl++", "Ctrl++", "Control +"},
    };
    for (const auto& [glyphs, shown, spoken] : cases) {
        EXPECT_EQ(LinuxWording::menuKeys(glyphs), shown) << glyphs;
        EXPECT_EQ(LinuxWording::spokenKeys(glyphs), spoken) << glyphs;
    }
    const auto reserved = LinuxWording::desktopReservedKeys();
    for (const auto& entry : LinuxWording::keyOverrides()) {
        // An entry whose keys come back unchanged would have no effect.
        EXPECT_NE(LinuxWording::menuKeys(entry.from), entry.from);
        // The replacement must not be a key that the desktop keeps for itself. The search compares
        // whole texts, so both tables have to spell keys the same way.
        EXPECT_EQ(std::find(reserved.begin(), reserved.end(), entry.to), reserved.end()) << entry.to;
    }
}

}  // namespace
}  // namespace corvane
