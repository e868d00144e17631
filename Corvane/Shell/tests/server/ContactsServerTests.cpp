// The desktop's contacts in the real app, read from an Evolution Data Server the test seeds: the
// sender's contact photo over the initials of the reader's header and of their people card, the
// card's Block and (from Blocked) Unblock, a contact nobody has mailed suggested in a new
// message's To field, and the privacy settings' contacts row.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "../AppDesktop.h"
#include "ImapFolder.h"
#include "AppMappings.h"
#include "SignedInApp.h"
#include "Support/Uuid.h"
#include "mailserver/MailServerEnv.h"
#include "viewtest/ViewTestSession.h"
#include "../window/WindowQueries.h"

namespace corvane::testing {
namespace {

using viewtest::ViewItem;

// A 24x24 PNG, all of it one orange, base64: clearly not the initials on the deep disc.
constexpr auto orangePhoto =
    "iVBORw0KGgoAAAANSUhEUgAAABgAAAAYCAIAAABvFaqvAAAAH0lEQVR4nGP40KVCFcQwatCoQaMGjRo0atCoQQNvEAAGwqOunAVPTQAAAABJRU5ErkJggg==";

struct ContactsApp : SignedInApp {
    explicit ContactsApp(const std::string& name)
        : SignedInApp("cleo", name, R"({"corvane.onboardingShown": true})", {}, false, true) {}

    void seedContact(const std::string& file, const std::string& lines) {
        std::filesystem::create_directories(session.home() / "eds-seed");
        std::ofstream(session.home() / "eds-seed" / file, std::ios::binary)
            << "BEGIN:VCARD\r\nVERSION:3.0\r\n" << lines << "END:VCARD\r\n";
    }
    // A message to this user in the Inbox; curl's complaint, empty when it went in.
    std::string deliver(const std::string& subject, const std::string& from) {
        const auto file = session.home() / (Uuid::random().string() + ".eml");
        std::ofstream(file) << "From: " << from << "\r\nTo: Cleo <" << user.address << ">\r\nSubject: " << subject
                            << "\r\nDate: Thu, 17 Dec 2026 09:00:00 +0000\r\nMessage-ID: <" << Uuid::random().string()
                            << "@example.test>\r\nMIME-Version: 1.0\r\nContent-Type: text/plain; charset=utf-8\r\n\r\n"
                            << "The venue is booked.\r\n";
        return ImapFolder{env, user.name, "INBOX"}.append(file);
    }
    std::optional<ViewItem> item(const std::string& objectName, const std::string& text = "") {
        for (const auto& found : session.itemsNamed(objectName))
            if (text.empty() || found.text == text) return found;
        return std::nullopt;
    }
    // Whether a contact photo lies over the avatar `avatar`.
    bool photoOver(const ViewItem& avatar) {
        for (const auto& photo : session.itemsNamed("avatarPhoto"))
            if (photo.window == avatar.window && avatar.contains(photo)) return true;
        return false;
    }
    // Whether a contact photo of this size shows (the card's avatar is the only one of 48 points).
    bool photoSized(double side) {
        for (const auto& photo : session.itemsNamed("avatarPhoto"))
            if (photo.width == side) return true;
        return false;
    }
    std::filesystem::path grabs() const { return std::filesystem::path(session.logFile()).parent_path(); }
};

TEST(ContactsServer, TheSendersPhotoShowsInTheHeaderAndTheirCardWhichBlocksAndUnblocksThem) {
    ContactsApp app("contacts-people-card");
    const auto& dana = app.env.user("dana");
    app.seedContact("dana.vcf", "FN:Dana Reyes\r\nEMAIL;TYPE=INTERNET:" + dana.address +
                                    "\r\nPHOTO;ENCODING=b;TYPE=PNG:" + orangePhoto + "\r\n");
    app.seedContact("rosalind.vcf", "FN:Rosalind Quill\r\nEMAIL;TYPE=INTERNET:rosalind.quill@example.test\r\n");
    const std::string subject = "Venue " + Uuid::random().string().substr(0, 6);
    ASSERT_EQ(app.deliver(subject, "Dana Reyes <" + dana.address + ">"), "");
    const auto failed = app.session.start();
    ASSERT_FALSE(failed) << *failed << "\n" << app.session.logFile();

    ASSERT_TRUE(app.session.waitUntil([&] { return app.item("rowSubject", subject).has_value(); },
                                      std::chrono::seconds(60)))
        << app.session.logFile();
    ASSERT_TRUE(app.session.click(app.item("rowSubject", subject)));
    ASSERT_TRUE(app.session.waitUntil([&] { return app.item("headerAvatar").has_value(); })) << app.session.logFile();
    EXPECT_TRUE(app.session.waitUntil([&] { return app.photoOver(*app.item("headerAvatar")); }))
        << app.session.logFile();
    // The address books' client library came in with their first read, from the app's module.
    const auto mapped = appMappings(app.session);
    EXPECT_NE(mapped.find("libcorvane_eds_contacts.so"), std::string::npos);
    EXPECT_NE(mapped.find("libebook-1.2"), std::string::npos);

    // L puts their message in Reply Later, which the card lists as still open.
    ASSERT_TRUE(app.session.type("l"));
    ASSERT_TRUE(app.session.waitUntil([&] { return app.item("pileBar").has_value(); })) << app.session.logFile();

    // The card shows the same photo over its larger avatar.
    ASSERT_TRUE(app.session.click(app.item("peopleCardButton")));
    ASSERT_TRUE(app.session.waitUntil([&] { return app.item("peopleCardTitle", "Dana Reyes").has_value(); }))
        << app.session.logFile();
    EXPECT_TRUE(app.session.waitUntil([&] { return app.photoSized(48); })) << app.session.logFile();
    // Their mail (one message, more when the test repeats on the same server): received, none
    // sent, first mail in December 2026, the subject under Recent and, as open, in Reply Later.
    const auto texts = [&](const char* name) {
        std::vector<std::string> found;
        for (const auto& item : app.session.itemsNamed(name)) found.push_back(item.text.value_or(""));
        return found;
    };
    const auto values = texts("peopleCardStatValue");
    ASSERT_EQ(values.size(), 3u);
    EXPECT_GE(std::atoi(values[0].c_str()), 1) << values[0];
    EXPECT_EQ(values[1], "0");
    EXPECT_EQ(values[2], "Dec 2026");
    EXPECT_EQ(texts("peopleCardStatCaption"), (std::vector<std::string>{"from them", "from you", "first mail"}));
    const auto recent = texts("peopleCardSubject");
    EXPECT_NE(std::ranges::find(recent, subject), recent.end());
    EXPECT_EQ(texts("peopleCardOpen"), std::vector<std::string>{subject});
    EXPECT_TRUE(app.item("peopleCardNewMessage", "New Message").has_value());
    EXPECT_TRUE(app.item("peopleCardAddress", dana.address).has_value());
    const int main = mainWindowIndex(app.session);
    snapshotLightAndDark(app.session, main, "contacts-people-card", app.grabs());
    // The change of appearance may have closed the card.
    if (!app.item("peopleCardTitle")) {
        ASSERT_TRUE(app.session.click(app.item("peopleCardButton")));
    }

    // Block closes the card; the toast says where their mail goes.
    ASSERT_TRUE(app.session.waitUntil([&] { return app.item("peopleCardScreener", "Block").has_value(); }));
    ASSERT_TRUE(app.session.click(app.item("peopleCardScreener", "Block")));
    EXPECT_TRUE(app.session.waitUntil([&] { return !app.item("peopleCardTitle").has_value(); }));
    EXPECT_TRUE(app.session.waitUntil([&] {
        return app.item("toastText", "Blocked Dana Reyes: their mail goes to Blocked (nothing is deleted)").has_value();
    })) << app.session.logFile();

    // In Blocked, their card offers Unblock, which forgets the decision.
    ASSERT_TRUE(app.session.waitUntil([&] { return app.item("mailboxTitle", "Blocked").has_value(); }))
        << app.session.logFile();
    ASSERT_TRUE(app.session.click(app.item("mailboxTitle", "Blocked")));
    ASSERT_TRUE(app.session.waitUntil([&] { return app.item("rowSubject", subject).has_value(); }))
        << app.session.logFile();
    ASSERT_TRUE(app.session.click(app.item("rowSubject", subject)));
    ASSERT_TRUE(app.session.waitUntil([&] { return app.item("peopleCardButton").has_value(); }));
    ASSERT_TRUE(app.session.click(app.item("peopleCardButton")));
    ASSERT_TRUE(app.session.waitUntil([&] { return app.item("peopleCardScreener", "Unblock").has_value(); }))
        << app.session.logFile();
    ASSERT_TRUE(app.session.click(app.item("peopleCardScreener", "Unblock")));
    EXPECT_TRUE(app.session.waitUntil([&] { return !app.item("peopleCardTitle").has_value(); }));
    EXPECT_TRUE(app.session.waitUntil(
        [&] { return app.item("toastText", "Forgot the decision about Dana Reyes").has_value(); }))
        << app.session.logFile();

    // A contact nobody has mailed is suggested for a typed name in a new message.
    ASSERT_TRUE(app.session.key("Ctrl+N", main));
    ASSERT_TRUE(app.session.waitUntil([&] { return app.item("toField").has_value(); })) << app.session.logFile();
    const auto to = *app.item("toField");
    ASSERT_TRUE(app.session.click(to));
    ASSERT_TRUE(app.session.type("Rosal", to.window));
    EXPECT_TRUE(app.session.waitUntil([&] {
        const auto row = app.item("recipientSuggestion");
        return row && itemWithText(app.session, "Rosalind Quill").has_value();
    })) << app.session.logFile();

    // The privacy settings say the address books can be read.
    ASSERT_GE(openSettingsWindow(app.session), 0) << app.session.logFile();
    ASSERT_TRUE(app.session.waitUntil([&] { return app.item("paneRow_privacy").has_value(); }));
    ASSERT_TRUE(app.session.click(app.item("paneRow_privacy")));
    ASSERT_TRUE(app.session.waitUntil([&] { return windowIndex(app.session, "Privacy") >= 0; }));
    // The row is further down the pane: scrolled to as a person would.
    const int privacy = windowIndex(app.session, "Privacy");
    for (int turn = 0; turn < 12 && !app.item("contactsState"); ++turn) {
        for (const auto& text : app.session.items())
            if (text.window == privacy && text.type == "Text" && text.x > 240) {
                app.session.wheel(text, 3);
                break;
            }
        app.session.waitUntil([&] { return app.item("contactsState").has_value(); }, std::chrono::milliseconds(300));
    }
    EXPECT_TRUE(app.session.waitUntil([&] { return app.item("contactsState", "Allowed").has_value(); }))
        << app.session.logFile();
    EXPECT_FALSE(app.item("contactsDetail").has_value());
}

}  // namespace
}  // namespace corvane::testing
