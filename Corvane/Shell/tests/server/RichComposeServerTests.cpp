// A rich message written in the compose window as a person writes it (bold from the keyboard, a
// list from the format popover, an image pasted from the file manager, a link through the link
// popover; a template's fill sheet opened and cancelled) and sent through the harness's Postfix: the recipient's copy carries the HTML and
// plain-text parts and the image as a cid: part.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "../AppDesktop.h"
#include "Accounts/AccountStore.h"
#include "MIME/ParsedMessage.h"
#include "ImapFolder.h"
#include "ServerAccount.h"
#include "ViewTexts.h"
#include "Support/Uuid.h"
#include "mailserver/MailServerEnv.h"
#include "viewtest/ViewTestSession.h"

namespace corvane::testing {
namespace {

using fixtures::MailServerEnv;
using viewtest::ViewTestSession;

const char* kRichSender = "quirin";
// The sender's account is the one saved for the app, while the recipient is used only for the
// address in the mailto: link and for the inbox read over IMAP at the end.
const char* kRichRecipient = "berta";

// A 120 × 80 PNG of blue and amber squares.
const char kPicture[] =
    "\x89\x50\x4e\x47\x0d\x0a\x1a\x0a\x00\x00\x00\x0d\x49\x48\x44\x52\x00\x00\x00\x78\x00\x00\x00\x50"
    "\x08\x02\x00\x00\x00\x5d\xf9\x26\xde\x00\x00\x00\xb2\x49\x44\x41\x54\x78\xda\xed\xdb\xb1\x09\x00"
    "\x20\x0c\x04\xc0\xcc\x63\xed\x5e\xce\xe6\x3c\x6e\xe1\x04\xee\x90\x42\x02\x39\xf8\xfe\xe1\xda\xe7"
    "\x63\xac\x93\xce\xdd\x33\x9d\x6e\xbd\x01\x1a\x34\x68\xd0\xa0\x41\x83\x06\x0d\x1a\x34\x68\xd0\xa0"
    "\x41\x83\x06\x0d\x1a\x34\x68\xd0\xa0\x41\x83\x06\x0d\x1a\x74\x51\x68\x58\x7f\x7a\x41\x83\x06\x0d"
    "\x1a\x34\x68\xd0\xa0\x41\x83\x06\x0d\x1a\x34\x68\xd0\xa0\x41\x83\x06\x0d\x1a\x34\x68\xd0\xa0\x41"
    "\x83\xae\x0a\x0d\xcb\x0a\x0e\x1a\x34\x68\xd0\xa0\x41\x83\x06\x0d\x1a\x34\x68\xd0\xa0\x41\x83\x06"
    "\x0d\x1a\x34\x68\xd0\xa0\x41\x83\x06\x0d\xda\xcf\x10\x96\x15\x1c\x34\x68\xd0\xa0\x41\x83\x06\x0d"
    "\x1a\x34\x68\xd0\xa0\x41\x83\x06\x0d\x1a\x34\x68\xd0\xa0\x41\x83\x06\x0d\x1a\x74\x5b\xe8\x07\xcb"
    "\x10\xc1\xd4\xa0\x19\x14\xd5\x00\x00\x00\x00\x49\x45\x4e\x44\xae\x42\x60\x82"
    ;

TEST(RichComposeServer, ARichMessageWrittenInTheWindowArrivesWithHTMLPlainTextAndItsImage) {
    const auto env = MailServerEnv::load();
    const auto& user = env.user(kRichSender);
    const auto account = serverAccount(env, user);
    auto options = [&] {
        AppDesktop::Launch launch;
        launch.password = {account.id.string(), user.password};
        auto o = AppDesktop::options(ViewTestSession::Display::xvfb, "compose-rich", launch);
        // OpenSSL takes its trusted CA certificates from the file this variable names, so the
        // app's TLS connections can verify the harness's servers.
        o.environment.push_back({"SSL_CERT_FILE", env.caFile()});
        return o;
    }();
    ViewTestSession session(options);
    // The account, the defaults and the picture are all written before session.start(), so they
    // are on disk when the app launches.
    ASSERT_TRUE(AccountStore(session.dataHome() / "Corvane").save({account}));
    std::filesystem::create_directories(session.configHome() / "Corvane");
    // The stream is a temporary, so the file is flushed and closed at the end of this statement.
    std::ofstream(session.configHome() / "Corvane" / "Defaults.json")
        << R"({"corvane.onboardingShown": true, "undoSendSeconds": 2})";
    const auto picture = session.home() / "picture.png";
    // The picture holds zero bytes, so its length comes from the array and not from strlen; the 1
    // taken off is the literal's terminating zero.
    std::ofstream(picture, std::ios::binary).write(kPicture, sizeof kPicture - 1);

    auto failed = session.start();
    ASSERT_FALSE(failed) << *failed;
    // A random tag makes the subject unique, so mail left in the inbox by another run can't match
    // the search below. It needs no escaping in the mailto: link, where only the space of the
    // subject is written as %20.
    const auto tag = Uuid::random().string().substr(0, 8);
    const std::string subject = "Rich " + tag;
    const AppDesktop desktop(session);
    EXPECT_EQ(desktop.secondLaunch({"mailto:" + env.user(kRichRecipient).address + "?subject=Rich%20" + tag}), 0);
    int window = -1;
    ASSERT_TRUE(session.waitUntil([&] {
        // Window titles are compared with the whole subject on each poll. An entry without an
        // index yields -1, which keeps the wait going. The index found here directs all later
        // keys, typing and screenshots to the compose window.
        for (const auto& w : session.request({{"cmd", "windows"}}).value("windows", nlohmann::json::array()))
            if (w.value("visible", false) && w.value("title", "") == subject) window = w.value("index", -1);
        return window >= 0;
    })) << session.logFile();
    // Looks up an item that should exist exactly once. The lambda returns a value, which rules out
    // ASSERT, so a wrong count is recorded with EXPECT and an empty result gives a default item
    // instead of an index past the end.
    const auto one = [&](const std::string& name) {
        const auto items = session.itemsNamed(name);
        EXPECT_EQ(items.size(), 1u) << name;
        return items.empty() ? viewtest::ViewItem{} : items[0];
    };

    // Bold from the keyboard, around one word.
    ASSERT_TRUE(session.click(one("bodyField")));
    ASSERT_TRUE(session.key("Ctrl+End", window));
    ASSERT_TRUE(session.type("Hello ", window));
    // Ctrl+B switches bold on here and off again after the word. The spaces are typed outside the
    // pair, so the bold run is exactly "bold", as the HTML check below needs.
    ASSERT_TRUE(session.key("Ctrl+B", window));
    ASSERT_TRUE(session.type("bold", window));
    ASSERT_TRUE(session.key("Ctrl+B", window));
    ASSERT_TRUE(session.type(" words.", window));
    ASSERT_TRUE(session.key("Return", window));

    // A bulleted list from the format popover; the list button again ends it at the new line.
    const auto bulletListFromPopover = [&](const char* grab) {
        ASSERT_TRUE(session.click(one("formatButton")));
        ASSERT_TRUE(session.waitUntil([&] { return session.itemsNamed("formatBulletList").size() == 1; }));
        // A null name skips the screenshot, so only the first of the two calls takes one.
        if (grab) {
            EXPECT_FALSE(session.grab(grab, window).empty());
        }
        ASSERT_TRUE(session.click(one("formatBulletList")));
        ASSERT_TRUE(session.click(one("formatButton")));
        // Typing goes on right after this call, so the popover has to be gone first.
        ASSERT_TRUE(session.waitUntil([&] { return session.itemsNamed("formatBulletList").empty(); }));
    };
    bulletListFromPopover("compose-rich-format-popover");
    ASSERT_TRUE(session.type("first", window));
    ASSERT_TRUE(session.key("Return", window));
    ASSERT_TRUE(session.type("second", window));
    ASSERT_TRUE(session.key("Return", window));
    // The Return after "second" opened a third, empty item. Ending the list there puts the picture
    // on a plain line, which is why "[picture]" has no bullet in the expected text.
    bulletListFromPopover(nullptr);

    // An image copied in the file manager and pasted into the body.
    ASSERT_TRUE(session.request({{"cmd", "copy"}, {"urls", nlohmann::json::array({"file://" + picture.string()})}}).value("ok", false));
    ASSERT_TRUE(session.key("Ctrl+V", window));
    // The image is read off the main thread; it stands in the text as one object character.
    ASSERT_TRUE(session.waitUntil([&] {
        // These three bytes are U+FFFC, the object replacement character, in UTF-8.
        const auto body = texts(session, "bodyField");
        return body.size() == 1 && body[0].find("\xEF\xBF\xBC") != std::string::npos;
    })) << session.logFile();
    // Its frame and resize handle show only while it alone is selected, not with the caret beside it.
    EXPECT_TRUE(session.itemsNamed("inlineImageFrame").empty()) << "a frame with nothing selected";
    // After the paste the caret stands just behind the picture, so one step left selects the
    // picture and nothing else.
    ASSERT_TRUE(session.key("Shift+Left", window));
    ASSERT_TRUE(session.waitUntil([&] { return session.itemsNamed("inlineImageFrame").size() == 1; }));
    // The frame is as wide as the picture's own 120 pixels, so it is shown unscaled.
    EXPECT_EQ(one("inlineImageFrame").width, 120);
    EXPECT_EQ(session.itemsNamed("inlineImageHandle").size(), 1u);
    const auto selected = session.request({{"cmd", "snapshot"}, {"window", window}, {"name", "ComposeImageSelected"},
                                           {"folder", options.outputDirectory.string()}, {"theme", "Corvane.Kit/Theme"}});
    EXPECT_TRUE(selected.value("ok", false)) << selected.dump();
    // A second step takes in the character before the picture as well, and the frame must go.
    ASSERT_TRUE(session.key("Shift+Left", window));
    EXPECT_TRUE(session.waitUntil([&] { return session.itemsNamed("inlineImageFrame").empty(); }))
        << "a frame with more than the image selected";
    // This drops the selection first; Return typed over it would replace the picture.
    ASSERT_TRUE(session.key("Ctrl+End", window));
    ASSERT_TRUE(session.key("Return", window));

    // A link through the link popover.
    ASSERT_TRUE(session.type("See ", window));
    ASSERT_TRUE(session.key("Ctrl+Shift+K", window));
    ASSERT_TRUE(session.waitUntil([&] { return session.itemsNamed("linkField").size() == 1; })) << session.logFile();
    ASSERT_TRUE(session.type("example.com/plan", window));
    EXPECT_FALSE(session.grab("compose-rich-link-popover", window).empty());
    ASSERT_TRUE(session.key("Return", window));
    ASSERT_TRUE(session.waitUntil([&] { return session.itemsNamed("linkField").empty(); }));
    ASSERT_TRUE(session.type(" today.", window));

    // A typed ";me" lists the template it fits under the text; Escape closes the list and the
    // trigger is taken back out.
    ASSERT_TRUE(session.type(" ;me", window));
    ASSERT_TRUE(session.waitUntil([&] { return session.itemsNamed("templatePopupRow").size() == 1; }))
        << session.logFile();
    EXPECT_FALSE(session.grab("compose-rich-template-popup", window).empty());
    ASSERT_TRUE(session.key("Escape", window));
    ASSERT_TRUE(session.waitUntil([&] { return session.itemsNamed("templatePopupRow").empty(); }));
    // " ;me" is four characters, counting the space, so four Backspaces restore the text.
    for (int i = 0; i < 4; ++i) ASSERT_TRUE(session.key("Backspace", window));

    // A template with blanks to fill opens its sheet; Cancel leaves the message as it was.
    ASSERT_TRUE(session.click(one("templatesButton")));
    // At least two choices are needed because the second one, at index 1, is clicked; its title is
    // checked below, so the order of the templates matters.
    ASSERT_TRUE(session.waitUntil([&] { return session.itemsNamed("templateChoice").size() >= 2; }));
    ASSERT_TRUE(session.click(session.itemsNamed("templateChoice").at(1)));
    ASSERT_TRUE(session.waitUntil([&] { return session.itemsNamed("templateBlankField").size() >= 2; }))
        << session.logFile();
    EXPECT_EQ(texts(session, "templateFillTitle"), std::vector<std::string>{"Meeting follow-up"});
    EXPECT_FALSE(session.grab("compose-rich-template-sheet", window).empty());
    ASSERT_TRUE(session.click(one("templateCancel")));
    ASSERT_TRUE(session.waitUntil([&] { return session.itemsNamed("templateBlankField").empty(); }));

    const auto shots = session.request({{"cmd", "snapshot"}, {"window", window}, {"name", "ComposeRich"},
                                        {"folder", options.outputDirectory.string()}, {"theme", "Corvane.Kit/Theme"}});
    EXPECT_TRUE(shots.value("ok", false)) << shots.dump();

    ASSERT_TRUE(session.click(one("sendButton")));
    // The button disappearing shows only that the window has let go of the message. Delivery comes
    // later, after the two-second undo delay set in the defaults, so the inbox is polled
    // separately with a longer limit.
    ASSERT_TRUE(session.waitUntil([&] { return session.itemsNamed("sendButton").empty(); }));
    const ImapFolder inbox{env, kRichRecipient, "INBOX"};
    ASSERT_TRUE(session.waitUntil([&] { return inbox.uidsWithSubject(tag).size() == 1; }, std::chrono::seconds(90)))
        << session.logFile();

    const ParsedMessage received(inbox.raw(inbox.uidsWithSubject(tag)[0]));
    EXPECT_EQ(received.subject, subject);
    ASSERT_TRUE(received.textBody);
    std::string text = *received.textBody;
    // Mail lines end in CRLF; without the CRs, and with trailing blanks trimmed, the text can be
    // compared exactly.
    std::erase(text, '\r');
    while (!text.empty() && (text.back() == '\n' || text.back() == ' ')) text.pop_back();
    // The exact match also proves that the ";me" trigger and the cancelled template left nothing
    // behind. The link appears as its text followed by the full address in angle brackets.
    EXPECT_EQ(text, "Hello bold words.\n\u2022 first\n\u2022 second\n[picture]\n"
                    "See example.com/plan <https://example.com/plan> today.");
    ASSERT_TRUE(received.htmlBody);
    const std::string& html = *received.htmlBody;
    // Either tag for bold is accepted.
    EXPECT_TRUE(html.find("<b>bold</b>") != std::string::npos || html.find("<strong>bold</strong>") != std::string::npos)
        << html;
    EXPECT_NE(html.find("<ul"), std::string::npos) << html;
    // Matching from the ">" on lets the list item carry attributes.
    EXPECT_NE(html.find(">first</li>"), std::string::npos) << html;
    EXPECT_NE(html.find("href=\"https://example.com/plan\""), std::string::npos) << html;
    ASSERT_EQ(received.attachments.size(), 1u);
    const auto& image = received.attachments[0];
    ASSERT_TRUE(image.contentID);
    EXPECT_EQ(image.mimeType, "image/png");
    // Only the first four bytes are compared, so the picture may have been encoded anew on its
    // way.
    EXPECT_TRUE(image.data.starts_with("\x89PNG")) << "an image Qt reads";
    std::string cid = *image.contentID;
    // A Content-ID header wraps the id in angle brackets, but a cid: link leaves them out: "<a@b>"
    // has five characters, and substr(1, 3) gives "a@b".
    if (cid.starts_with('<')) cid = cid.substr(1, cid.size() - 2);
    EXPECT_NE(html.find("cid:" + cid), std::string::npos) << html;
    EXPECT_TRUE(received.visibleAttachments().empty()) << "the image shows in the text, not as an attachment";
}

}  // namespace
}  // namespace corvane::testing
