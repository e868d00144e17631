// Folders from the sidebar and the attachment preview in the real app against the harness's
// Dovecot, as a person uses them: a folder made, one made inside it, renamed and deleted from the
// folder row's menu, each read back by a second IMAP client; rows dragged onto a folder; Empty
// Junk; and a message's PNG, PDF and text previewed in the app over its main window, its installers asking before they
// open, and no copy of any of them left once the app has quit.
#include <gtest/gtest.h>

#include <asio/io_context.hpp>

#include <QBuffer>
#include <QImage>
#include <QPainter>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <iostream>
#include <optional>
#include <regex>
#include <string>
#include <thread>
#include <tuple>
#include <vector>

#include "../AppDesktop.h"
#include "Accounts/LocalJSONStore.h"
#include "Accounts/OutboxItem.h"
#include "Accounts/OwnerLock.h"
#include "Accounts/PileBook.h"
#include "Accounts/SnoozeBook.h"
#include "AtspiTree.h"
#include "MessageList/SnoozeStore.h"
#include "Triage/Outbox.h"
#include "Triage/OutboxStore.h"
#include "ImapFolder.h"
#include "ServerMail.h"
#include "SignedInApp.h"
#include "Support/Uuid.h"
#include "Support/tests/PeakMemory.h"
#include "ViewTexts.h"
#include "mailserver/MailServerEnv.h"
#include "pdf/HostilePdf.h"
#include "pdf/TextPdf.h"
#include "viewtest/ViewTestSession.h"

namespace corvane {
namespace {

using namespace std::chrono_literals;
using fixtures::MailServerEnv;
using testing::ImapFolder;
using testing::texts;
using viewtest::ViewItem;
using viewtest::ViewTestSession;

// JSON settings that the tests below hand to SignedInApp. Onboarding is marked as shown, so the
// tests can go straight to the sidebar and the message list. The raw string spares escaping JSON's
// own quotes.
constexpr const char* signedInDefaults = R"({"corvane.onboardingShown": true})";

// Returns the first item of that object name whose whole text equals `text`; an empty `text`
// accepts the first item of the name, whatever it shows. The result is a copy taken at the moment
// of the query, so callers waiting for a change call this again inside their condition rather than
// keep the item.
std::optional<ViewItem> folderItem(ViewTestSession& session, const std::string& objectName, const std::string& text = {}) {
    for (const auto& found : session.itemsNamed(objectName))
        if (text.empty() || found.text == text) return found;
    return std::nullopt;
}

// The sidebar row of the account's own folder: the last row with that title (Favorites may list a
// unified folder of the same name above it).
std::optional<ViewItem> accountFolder(ViewTestSession& session, const std::string& title) {
    // There is no early return: each match overwrites the one before, so with "Sent" listed under
    // Favorites and again under the account the second wins. Empty when no row has the title.
    std::optional<ViewItem> last;
    for (const auto& found : session.itemsNamed("mailboxTitle"))
        if (found.text == title) last = found;
    return last;
}

// The account's folder names as a second client lists them, with the server's delimiter as "/".
std::vector<std::string> foldersOnServer(const MailServerEnv& env, const std::string& user) {
    // Asks for every folder below the root. Names come back as the server writes them, so a
    // non-ASCII name would stay in IMAP's modified UTF-7.
    const std::string listing = ImapFolder{env, user, ""}.curl("", "LIST \"\" \"*\"");
    std::vector<std::string> names;
    // Group 1 is the delimiter, group 2 the name, quoted or not: `* LIST (\HasNoChildren) "."
    // "Projects.2026"` gives "." and "Projects.2026". A line whose delimiter is NIL doesn't match
    // and is left out. The raw string needs its own `re` marker because the pattern contains a
    // parenthesis followed by a quote, which would end a plain one.
    const std::regex line(R"re(\* LIST \([^)]*\) "(.)" "?([^"\r\n]*)"?)re");
    for (auto it = std::sregex_iterator(listing.begin(), listing.end(), line); it != std::sregex_iterator(); ++it) {
        std::string name = (*it)[2];
        const std::string delimiter = (*it)[1];
        // "Projects.2026" becomes "Projects/2026", so the tests needn't know the server's
        // delimiter. The step past each replaced character matters when the delimiter is "/"
        // already: without it the search would find the same slash forever.
        for (std::size_t at = 0; (at = name.find(delimiter, at)) != std::string::npos; ++at) name.replace(at, 1, "/");
        names.push_back(name);
    }
    return names;
}

// Compares whole paths, in exact case: "Projects" isn't found because "Projects/2026" is there.
// Each call lists the folders anew, so the answer is the server's state at that moment, with no
// waiting.
bool serverLists(const MailServerEnv& env, const std::string& user, const std::string& name) {
    const auto names = foldersOnServer(env, user);
    return std::find(names.begin(), names.end(), name) != names.end();
}

// Puts a whole message into a folder, as any mail program appends one.
void appendMessage(const MailServerEnv& env, const std::string& user, const std::string& folder, const std::filesystem::path& scratch,
            const std::string& raw) {
    // A random name, so several messages appended from one scratch folder don't overwrite each
    // other.
    const auto file = scratch / (Uuid::random().string() + ".eml");
    // The stream is a temporary, closed at the end of this statement, so the file is complete
    // before curl reads it. Binary mode writes the CRLF line ends as they were given.
    std::ofstream(file, std::ios::binary) << raw;
    const auto& account = env.user(user);
    // Uploading to a folder's URL makes curl append the file there as a message. The folder goes
    // into the URL as it stands, so it has to be a name that needs no escaping, such as "INBOX" or
    // "Pictures".
    const auto output = testing::curlOutput("curl -sS --cacert '" + env.caFile() + "' --user '" + account.name + ":" +
                                            account.password + "' --url 'imaps://" + env.host() + ":" +
                                            std::to_string(env.imapsPort()) + "/" + folder + "' -T '" + file.string() +
                                            "' 2>&1");
    // With -sS curl prints nothing but errors, and 2>&1 brings those into the output, so empty
    // output means the message was accepted. A failure here returns from this helper only; the
    // test that called it goes on.
    ASSERT_EQ(output, "") << output;
}

// The random Message-ID keeps two letters with the same subject apart. The subject is written into
// the header unencoded, so callers pass plain ASCII.
std::string plainLetter(const MailServerEnv& env, const std::string& user, const std::string& subject) {
    return "From: Alice <" + env.user("alice").address + ">\r\nTo: " + env.user(user).address + "\r\nSubject: " + subject +
           "\r\nMessage-ID: <" + Uuid::random().string() +
           "@example.test>\r\nContent-Type: text/plain; charset=utf-8\r\n\r\nAbout " + subject + ".\r\n";
}

// Right-clicks the sidebar folder titled `folder` until its own menu is open, as a person tries
// again: while the sidebar still fills in, a row may move between being read and the pointer
// arriving, and the menu then belongs to the row that took its place. Every folder's menu names
// it in "New Folder Inside".
void openFolderMenu(ViewTestSession& session, const std::string& folder) {
    // The full label with its curly quotes and ellipsis, since folderItem compares whole texts. It
    // is what tells this folder's menu from a neighbour's: the other entries may read the same in
    // both.
    const std::string inside = "New Folder Inside \u201C" + folder + "\u201D\u2026";
    const auto open = [&] { return folderItem(session, "folderMenuItem", inside).has_value(); };
    // Each round starts from what is on screen: the right menu ends the wait, a wrong one is
    // closed, and no menu means a right-click. One failed round costs nothing but another try.
    ASSERT_TRUE(session.waitUntil([&] {
        if (open()) return true;
        // A menu is open but it isn't this folder's. Escape closes it and the round ends there, so
        // that the next right-click meets the sidebar and not the open menu.
        if (folderItem(session, "folderMenuItem")) {
            session.key("Escape", testing::mainWindowIndex(session));
            return false;
        }
        // The row is looked up again for every click, because its position may have changed since
        // the last round.
        session.rightClick(accountFolder(session, folder));
        // The inner wait stops at whichever menu opens, so a wrong one is noticed at once instead
        // of after the full five seconds. The closing open() then decides whether the round
        // succeeded.
        return session.waitUntil([&] { return open() || folderItem(session, "folderMenuItem").has_value(); }, 5s) &&
               open();
    })) << folder << " in " << ::testing::PrintToString(texts(session, "folderMenuItem"));
}

// Opens the menu of the sidebar folder titled `folder` and picks `entry` from it.
void chooseFromFolderMenu(ViewTestSession& session, const std::string& folder, const std::string& entry) {
    // A fatal assertion returns only from the function it stands in. Without this wrapper a menu
    // that never opened would still be followed by the attempt to pick from it.
    ASSERT_NO_FATAL_FAILURE(openFolderMenu(session, folder));
    // openFolderMenu returns as soon as "New Folder Inside" shows, which says nothing about the
    // other entries, so the wanted one is waited for on its own.
    ASSERT_TRUE(session.waitUntil([&] { return folderItem(session, "folderMenuItem", entry).has_value(); }))
        << entry << " in " << ::testing::PrintToString(texts(session, "folderMenuItem"));
    ASSERT_TRUE(session.click(folderItem(session, "folderMenuItem", entry)));
}

// Types a name into the open name prompt and commits it with Return.
void answerNamePrompt(ViewTestSession& session, const std::string& name) {
    ASSERT_TRUE(session.waitUntil([&] { return folderItem(session, "folderNameField").has_value(); }));
    // Kept for its window: the keys below go to the window the prompt is in, whichever that is.
    const auto field = *folderItem(session, "folderNameField");
    ASSERT_TRUE(session.click(field));
    // The prompt may hold a name already, as it does for Rename. Selecting everything makes the
    // typed name replace it: "Clients" and not a mixture with "Projects".
    ASSERT_TRUE(session.key("Ctrl+A", field.window));
    ASSERT_TRUE(session.type(name, field.window));
    // Return commits what the field holds, so it has to wait until the whole name has arrived
    // there.
    ASSERT_TRUE(session.waitUntil([&] { return folderItem(session, "folderNameField", name).has_value(); }));
    ASSERT_TRUE(session.key("Return", field.window));
    // The closed prompt says only that the answer was taken. Whether the folder was made or
    // refused shows later, so callers wait for the sidebar row or the error alert themselves.
    ASSERT_TRUE(session.waitUntil([&] { return !folderItem(session, "folderNameField").has_value(); }));
}

// One story in which each stage needs the one before: Projects is made, 2026 inside it, Projects
// becomes Clients, then 2026 and Clients are deleted. A stage can't be moved or dropped without
// adjusting the names that follow it.
TEST(FolderPreviewServer, FoldersAreMadeNestedRenamedAndDeletedFromTheSidebarAndTheServerHasThem) {
    testing::SignedInApp app("fiona", "folders-menu", signedInDefaults);
    auto& session = app.session;
    // What an earlier round left on the server.
    for (const char* left : {"Clients/2026", "Projects/2026", "Clients", "Projects"})
        ImapFolder{app.env, "fiona", ""}.curl("", std::string("DELETE \"") + left + "\"");
    // Started only after the deletions above, so the app's first folder list holds no leftovers.
    // Those deletions go child before parent, and their output is ignored because usually there is
    // nothing to delete.
    const auto failed = session.start();
    ASSERT_FALSE(failed) << *failed;
    ASSERT_TRUE(session.waitUntil([&] { return testing::shows(session, "mailboxTitle", "Sent"); }, 60s))
        << session.logFile();
    const int window = testing::mainWindowIndex(session);

    // A special folder offers a new folder beside or inside it, never Rename or Delete.
    ASSERT_NO_FATAL_FAILURE(openFolderMenu(session, "Sent"));
    // Comparing the whole list checks the order as well, and that nothing else is offered: a
    // Rename or Delete entry would make it unequal. No further wait is needed, since the entry
    // openFolderMenu waited for is the last one expected here.
    EXPECT_EQ(texts(session, "folderMenuItem"),
              (std::vector<std::string>{"Pin to Sidebar", "New Folder\u2026", "New Folder Inside \u201CSent\u201D\u2026"}));
    testing::snapshotLightAndDark(session, window, "folder-menu-sent", app.options.outputDirectory);
    ASSERT_TRUE(session.click(folderItem(session, "folderMenuItem", "New Folder\u2026")));
    ASSERT_TRUE(session.waitUntil([&] { return folderItem(session, "folderNamePromptTitle", "New Folder").has_value(); }));
    EXPECT_EQ(texts(session, "folderNamePromptMessage"), std::vector<std::string>{"On " + app.account.email});
    testing::snapshotLightAndDark(session, window, "folder-new-prompt", app.options.outputDirectory);
    answerNamePrompt(session, "Projects");
    ASSERT_TRUE(session.waitUntil([&] { return testing::shows(session, "mailboxTitle", "Projects"); }, 30s))
        << session.logFile();
    // Asked once and without waiting, right after the row appeared: the sidebar must not show a
    // folder before the server has it.
    EXPECT_TRUE(serverLists(app.env, "fiona", "Projects")) << ::testing::PrintToString(foldersOnServer(app.env, "fiona"));

    // Inside it.
    chooseFromFolderMenu(session, "Projects", "New Folder Inside \u201CProjects\u201D\u2026");
    ASSERT_TRUE(session.waitUntil([&] { return folderItem(session, "folderNamePromptTitle", "New Folder in \u201CProjects\u201D").has_value(); }));
    answerNamePrompt(session, "2026");
    // The row shows only the last part of the path, "2026", while the server check below uses the
    // full "Projects/2026".
    ASSERT_TRUE(session.waitUntil([&] { return testing::shows(session, "mailboxTitle", "2026"); }, 30s));
    EXPECT_TRUE(serverLists(app.env, "fiona", "Projects/2026")) << ::testing::PrintToString(foldersOnServer(app.env, "fiona"));

    // Renamed, the folder takes its child along.
    ASSERT_NO_FATAL_FAILURE(openFolderMenu(session, "Projects"));
    // Here Rename and Delete come after the entry openFolderMenu waits for, so the list is
    // compared only once Rename has shown.
    ASSERT_TRUE(session.waitUntil([&] { return folderItem(session, "folderMenuItem", "Rename\u2026").has_value(); }));
    EXPECT_EQ(texts(session, "folderMenuItem"),
              (std::vector<std::string>{"Pin to Sidebar", "New Folder\u2026", "New Folder Inside \u201CProjects\u201D\u2026",
                                        "Rename\u2026", "Delete\u2026"}));
    testing::snapshotLightAndDark(session, window, "folder-menu", app.options.outputDirectory);
    ASSERT_TRUE(session.click(folderItem(session, "folderMenuItem", "Rename\u2026")));
    ASSERT_TRUE(session.waitUntil([&] { return folderItem(session, "folderNameField", "Projects").has_value(); }))
        << "the prompt starts with the folder's name";
    testing::snapshotLightAndDark(session, window, "folder-rename-prompt", app.options.outputDirectory);
    answerNamePrompt(session, "Clients");
    // Both halves must hold in the same look at the sidebar: the new title alone would also be
    // true of a copy beside the old folder.
    ASSERT_TRUE(session.waitUntil([&] {
        return testing::shows(session, "mailboxTitle", "Clients") && !testing::shows(session, "mailboxTitle", "Projects");
    }, 30s)) << session.logFile();
    // The child was never renamed itself; its new path shows that it followed its parent.
    EXPECT_TRUE(serverLists(app.env, "fiona", "Clients/2026")) << ::testing::PrintToString(foldersOnServer(app.env, "fiona"));
    EXPECT_FALSE(serverLists(app.env, "fiona", "Projects"));

    // The child goes first, then the folder; each asks. The question can't be undone, so the keys
    // start on Cancel: a stray Return or Space keeps the folder.
    for (const auto& [folder, stray] : {std::pair{"2026", "Return"}, std::pair{"Clients", "Space"}}) {
        // The title names the folder, so the question about "2026" can't pass for the one about
        // "Clients".
        const auto asked = [&] {
            return folderItem(session, "deleteFolderConfirmTitle", std::string("Delete \u201C") + folder + "\u201D?").has_value();
        };
        chooseFromFolderMenu(session, folder, "Delete\u2026");
        ASSERT_TRUE(session.waitUntil(asked));
        // The focus may arrive a moment after the title, so it is waited for before the key is
        // pressed; a key sent too early would prove nothing about Cancel. The message names what
        // the key would have met instead.
        EXPECT_TRUE(session.waitUntil([&] { return session.focused(window).in("deleteFolderConfirmCancel"); }))
            << stray << " would meet " << ::testing::PrintToString(session.focused(window).names);
        ASSERT_TRUE(session.key(stray, window));
        ASSERT_TRUE(session.waitUntil([&] { return !asked(); })) << stray << " left the question open";
        EXPECT_TRUE(testing::shows(session, "mailboxTitle", folder)) << stray << " deleted " << folder;
        // `folder` is a plain character pointer here, hence the std::string: comparing it with a
        // literal directly would compare addresses. "2026" is looked for below its parent, as
        // "Clients/2026".
        EXPECT_TRUE(serverLists(app.env, "fiona", std::string(folder) == "2026" ? "Clients/2026" : "Clients"));

        // The same question a second time, now answered with the delete button. Opening it anew
        // also shows that cancelling left the folder's menu working.
        chooseFromFolderMenu(session, folder, "Delete\u2026");
        ASSERT_TRUE(session.waitUntil(asked));
        EXPECT_TRUE(testing::itemWithText(session, "The folder and every message in it are deleted from the server. This can't be undone."));
        if (std::string(folder) == "Clients") {
            testing::snapshotLightAndDark(session, window, "folder-delete-confirm", app.options.outputDirectory);
        }
        ASSERT_TRUE(session.click(folderItem(session, "deleteFolderConfirmButton", "Delete Folder")));
        // The next round deletes the parent, so this one has to be over first: the row must be
        // gone before the loop goes on.
        ASSERT_TRUE(session.waitUntil([&] { return !testing::shows(session, "mailboxTitle", folder); }, 30s))
            << folder << session.logFile();
    }
    EXPECT_FALSE(serverLists(app.env, "fiona", "Clients"));
    EXPECT_FALSE(serverLists(app.env, "fiona", "Clients/2026"));

    // A name that is taken is refused with the store's reason, in the error alert.
    chooseFromFolderMenu(session, "Sent", "New Folder\u2026");
    // "New Folder" makes the folder beside Sent, where that name is taken. "New Folder Inside"
    // would have made Sent/Sent, which collides with nothing.
    answerNamePrompt(session, "Sent");
    ASSERT_TRUE(session.waitUntil([&] { return folderItem(session, "folderErrorTitle", "Couldn't Change the Folder").has_value(); }))
        << session.logFile();
    EXPECT_TRUE(testing::itemWithText(session, "A folder with that name already exists."));
    testing::snapshotLightAndDark(session, window, "folder-error", app.options.outputDirectory);
    // The lone OK keeps the dialog's margin, the message's right edge.
    const auto ok = folderItem(session, "folderErrorCancel", "OK");
    const auto message = folderItem(session, "folderErrorMessage");
    ASSERT_TRUE(ok && message);
    // Right edges, to within one unit: an OK at x 300 and 80 wide ends at 380, as does a message
    // at x 40 and 340 wide.
    EXPECT_NEAR(ok->x + ok->width, message->x + message->width, 1.0);
    ASSERT_TRUE(session.click(ok));
    ASSERT_TRUE(session.waitUntil([&] { return !folderItem(session, "folderErrorTitle").has_value(); }));
}

TEST(FolderPreviewServer, RowsDroppedOnAFolderMoveThereAndEmptyJunkDeletesWhatJunkShowed) {
    // Loaded here rather than taken from the app, because the folders have to be prepared before
    // the app object exists.
    const auto env = MailServerEnv::load();
    const auto scratch = std::filesystem::temp_directory_path() / ("folders-drop-" + Uuid::random().string());
    std::filesystem::create_directories(scratch);
    ImapFolder inbox{env, "falk", "INBOX"}, keep{env, "falk", "Keep"}, junk{env, "falk", "Junk"};
    // On a server that has seen this test before, the folder exists and the command is refused;
    // the result is ignored, as either way Keep is there afterwards.
    keep.curl("", "CREATE Keep");
    // Junk in particular has to start empty: the question further down is expected to count
    // exactly one message.
    for (const auto* folder : {&inbox, &keep, &junk}) folder->clear();
    // Made before the mail goes in: it empties the Inbox.
    testing::SignedInApp app("falk", "folders-drop", signedInDefaults);
    // Six characters of a random id, as in "Drop me 3f9a1c", so that searching by subject finds
    // this round's message and none from an earlier one.
    const std::string dropped = "Drop me " + Uuid::random().string().substr(0, 6);
    const std::string spam = "Junk me " + Uuid::random().string().substr(0, 6);
    appendMessage(env, "falk", "INBOX", scratch, plainLetter(env, "falk", dropped));
    appendMessage(env, "falk", "Junk", scratch, plainLetter(env, "falk", spam));
    const std::string keyed = "Move me by keys " + Uuid::random().string().substr(0, 6);
    appendMessage(env, "falk", "INBOX", scratch, plainLetter(env, "falk", keyed));

    auto& session = app.session;
    const auto failed = session.start();
    ASSERT_FALSE(failed) << *failed;
    // The drag needs both ends on screen: the row to pick up and the folder to drop it on.
    ASSERT_TRUE(session.waitUntil([&] {
        return folderItem(session, "rowSubject", dropped).has_value() && testing::shows(session, "mailboxTitle", "Keep");
    }, 60s)) << session.logFile();

    // The row dragged onto Keep, as a person drags it.
    ASSERT_TRUE(session.press(*folderItem(session, "rowSubject", dropped)));
    const auto trash = accountFolder(session, "Trash");
    const auto target = accountFolder(session, "Keep");
    ASSERT_TRUE(trash && target);
    // The pointer passes over Trash on its way. Only the folder under the pointer at the release
    // may get the message, so hovering a folder must move nothing.
    ASSERT_TRUE(session.hover(&*trash));
    ASSERT_TRUE(session.hover(&*target));
    ASSERT_TRUE(session.release());
    ASSERT_TRUE(session.waitUntil([&] { return !folderItem(session, "rowSubject", dropped).has_value(); }))
        << session.logFile();
    // The row leaves the list before the server is done, so the server gets a wait of its own, and
    // a longer one. Exactly one match is wanted: a message filed twice would count two.
    ASSERT_TRUE(session.waitUntil([&] { return keep.uidsWithSubject(dropped).size() == 1; }, 60s)) << session.logFile();
    // Checked with no wait: once Keep has the message the Inbox must have lost it, which makes
    // this a move and not a copy.
    EXPECT_TRUE(inbox.uidsWithSubject(dropped).empty());

    // The move palette by keys: its shortcut, the folder's name typed, Return.
    ASSERT_TRUE(session.click(folderItem(session, "rowSubject", keyed)));
    const int window = testing::mainWindowIndex(session);
    ASSERT_TRUE(session.key("Ctrl+Shift+M", window));
    ASSERT_TRUE(session.waitUntil([&] { return !session.itemsNamed("movePalette").empty(); })) << session.logFile();
    ASSERT_TRUE(session.type("Keep", window));
    ASSERT_TRUE(session.key("Return", window));
    ASSERT_TRUE(session.waitUntil([&] { return session.itemsNamed("movePalette").empty(); }));
    ASSERT_TRUE(session.waitUntil([&] { return keep.uidsWithSubject(keyed).size() == 1; }, 60s)) << session.logFile();
    EXPECT_TRUE(inbox.uidsWithSubject(keyed).empty());

    // Empty Junk asks with the count, then deletes for good what the list showed.
    ASSERT_TRUE(session.click(accountFolder(session, "Junk")));
    // Empty Junk deletes what the list showed, so the message has to be in the list before the
    // menu entry is chosen.
    ASSERT_TRUE(session.waitUntil([&] { return folderItem(session, "rowSubject", spam).has_value(); }, 30s));
    chooseFromFolderMenu(session, "Junk", "Empty Junk\u2026");
    ASSERT_TRUE(session.waitUntil([&] { return folderItem(session, "emptyJunkConfirmTitle", "Empty Junk?").has_value(); }));
    EXPECT_TRUE(testing::itemWithText(session, "The 1 message in Junk are deleted from the server for good."));
    testing::snapshotLightAndDark(session, testing::mainWindowIndex(session), "folder-empty-junk", app.options.outputDirectory);
    ASSERT_TRUE(session.click(folderItem(session, "emptyJunkConfirmButton", "Empty Junk")));
    // Judged by the server and not by the list, since a row could vanish while the message stays.
    ASSERT_TRUE(session.waitUntil([&] { return junk.uidsWithSubject(spam).empty(); }, 30s)) << session.logFile();
    std::filesystem::remove_all(scratch);
}

// A 480×300 picture, and a one-page PDF with a line of text, as a person's files would be.
std::string picturePng() {
    // 32 bits a pixel without transparency. The gradient runs corner to corner, from blue at the
    // top left to orange at the bottom right, so a preview that is flipped or stretched is easy to
    // see in the grabs.
    QImage image(480, 300, QImage::Format_RGB32);
    QPainter painter(&image);
    QLinearGradient fill(0, 0, 480, 300);
    fill.setColorAt(0, QColor(0x2f, 0x6f, 0xd8));
    fill.setColorAt(1, QColor(0xf2, 0x9e, 0x4c));
    painter.fillRect(image.rect(), fill);
    painter.setPen(Qt::white);
    painter.drawEllipse(QPoint(240, 150), 90, 90);
    // Painting is ended before the image is read for saving.
    painter.end();
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    // The format is given by name because a buffer has no file name whose ending could tell it.
    image.save(&buffer, "PNG");
    return bytes.toStdString();
}

// Sets one line of 24-point text 72 points from the left and 720 points up from the page's bottom,
// where PDF coordinates start. Callers rely on getting the same bytes each time: the drag test
// compares a copied file with a fresh call.
std::string onePagePdf() { return fixtures::textPdf({"BT /F1 24 Tf 72 720 Td (Quarterly plan, page one) Tj ET"}); }

// Wraps the base64 text at 76 characters, the longest line MIME allows: 100 bytes become 136
// characters, in lines of 76 and 60. Each line, the last too, ends in CRLF, so a boundary appended
// next starts on its own line. Empty input gives an empty string.
std::string base64Body(const std::string& bytes) {
    const QByteArray encoded = QByteArray::fromStdString(bytes).toBase64();
    std::string out;
    for (qsizetype at = 0; at < encoded.size(); at += 76) out += encoded.mid(at, 76).toStdString() + "\r\n";
    return out;
}

// Bare file names from the whole tree, in no fixed order. A folder that doesn't exist gives an
// empty list rather than an exception, so "no copies" holds whether the app emptied the folder or
// removed it.
std::vector<std::string> copiesBelow(const std::filesystem::path& folder) {
    std::vector<std::string> files;
    std::error_code error;
    for (std::filesystem::recursive_directory_iterator it(folder, error), end; !error && it != end; it.increment(error))
        if (it->is_regular_file()) files.push_back(it->path().filename().string());
    return files;
}

// A message from Hana with `text` and the files (name, type, bytes) attached in base64.
std::string messageWithFiles(const std::string& to, const std::string& subject, const std::string& text,
                             const std::vector<std::tuple<std::string, std::string, std::string>>& files) {
    // The boundary is fixed, so `text` must not contain a line starting with "--b1". The
    // attachments can't, since base64 has no hyphen.
    std::string raw = "From: Hana Holm <hana@example.test>\r\nTo: " + to + "\r\nSubject: " + subject +
                      "\r\nMessage-ID: <" + Uuid::random().string() +
                      "@example.test>\r\nMIME-Version: 1.0\r\nContent-Type: multipart/mixed; boundary=\"b1\"\r\n\r\n"
                      "--b1\r\nContent-Type: text/plain; charset=utf-8\r\n\r\n" + text + "\r\n";
    // The order of `files` is the order of the parts, and so the order the tests count the
    // attachment chips in, from 0.
    for (const auto& [name, type, bytes] : files)
        raw += "--b1\r\nContent-Type: " + type + "; name=\"" + name + "\"\r\nContent-Disposition: attachment; filename=\"" + name +
               "\"\r\nContent-Transfer-Encoding: base64\r\n\r\n" + base64Body(bytes);
    // The two extra hyphens mark the end of the whole message, not the start of another part.
    return raw + "--b1--\r\n";
}

// The message opened from the account's folder as a person opens it: a click on the folder, then
// on the row, again if the list was still settling, until its first attachment chip shows.
bool openFromFolder(ViewTestSession& session, const std::string& folder, const std::string& subject) {
    // Each step that times out returns false, leaving it to the caller to assert and print the
    // log. The message must have an attachment, because the first chip is the only sign of success
    // looked for.
    if (!session.waitUntil([&] { return accountFolder(session, folder).has_value(); }, 60s)) return false;
    if (!session.click(accountFolder(session, folder))) return false;
    if (!session.waitUntil([&] { return folderItem(session, "rowSubject", subject).has_value(); }, 60s)) return false;
    // A round clicks and gives the chip five seconds, and rounds repeat for a minute. The row is
    // looked up anew each time, so a list that shifted under one click is met where it now is.
    return session.waitUntil([&] {
        session.click(folderItem(session, "rowSubject", subject));
        return session.waitUntil([&] { return folderItem(session, "attachmentChip0").has_value(); }, 5s);
    }, 60s);
}

TEST(FolderPreviewServer, APictureAPdfAndTextPreviewInTheAppInstallersAskAndNoCopyOutlastsTheApp) {
    const auto env = MailServerEnv::load();
    const auto scratch = std::filesystem::temp_directory_path() / ("folders-preview-" + Uuid::random().string());
    std::filesystem::create_directories(scratch);
    // A folder of its own: the inbox would hold a first-time sender for the Screener.
    ImapFolder pictures{env, "frida", "Pictures"};
    pictures.curl("", "CREATE Pictures");
    pictures.clear();
    const std::string subject = "Plans and pictures " + Uuid::random().string().substr(0, 6);
    // Holds both markup and line breaks on purpose: the preview must show these very characters,
    // not a bold word.
    const std::string noteText = "Call Ana about the venue.\nBring the <b>signed</b> forms.\n";
    // The order counts: the test steps through the files with the Right key and addresses chips by
    // number, so Game.AppImage is chip 3. Its content is split after \x7f because the E that
    // follows is a hexadecimal digit and would be read into the escape.
    appendMessage(env, "frida", "Pictures", scratch,
                  messageWithFiles(env.user("frida").address, subject, "Everything for Friday is attached.",
                                   {{"venue.png", "image/png", picturePng()},
                                    {"plan.pdf", "application/pdf", onePagePdf()},
                                    {"notes.txt", "text/plain", noteText},
                                    {"Game.AppImage", "application/octet-stream", "\x7f" "ELF not really"},
                                    {"Editor.flatpak", "application/octet-stream", "flatpak bundle"}}));

    testing::SignedInApp app("frida", "attachment-preview", signedInDefaults);
    auto& session = app.session;
    const auto failed = session.start();
    ASSERT_FALSE(failed) << *failed;
    const testing::AppDesktop desktop(session);
    // The folder the app writes its attachment copies to; the checks on copies and on permissions
    // below look here.
    const auto copies = session.runtimeDirectory() / "corvane" / "Corvane Attachments";
    ASSERT_TRUE(openFromFolder(session, "Pictures", subject)) << session.logFile();

    // The main window moved off the screen's corner, where a new window lands by itself.
    const auto frameOf = [&](int index) -> std::optional<nlohmann::json> {
        for (const auto& w : session.request({{"cmd", "windows"}}).value("windows", nlohmann::json::array()))
            if (w.value("index", -1) == index) return w;
        return std::nullopt;
    };
    const int main = testing::mainWindowIndex(session);
    ASSERT_TRUE(desktop.moveWindow(static_cast<unsigned long>(frameOf(main)->value("nativeId", 0.0)), 120, 60));
    // The move is asked of the desktop, and the app learns of it later. The centring is compared
    // with this position, so the app must report it before the preview opens.
    ASSERT_TRUE(session.waitUntil([&] { return frameOf(main)->value("x", 0) == 120 && frameOf(main)->value("y", 0) == 60; }));

    // The picture first: only its copy is written, in the app's private folder. The preview opens
    // centred over the main window.
    ASSERT_TRUE(session.click(folderItem(session, "attachmentChip0")));
    ASSERT_TRUE(session.waitUntil([&] { return testing::windowIndex(session, "venue.png") >= 0; })) << session.logFile();
    // The index is kept for the rest of the test. Stepping to another file changes this window's
    // title, not the window.
    const int preview = testing::windowIndex(session, "venue.png");
    {
        const auto over = *frameOf(main), shown = *frameOf(preview);
        // The middle along one axis: a main window at x 120 and 1200 wide has it at 720, as does a
        // preview at x 270 and 900 wide. The halves are cut to whole numbers, which the tolerance
        // of 2 allows for.
        const auto middle = [](const nlohmann::json& w, const char* at, const char* size) {
            return w.value(at, 0) + w.value(size, 0) / 2;
        };
        EXPECT_NEAR(middle(shown, "x", "width"), middle(over, "x", "width"), 2) << shown.dump() << over.dump();
        EXPECT_NEAR(middle(shown, "y", "height"), middle(over, "y", "height"), 2) << shown.dump() << over.dump();
        EXPECT_TRUE(desktop.screenshot("preview-over-main"));
    }
    ASSERT_TRUE(session.waitUntil([&] { return folderItem(session, "previewImage").has_value(); }));
    // Only the first six characters are compared, as the rest of the line doesn't matter here. The
    // 5 includes both installers: files that can't be previewed are counted all the same.
    EXPECT_EQ(texts(session, "previewDetail").at(0).substr(0, 6), "1 of 5");
    // The other four files have been neither opened nor stepped to, so no copy of them may exist
    // yet.
    EXPECT_EQ(copiesBelow(copies), std::vector<std::string>{"venue.png"});
    // The mask keeps the nine read, write and execute bits and drops the special ones. What
    // remains must be 0700: all for the owner, nothing for the group or others.
    EXPECT_EQ(std::filesystem::status(copies).permissions() & std::filesystem::perms::all, std::filesystem::perms::owner_all);
    testing::snapshotLightAndDark(session, preview, "preview-png", app.options.outputDirectory);

    ASSERT_TRUE(session.key("Right", preview));
    ASSERT_TRUE(session.waitUntil([&] { return folderItem(session, "previewPdf").has_value(); })) << session.logFile();
    // The window takes the name of the file it now shows, so the old title can't be used to find
    // it any more.
    ASSERT_TRUE(session.waitUntil([&] { return testing::windowIndex(session, "plan.pdf") >= 0; }));
    testing::snapshotLightAndDark(session, preview, "preview-pdf", app.options.outputDirectory);

    ASSERT_TRUE(session.key("Right", preview));
    ASSERT_TRUE(session.waitUntil([&] { return folderItem(session, "previewText").has_value(); }));
    EXPECT_EQ(texts(session, "previewText"), std::vector<std::string>{noteText}) << "shown as it is, markup and all";
    testing::snapshotLightAndDark(session, preview, "preview-text", app.options.outputDirectory);

    // The installers are not previewed and only offered for saving when opened.
    for (const std::string name : {"Game.AppImage", "Editor.flatpak"}) {
        ASSERT_TRUE(session.key("Right", preview));
        ASSERT_TRUE(session.waitUntil([&] { return folderItem(session, "previewOtherName", name).has_value(); })) << name;
        ASSERT_TRUE(session.click(folderItem(session, "previewOpen", "Open\u2026")));
        // The question has to offer saving and also name this very file, so one left over from the
        // previous installer wouldn't pass.
        ASSERT_TRUE(session.waitUntil([&] {
            return folderItem(session, "previewRiskySave").has_value() &&
                   testing::itemWithText(session, "\u201C" + name + "\u201D is an app, installer or script.").has_value();
        })) << name << session.logFile();
        EXPECT_FALSE(folderItem(session, "previewRiskyOpen")) << "a program is never opened from mail";
        if (name == "Game.AppImage") {
            testing::snapshotLightAndDark(session, preview, "preview-risky", app.options.outputDirectory);
        }
        ASSERT_TRUE(session.click(folderItem(session, "previewRiskyCancel")));
        // Waits until the question is gone, because the next round's Right key is meant for the
        // preview.
        ASSERT_TRUE(session.waitUntil([&] { return !folderItem(session, "previewRiskySave").has_value(); }));
    }
    // Covers everything so far: neither the previews nor the two Open buttons have handed a URL
    // on.
    EXPECT_TRUE(session.openedUrls().empty());

    // The reader's own Open asks the same for an installer.
    ASSERT_TRUE(session.key("Escape", preview));
    // The title looked for is that of the last file stepped to; a negative index means no window
    // has it.
    ASSERT_TRUE(session.waitUntil([&] { return testing::windowIndex(session, "Editor.flatpak") < 0; }));
    // Chips count from 0, so this is Game.AppImage. The reader's question has item names of its
    // own, "riskySave" and not "previewRiskySave".
    ASSERT_TRUE(session.rightClick(folderItem(session, "attachmentChip3")));
    ASSERT_TRUE(session.waitUntil([&] { return testing::itemWithText(session, "Open\u2026").has_value(); }));
    ASSERT_TRUE(session.click(testing::itemWithText(session, "Open\u2026")));
    ASSERT_TRUE(session.waitUntil([&] { return folderItem(session, "riskySave").has_value(); })) << session.logFile();
    EXPECT_FALSE(folderItem(session, "riskyOpenAnyway"));
    ASSERT_TRUE(session.click(folderItem(session, "riskyCancel")));

    // Quitting leaves no copy behind.
    ASSERT_TRUE(session.key("Ctrl+Q", testing::mainWindowIndex(session)));
    // The folder is looked at only after the process has ended. Before that a copy might still be
    // waiting for its removal.
    ASSERT_TRUE(session.waitUntil([&] { return desktop.exitStatus().has_value(); }, 20s)) << session.logFile();
    EXPECT_TRUE(copiesBelow(copies).empty()) << ::testing::PrintToString(copiesBelow(copies));
    std::filesystem::remove_all(scratch);
}

// The app's own process under this session: its environment names the session's runtime folder.
pid_t appProcess(ViewTestSession& session) {
    // The runtime folder belongs to one session, so it tells this app from another copy of the
    // same program running at the same time.
    const std::string runtime = "XDG_RUNTIME_DIR=" + session.runtimeDirectory().string();
    std::error_code error;
    for (const auto& entry : std::filesystem::directory_iterator("/proc", error)) {
        std::error_code unreadable;
        // Reading the link fails for entries that aren't processes and for processes of other
        // users. The path is then empty and doesn't match, so those entries are skipped without an
        // exception.
        if (std::filesystem::read_symlink(entry.path() / "exe", unreadable).filename() != "corvane") continue;
        std::ifstream environ(entry.path() / "environ", std::ios::binary);
        // The kernel separates the variables with NUL characters, hence the delimiter. The whole
        // variable is compared, so a folder whose name merely starts the same doesn't match. The
        // directory's name is the process id.
        for (std::string variable; std::getline(environ, variable, '\0');)
            if (variable == runtime) return static_cast<pid_t>(std::stol(entry.path().filename().string()));
    }
    // No such process. The caller notices through its check that the peak memory read for it is
    // above zero.
    return -1;
}

// A PDF's preview shows pictures of its pages: a click on a link in it opens nothing. A PDF whose
// form draws itself, and one whose stream inflates to a gigabyte, cost the app neither memory nor
// a stalled window; each says it can't be shown.
TEST(FolderPreviewServer, PdfLinksDoNothingAndHostilePdfsCostTheAppNothing) {
    const auto env = MailServerEnv::load();
    const auto scratch = std::filesystem::temp_directory_path() / ("hostile-pdf-" + Uuid::random().string());
    std::filesystem::create_directories(scratch);
    ImapFolder papers{env, "frida", "Papers"};
    papers.curl("", "CREATE Papers");
    papers.clear();
    const std::string subject = "Papers to read " + Uuid::random().string().substr(0, 6);
    // In this order the link file opens first and the Right key leads to the other two. The last
    // one's stream inflates to 1 << 30 bytes, which is 1,073,741,824.
    appendMessage(
        env, "frida", "Papers", scratch,
        messageWithFiles(env.user("frida").address, subject, "Three papers.",
                         {{"links.pdf", "application/pdf",
                           fixtures::linkPdf("https://127.0.0.1:9/pdf-link", "file://" + scratch.string() + "/evil.desktop")},
                          {"form.pdf", "application/pdf", fixtures::selfDrawingFormPdf()},
                          {"inflating.pdf", "application/pdf", fixtures::inflatingPdf(std::size_t{1} << 30)}}));

    // Adds the file scheme to the recorded ones, so the check on opened URLs covers the second
    // link, which points at a file, as well as the web link.
    testing::SignedInApp app("frida", "hostile-pdf", signedInDefaults,
                             [](ViewTestSession::Options& o) { o.recordedSchemes.push_back("file"); });
    auto& session = app.session;
    const auto failed = session.start();
    ASSERT_FALSE(failed) << *failed;
    ASSERT_TRUE(openFromFolder(session, "Papers", subject)) << session.logFile();

    ASSERT_TRUE(session.click(folderItem(session, "attachmentChip0")));
    ASSERT_TRUE(session.waitUntil([&] { return testing::windowIndex(session, "links.pdf") >= 0; })) << session.logFile();
    const int preview = testing::windowIndex(session, "links.pdf");
    ASSERT_TRUE(session.waitUntil([&] { return folderItem(session, "previewPdfPage0").has_value(); }, 30s))
        << session.logFile();
    testing::snapshotLightAndDark(session, preview, "preview-pdf-links", app.options.outputDirectory);
    // Each link's band, 730 and 630 points up the 792-point page.
    auto page = *folderItem(session, "previewPdfPage0");
    page.objectName.clear();
    // The item gives its centre, and the links are measured along the page, so the upper edge is
    // worked out first.
    const int top = page.screenCenterY - static_cast<int>(page.height / 2);
    for (const double up : {730.0, 630.0}) {
        auto band = page;
        // PDF counts from the bottom of the page and the screen from the top, hence 792 - up. On a
        // page drawn 396 pixels high, 730 points up is 31 pixels below the top edge and 630 points
        // up is 81.
        band.screenCenterY = top + static_cast<int>(page.height * (792 - up) / 792);
        ASSERT_TRUE(session.click(band));
    }
    // That nothing happens can't be waited for, so a link that did open gets a second to be
    // recorded before the check.
    std::this_thread::sleep_for(1s);
    EXPECT_TRUE(session.openedUrls().empty()) << ::testing::PrintToString(session.openedUrls());

    const pid_t program = appProcess(session);
    // Taken after links.pdf has been drawn, so what showing any PDF costs is in the starting
    // figure already and only the two hostile files count as growth.
    const long before = testing::peakMegabytes(program);
    // Also stops the test when the process wasn't found, as the comparison at the end would then
    // mean nothing.
    ASSERT_GT(before, 0);
    for (const std::string name : {"form.pdf", "inflating.pdf"}) {
        ASSERT_TRUE(session.key("Right", preview));
        ASSERT_TRUE(session.waitUntil([&] { return testing::windowIndex(session, name) >= 0; })) << name;
        // The window answers all the while the pages are drawn.
        std::chrono::milliseconds slowest{0};
        // Each look is a question the app has to answer, so the time it takes shows how long the
        // app was busy. The longest is kept over all rounds: answers after 40, 1200 and 30
        // milliseconds give 1200, and the file fails.
        ASSERT_TRUE(session.waitUntil([&] {
            const auto asked = std::chrono::steady_clock::now();
            const bool shown = folderItem(session, "previewPdfStatus", "This PDF can't be shown.").has_value();
            slowest = std::max(slowest, std::chrono::duration_cast<std::chrono::milliseconds>(
                                            std::chrono::steady_clock::now() - asked));
            return shown;
        }, 30s)) << name << session.logFile();
        EXPECT_LT(slowest.count(), 1000) << name;
    }
    testing::snapshotLightAndDark(session, preview, "preview-pdf-hostile", app.options.outputDirectory);
    // The peak never falls, so memory taken and given back between two looks still counts. From
    // 310 megabytes before, a peak of 420 is a growth of 110 and passes; 500 would be 190 and
    // fail.
    EXPECT_LT(testing::peakMegabytes(program) - before, 150) << "the app's growth, in megabytes";
    std::filesystem::remove_all(scratch);
}

// An attachment chip as a screen reader and its menu offer it: one button per file with Save and
// Open beside its press, and Preview first in its menu.
TEST(FolderPreviewServer, AnAttachmentChipOffersSaveAndOpenToAScreenReaderAndPreviewInItsMenu) {
    const auto env = MailServerEnv::load();
    const auto scratch = std::filesystem::temp_directory_path() / ("folders-chips-" + Uuid::random().string());
    std::filesystem::create_directories(scratch);
    ImapFolder files{env, "edda", "Files"};
    files.curl("", "CREATE Files");
    files.clear();
    const std::string subject = "Two files " + Uuid::random().string().substr(0, 6);
    std::string raw = "From: Hana Holm <hana@example.test>\r\nTo: " + env.user("edda").address + "\r\nSubject: " + subject +
                      "\r\nMessage-ID: <" + Uuid::random().string() +
                      "@example.test>\r\nMIME-Version: 1.0\r\nContent-Type: multipart/mixed; boundary=\"b1\"\r\n\r\n"
                      "--b1\r\nContent-Type: text/plain; charset=utf-8\r\n\r\nBoth attached.\r\n";
    // The PDF becomes chip 0 and the script chip 1, the numbers used below.
    for (const auto& [name, type, bytes] : std::vector<std::tuple<std::string, std::string, std::string>>{
             {"plan.pdf", "application/pdf", onePagePdf()}, {"install.sh", "application/x-sh", "echo hi\n"}})
        raw += "--b1\r\nContent-Type: " + type + "; name=\"" + name + "\"\r\nContent-Disposition: attachment; filename=\"" + name +
               "\"\r\nContent-Transfer-Encoding: base64\r\n\r\n" + base64Body(bytes);
    raw += "--b1--\r\n";
    appendMessage(env, "edda", "Files", scratch, raw);

    // The accessibility set-up goes in with the session's options, so it is in place before
    // start().
    testing::SignedInApp app("edda", "attachment-chips", signedInDefaults, testing::AtspiTree::launchBeside);
    auto& session = app.session;
    const auto failed = session.start();
    ASSERT_FALSE(failed) << *failed;
    ASSERT_TRUE(session.waitUntil([&] { return accountFolder(session, "Files").has_value(); }, 60s)) << session.logFile();
    // Chosen again if the sidebar was still filling in under the first click.
    ASSERT_TRUE(session.waitUntil([&] {
        session.click(accountFolder(session, "Files"));
        return session.waitUntil([&] { return folderItem(session, "rowSubject", subject).has_value(); }, 10s);
    }, 60s)) << session.logFile() << session.grab("no-row", testing::mainWindowIndex(session));
    // Waits for the second chip: once it shows, the first is there too, and both are needed below.
    ASSERT_TRUE(session.waitUntil([&] {
        session.click(folderItem(session, "rowSubject", subject));
        return session.waitUntil([&] { return folderItem(session, "attachmentChip1").has_value(); }, 5s);
    }, 60s)) << session.logFile();

    // The menu previews first.
    ASSERT_TRUE(session.rightClick(folderItem(session, "attachmentChip0")));
    ASSERT_TRUE(session.waitUntil([&] { return testing::itemWithText(session, "Preview").has_value(); }));
    ASSERT_TRUE(session.click(testing::itemWithText(session, "Preview")));
    ASSERT_TRUE(session.waitUntil([&] { return testing::windowIndex(session, "plan.pdf") >= 0; })) << session.logFile();
    ASSERT_TRUE(session.key("Escape", testing::windowIndex(session, "plan.pdf")));
    ASSERT_TRUE(session.waitUntil([&] { return testing::windowIndex(session, "plan.pdf") < 0; }));

    // A screen reader finds each chip as one button with its commands.
    const auto found = testing::AtspiTree::of(session);
    ASSERT_TRUE(found) << "no accessibility bus";
    const auto chip = [&](const std::string& name) {
        std::vector<testing::AtspiTree::Row> rows;
        // Keeps only the elements that offer actions, so one that merely carries the chip's name
        // isn't counted as a second button.
        for (auto& row : found->elements(43, "Attachment " + name))  // push buttons
            if (!row.actions.empty()) rows.push_back(std::move(row));
        return rows;
    };
    std::vector<testing::AtspiTree::Row> plan;
    // The condition stores what it found, so `plan` holds the matching row when the wait ends.
    // Exactly one is required: a chip seen as two buttons would keep this waiting until it fails.
    ASSERT_TRUE(session.waitUntil([&] { return (plan = chip("plan.pdf")).size() == 1; })) << found->walked();
    // The whole list in order: the press comes first, followed by the two commands.
    EXPECT_EQ(plan.front().actions, (std::vector<std::string>{"Press", "Save", "Open"}));
    // Save asks where to put the file. The path field is proof enough that the command arrived, so
    // the dialog is cancelled and nothing is written.
    ASSERT_TRUE(found->doAction(plan.front(), "Save"));
    ASSERT_TRUE(session.waitUntil([&] { return folderItem(session, "attachmentPathField").has_value(); })) << session.logFile();
    ASSERT_TRUE(session.click(testing::itemWithText(session, "Cancel")));
    ASSERT_TRUE(session.waitUntil([&] { return !folderItem(session, "attachmentPathField").has_value(); }));
    // Open on a script asks first, as the menu's Open does.
    const auto script = chip("install.sh");
    ASSERT_EQ(script.size(), 1U) << found->walked();
    ASSERT_TRUE(found->doAction(script.front(), "Open"));
    ASSERT_TRUE(session.waitUntil([&] { return folderItem(session, "riskySave").has_value(); })) << session.logFile();
    ASSERT_TRUE(session.click(folderItem(session, "riskyCancel")));
    // Up to here a preview, a Save and an Open were asked for, and none of them may have handed a
    // URL on.
    EXPECT_TRUE(session.openedUrls().empty());

    // Dragged out, the chip hands over a private copy of its own, whole by the time the drag is
    // under way, and the window goes on answering.
    const auto copies = session.runtimeDirectory() / "corvane" / "Corvane Attachments";
    // Returns the content of the first file that lies under a drag folder, or nothing. The second
    // part of the path below the copies folder decides, so the copy the preview made of plan.pdf
    // isn't taken for a dragged one.
    const auto draggedCopy = [&]() -> std::optional<std::string> {
        std::error_code error;
        for (std::filesystem::recursive_directory_iterator it(copies, error), end; !error && it != end; it.increment(error))
            // <account>/drag/<this drag's folder>/…
            if (it->is_regular_file() && std::next(it->path().lexically_relative(copies).begin())->string() == "drag") {
                std::ifstream in(it->path(), std::ios::binary);
                return std::string(std::istreambuf_iterator<char>(in), {});
            }
        return std::nullopt;
    };
    // Nothing yet, although the same file has been previewed: the copy found later can only come
    // from the drag.
    ASSERT_FALSE(draggedCopy());
    ASSERT_TRUE(session.press(*folderItem(session, "attachmentChip0")));
    const auto away = folderItem(session, "rowSubject", subject);
    ASSERT_TRUE(away);
    // Moving away with the button held is what turns the press into a drag.
    ASSERT_TRUE(session.hover(&*away));
    // Compares every byte, so a copy still being written doesn't count. The button is still down
    // here: the file has to be complete before the drop, when another program would read it.
    EXPECT_TRUE(session.waitUntil([&] { return draggedCopy() == onePagePdf(); }, 20s)) << session.logFile();
    EXPECT_TRUE(testing::AppDesktop(session).screenshot("attachment-dragged-out"));
    ASSERT_TRUE(session.release());
    // The window still answers after the drag has ended.
    EXPECT_TRUE(session.waitUntil([&] { return folderItem(session, "attachmentChip1").has_value(); }));
    std::filesystem::remove_all(scratch);
}

// The day's front page where no message is open: what waits (a Reply Later entry), a snooze
// returning later today and a message scheduled for next week, whose chip shows the Outbox.
TEST(FolderPreviewServer, TheFrontPageShowsWhatWaitsTodaysSnoozesAndScheduledMail) {
    testing::SignedInApp app("fiona", "front-page", signedInDefaults);
    auto& session = app.session;
    // The app's data folder. The three stores are filled here by hand, and all of it happens
    // before start(), so the app finds the entries when it first reads them.
    const auto support = session.dataHome() / "Corvane";
    // One moment for every entry, so their distances from each other don't depend on how long the
    // set-up takes.
    const auto now = corvane::currentDate();
    const std::time_t nowSeconds = corvane::toTimeT(now);
    std::tm local{};
    // Local time, because "today" on the page is the person's day and not UTC's.
    localtime_r(&nowSeconds, &local);
    // A snooze returning later today: ten minutes from now, unless that is past midnight.
    const bool roomToday = local.tm_hour < 23 || local.tm_min < 45;
    // Only lends the stores an executor. Nothing here runs the context, so the test relies on the
    // results the save calls return directly.
    asio::io_context io;
    SnoozeBook snoozes;
    SnoozeEntry snooze;
    snooze.messageID = "<front-snooze@example.test>";
    snooze.until = std::chrono::time_point_cast<Date::duration>(now + std::chrono::minutes(10));
    snooze.snoozedAt = std::chrono::time_point_cast<Date::duration>(now - std::chrono::hours(1));
    snooze.mailbox = "INBOX";
    snooze.subject = "Dentist";
    snooze.sender = "Clinic";
    // The message ID is both the key and a field of the entry, and the two have to agree; the pile
    // entry below is stored the same way.
    snoozes.entries[snooze.messageID] = snooze;
    ASSERT_TRUE(SnoozeStore(support / "Snoozes", io.get_executor()).write(snoozes, app.account.id));
    PileBook piles;
    PileEntry pile;
    pile.messageID = "<front-pile@example.test>";
    pile.accountID = app.account.id;
    pile.mailbox = "INBOX";
    pile.subject = "Contract <draft> for review";
    pile.sender = "Hana Holm";
    pile.added = std::chrono::time_point_cast<Date::duration>(now - std::chrono::hours(3));
    piles.entries[pile.messageID] = pile;
    ASSERT_TRUE(LocalJSONStore<PileBook>(support / "Piles.json", io.get_executor()).save(piles));
    {
        // The outbox store is given the lock that marks the folder's owner, so the lock is taken
        // first. The surrounding block ends the lock's life before the app starts and needs the
        // Outbox for itself.
        OwnerLock lock(support / "Outbox" / "owner.lock");
        ASSERT_TRUE(lock.tryLock());
        Outbox outbox;
        OutboxItem item;
        item.id = Uuid::random();
        item.accountID = app.account.id;
        item.to = app.env.user("alice").address;
        item.subject = "Quarterly plan";
        item.body = "Here it is.";
        item.messageID = "<" + Uuid::random().string() + "@example.test>";
        item.created = std::chrono::time_point_cast<Date::duration>(now);
        // 24 * 7 hours, so a week ahead: the message can't come due while the test runs, and it
        // counts as scheduled rather than waiting to go out now.
        item.sendAt = std::chrono::time_point_cast<Date::duration>(now + std::chrono::hours(24 * 7));
        item.isScheduled = true;
        outbox.items.push_back(item);
        ASSERT_TRUE(OutboxStore(support / "Outbox" / "outbox.json", lock, io.get_executor()).save(outbox));
    }
    const auto failed = session.start();
    ASSERT_FALSE(failed) << *failed;
    ASSERT_TRUE(session.waitUntil([&] { return folderItem(session, "frontPageGreeting").has_value(); }, 60s))
        << session.logFile();
    const auto greeting = folderItem(session, "frontPageGreeting")->text.value_or("");
    // Only the beginning is fixed, as the rest may depend on the hour the test runs at.
    EXPECT_TRUE(greeting.starts_with("Good ")) << greeting;
    ASSERT_TRUE(session.waitUntil([&] { return folderItem(session, "scheduledChip").has_value(); })) << session.logFile();
    EXPECT_TRUE(folderItem(session, "frontPageRowTitle", "Contract <draft> for review")) << "subjects are plain text";
    EXPECT_TRUE(folderItem(session, "frontPageRowDetail", "Hana Holm"));
    // Near midnight the snooze may fall on tomorrow, so the line is expected only up to 23:44. At
    // that minute the snooze is due at 23:54, which leaves the app a few minutes to start and show
    // it while it is still today.
    if (roomToday) {
        EXPECT_TRUE(testing::itemWithText(session, "1 snooze returns today"));
    }
    EXPECT_TRUE(testing::itemWithText(session, "1 scheduled to send"));
    EXPECT_FALSE(folderItem(session, "nothingWaiting"));
    // The front page may be ready before the sidebar, so the folders are waited for to have them
    // in the pictures.
    ASSERT_TRUE(session.waitUntil([&] { return testing::shows(session, "mailboxTitle", "Sent"); }, 60s));
    testing::snapshotLightAndDark(session, testing::mainWindowIndex(session), "front-page", app.options.outputDirectory);

    // The chip of scheduled mail shows the Outbox in the list's place.
    ASSERT_TRUE(session.click(folderItem(session, "scheduledChip")));
    ASSERT_TRUE(session.waitUntil([&] { return folderItem(session, "outboxView").has_value(); })) << session.logFile();
}

}  // namespace
}  // namespace corvane
