#include "Support/LinuxWording.h"

#include <gtest/gtest.h>

#include <string>

namespace corvane {
namespace {

TEST(LinuxWording, SaysTheLinuxCounterpartOfEveryPlatformName) {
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
        {"Ask the person to unlock Corvane on their Mac.",
         "Ask the person to unlock Corvane on their computer."},
    };
    for (const auto& [mac, here] : cases) EXPECT_EQ(LinuxWording::localized(mac), here) << mac;
}

TEST(LinuxWording, LeavesOtherWordsAlone) {
    // Only whole words: names that merely contain a platform word stay as they are.
    for (const std::string text : {"The server closed the connection.", "Macintosh HD", "MacBook",
                                   "app.tandrel.corvane.keychain", "Docker", "iMac", "Spotlights", ""}) {
        EXPECT_EQ(LinuxWording::localized(text), text);
    }
    for (const auto& entry : LinuxWording::overrides()) {
        EXPECT_FALSE(entry.from.empty());
        EXPECT_EQ(LinuxWording::localized(entry.to), entry.to) << "an override must not be overridden again";
    }
}

}  // namespace
}  // namespace corvane
