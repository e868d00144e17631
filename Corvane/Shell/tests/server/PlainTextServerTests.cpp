// Text that a person, a server or a sender chooses shows as typed in the controls, menus, tooltips
// and alerts, never read as markup: names and answers carrying an <img> of the test's own HTTP
// server on loopback (a short address, so no elision hides it) and <b> show their tags as text,
// that server sees no request, and the app keeps running (Qt's own menu label crashed on an image
// in a profile's name as the window was built).
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>
#include <vector>

#include <asio/io_context.hpp>
#include <nlohmann/json.hpp>

#include "../AppDesktop.h"
#include "Accounts/AccountStore.h"
#include "Accounts/LocalJSONStore.h"
#include "ImapFolder.h"
#include "InterceptingIMAP.h"
#include "Organize/ProfileBook.h"
#include "Organize/SmartMailbox.h"
#include "RecordingHTTPServer.h"
#include "ServerAccount.h"
#include "SidebarFixtures.h"
#include "Support/Json.h"
#include "Support/Uuid.h"
#include "mailserver/MailServerEnv.h"
#include "viewtest/ViewTestSession.h"

namespace corvane::testing {
namespace {

using fixtures::MailServerEnv;
using viewtest::ViewItem;
using viewtest::ViewTestSession;

// The app with the test's accounts, the first one's password in the keyring and the others'
// `otherPassword`, past the welcome window; not started yet.
struct PlainTextApp {
    PlainTextApp(const std::string& name, const std::vector<MailAccount>& accounts, const std::string& password,
                 const std::string& otherPassword)
        : options([&] {
              AppDesktop::Launch launch;
              launch.password = {accounts.front().id.string(), password};
              auto o = AppDesktop::options(ViewTestSession::Display::xvfb, name, launch);
              const std::string stored = "unset ACCOUNT_PASSWORD\n";
              auto& script = o.arguments[1];
              std::string more;
              for (std::size_t i = 1; i < accounts.size(); ++i)
                  more += "printf %s '" + otherPassword + "' | secret-tool store --label=Corvane service "
                          "app.tandrel.corvane account " + accounts[i].id.string() + " || exit 1\n";
              script.replace(script.find(stored), stored.size(), stored + more);
              o.environment.push_back({"SSL_CERT_FILE", MailServerEnv::load().caFile()});
              return o;
          }()),
          session(options) {
        EXPECT_TRUE(AccountStore(session.dataHome() / "Corvane").save(accounts));
        std::filesystem::create_directories(session.configHome() / "Corvane");
        std::ofstream(session.configHome() / "Corvane" / "Defaults.json") << R"({"corvane.onboardingShown": true})";
    }

    const ViewTestSession::Options options;
    ViewTestSession session;
};

// How a text shows: the visible items whose text holds it, those that read it as markup (a format
// but plain, or Qt's IconLabel, whose title takes no format), and whether a plain text item draws
// it exactly as typed.
struct Showing {
    std::vector<ViewItem> items;
    std::vector<ViewItem> asMarkup;
    bool drawnAsTyped = false;
};
Showing showing(ViewTestSession& session, const std::string& typed) {
    Showing shown;
    for (const auto& item : session.items()) {
        if (!item.text || item.text->find(typed) == std::string::npos) continue;
        shown.items.push_back(item);
        if (item.textFormat.value_or(0) != 0 || item.type == "IconLabel") shown.asMarkup.push_back(item);
        if (item.textFormat == 0 && (item.type == "Text" || item.type == "Label" || item.type == "PlaceholderText"))
            shown.drawnAsTyped = true;
    }
    return shown;
}
std::string describe(const std::vector<ViewItem>& items) {
    std::string out;
    for (const auto& item : items)
        out += item.type + " " + item.objectName + " (format " + std::to_string(item.textFormat.value_or(-1)) + "): " +
               item.text.value_or("") + "\n";
    return out;
}
// Waits until a plain text draws `typed`, then checks that nothing reads it as markup.
void expectShownAsTyped(ViewTestSession& session, const std::string& where, const std::string& typed) {
    EXPECT_TRUE(session.waitUntil([&] { return showing(session, typed).drawnAsTyped; }, std::chrono::seconds(20)))
        << where << " shows " << typed << " as typed:\n" << describe(showing(session, typed).items);
    const auto shown = showing(session, typed);
    EXPECT_TRUE(shown.asMarkup.empty()) << where << " reads markup:\n" << describe(shown.asMarkup);
}

std::optional<ViewItem> named(ViewTestSession& session, const std::string& objectName, const std::string& fragment) {
    for (const auto& item : session.itemsNamed(objectName))
        if (item.text && item.text->find(fragment) != std::string::npos) return item;
    return std::nullopt;
}

// The text the shared tooltip shows now, with its format; none while no tooltip shows.
std::optional<ViewItem> tooltipText(ViewTestSession& session) {
    for (const auto& item : session.itemsNamed("toolTipText"))
        if (item.text && !item.text->empty()) return item;
    return std::nullopt;
}
// The pointer rests on the item until the tooltip shows text holding `fragment`; that text.
std::optional<ViewItem> tooltipOver(ViewTestSession& session, const std::optional<ViewItem>& item,
                                    const std::string& fragment) {
    if (!item || !session.hover(&*item)) return std::nullopt;
    std::optional<ViewItem> tip;
    session.waitUntil([&] {
        tip = tooltipText(session);
        return tip && tip->text->find(fragment) != std::string::npos;
    }, std::chrono::seconds(15));
    session.hover(nullptr);
    return tip && tip->text->find(fragment) != std::string::npos ? tip : std::nullopt;
}
void expectTooltip(ViewTestSession& session, const std::string& where, const std::optional<ViewItem>& item,
                   const std::string& typed) {
    ASSERT_TRUE(item) << where << " is not shown";
    const auto tip = tooltipOver(session, item, typed);
    ASSERT_TRUE(tip) << where << "'s tooltip never shows " << typed << "\n" << session.logFile();
    EXPECT_EQ(tip->textFormat.value_or(-1), 0) << where << "'s tooltip reads markup: " << *tip->text;
}

// Turns the wheel over the sidebar (down, or up) until an item of that name holding `fragment` shows.
bool scrollSidebarTo(ViewTestSession& session, const std::string& objectName, const std::string& fragment,
                     bool down = true) {
    for (int turn = 0; turn < 12; ++turn) {
        if (named(session, objectName, fragment)) return true;
        const auto rows = session.itemsNamed("mailboxTitle");
        if (rows.empty() || !session.wheel(down ? rows.back() : rows.front(), down ? 2 : -2)) return false;
        session.waitUntil([&] { return named(session, objectName, fragment).has_value(); }, std::chrono::seconds(1));
    }
    return named(session, objectName, fragment).has_value();
}

// The open menu's entry that draws `typed` (its title as given holds each "&" doubled, the mark
// the bars read as a key's letter otherwise), and the items inside it that show it.
struct MenuEntry {
    ViewItem entry;
    std::vector<ViewItem> inside;
};
std::optional<MenuEntry> menuEntry(ViewTestSession& session, const std::string& typed) {
    const auto items = session.items();
    for (const auto& entry : items) {
        if (entry.objectName != "menuCommand") continue;
        MenuEntry found{entry, {}};
        for (const auto& item : items)
            if (item.text && item.text->find(typed) != std::string::npos && entry.contains(item))
                found.inside.push_back(item);
        if (!found.inside.empty()) return found;
    }
    return std::nullopt;
}
// Opens the menu bar's menu and, when given, one of its submenus; true once an entry draws `typed`.
bool openMenu(ViewTestSession& session, const std::string& title, const std::string& submenu, const std::string& typed) {
    const auto menu = session.itemsShowing(title);
    if (menu.empty() || !session.click(menu.front())) return false;
    if (!submenu.empty()) {
        if (!session.waitUntil([&] { return menuEntry(session, submenu).has_value(); })) return false;
        if (!session.click(menuEntry(session, submenu)->entry)) return false;
    }
    return session.waitUntil([&] { return menuEntry(session, typed).has_value(); });
}
// The open menu's entry draws `typed` as typed: a plain text inside it shows it, and nothing
// inside it reads it as markup.
void expectEntryShownAsTyped(ViewTestSession& session, const std::string& where, const std::string& typed) {
    const auto found = menuEntry(session, typed);
    ASSERT_TRUE(found) << where << " has no entry showing " << typed;
    const bool drawn = std::any_of(found->inside.begin(), found->inside.end(), [&](const ViewItem& item) {
        return item.type == "Text" && item.textFormat == 0 && item.text == typed;
    });
    EXPECT_TRUE(drawn) << where << " doesn't draw " << typed << " as typed:\n" << describe(found->inside);
    for (const auto& item : found->inside)
        EXPECT_FALSE(item.textFormat.value_or(0) != 0 || item.type == "IconLabel") << where << " reads markup:\n"
                                                                                   << describe({item});
}
void closeMenus(ViewTestSession& session) {
    for (int presses = 0; presses < 3; ++presses) session.key("Escape");
}

std::string smartFilters(const SmartMailbox& filter) {
    const auto encoded = encodeJson(filter);
    return nlohmann::json{{"smartMailboxes", nlohmann::json::array({nlohmann::json::parse(encoded.value())})}}.dump();
}

// A profile's, an account's, a folder's and a filter's names and a server's refusal of a sign-in,
// each with markup: the sidebar, its tooltips, View › Profile, Mailbox › Profiles, the profile
// tile's menu and the profile editor's account check boxes show them as typed and fetch nothing.
TEST(PlainTextServer, NamesAndARefusalWithMarkupShowAsTypedInMenusTooltipsAndCheckBoxes) {
    const auto env = MailServerEnv::load();
    RecordingServer web;
    const std::string tag = Uuid::random().string().substr(0, 6);
    const std::string pixel = "<img src=" + web.base() + "/" + tag + ">";
    // The "&" too: a menu reads one as the mark of a key's letter.
    const std::string profileName = pixel + "<b>Work</b> & Co";
    const std::string accountName = pixel + "<b>Petra</b>";
    const std::string filterName = pixel + "<b>Sieve</b>";
    const std::string refusal = pixel + "<b>Locked</b>";
    // A folder's name can't hold a slash (the server's separator) or a dot (Dovecot's own): a
    // relative image, which made Qt's menu label crash, and bold.
    const std::string folder = "<b>Crates " + tag + "<img src=x>";

    const auto& petra = env.user("petra");
    auto account = serverAccount(env, petra);
    account.name = accountName;
    // A second account on a server that refuses its sign-in with markup.
    InterceptingIMAP gate(nullptr);
    gate.refuse("LOGIN", "[AUTHENTICATIONFAILED] " + refusal);
    gate.refuse("AUTHENTICATE", "[AUTHENTICATIONFAILED] " + refusal);
    MailAccount gated;
    gated.id = Uuid::random();
    gated.email = "gate-" + tag + "@example.test";
    gated.username = gated.email;
    gated.name = "Gate";
    gated.imap = ServerSettings{"127.0.0.1", gate.port(), ConnectionSecurity::none};
    gated.smtp = ServerSettings{"127.0.0.1", gate.port(), ConnectionSecurity::none};

    const ImapFolder inbox{env, "petra", "INBOX"};
    inbox.curl("", "CREATE \"" + folder + "\"");
    PlainTextApp app("plain-text-names", {account, gated}, petra.password, "gate-password");
    auto& session = app.session;
    const auto support = session.dataHome() / "Corvane";
    ProfileBook book;
    book.save(savedProfile(profileName, {account.id}, 2));
    asio::io_context io;
    ASSERT_TRUE(LocalJSONStore<ProfileBook>(support / "Profiles.json", io.get_executor()).save(book));
    SmartMailbox filter;
    filter.id = Uuid::random();
    filter.name = filterName;
    std::ofstream(support / "Organizer.json") << smartFilters(filter);

    const auto failed = session.start();
    ASSERT_FALSE(failed) << *failed;
    ASSERT_TRUE(session.waitUntil([&] {
        return named(session, "mailboxTitle", filterName).has_value() && named(session, "accountHeading", accountName);
    }, std::chrono::seconds(90))) << session.grab("plain-text-names-sidebar") << "\n" << session.logFile();
    ASSERT_TRUE(session.waitUntil([&] { return !gate.refused().empty(); }, std::chrono::seconds(60)))
        << "the app never tried the second account";

    // The sidebar's own texts, and their tooltips: the filter's name, the profile tile's.
    expectShownAsTyped(session, "the sidebar's filter", filterName);
    expectShownAsTyped(session, "the sidebar's account", accountName);
    expectShownAsTyped(session, "the profile tile", profileName);
    expectTooltip(session, "the filter's row", named(session, "mailboxTitle", filterName), filterName);
    expectTooltip(session, "the profile tile", named(session, "profileTileTitle", "<b>Work</b>"), profileName);
    // Further down: the folder with its path, and the refused account with the server's words.
    ASSERT_TRUE(scrollSidebarTo(session, "mailboxTitle", "Crates " + tag))
        << session.grab("plain-text-names-folder") << "\n" << session.logFile();
    expectShownAsTyped(session, "the sidebar's folder", folder);
    expectTooltip(session, "the folder's row", named(session, "mailboxTitle", "Crates " + tag), folder);
    ASSERT_TRUE(scrollSidebarTo(session, "accountHeading", "Gate")) << session.grab("plain-text-names-gate");
    expectTooltip(session, "the refused account", named(session, "accountHeading", "Gate"), refusal);

    // View › Profile: the profile's entry (the menu that was built as the window was).
    ASSERT_TRUE(openMenu(session, "&View", "Profile", profileName)) << session.logFile();
    expectEntryShownAsTyped(session, "View \u203a Profile", profileName);
    closeMenus(session);
    // Mailbox › Profiles: the profile again, in a menu made as the list of commands changes.
    ASSERT_TRUE(openMenu(session, "&Mailbox", "Profiles", profileName)) << session.logFile();
    expectEntryShownAsTyped(session, "Mailbox \u203a Profiles", profileName);
    closeMenus(session);

    // The profile's editor: the accounts' check boxes.
    ASSERT_TRUE(scrollSidebarTo(session, "profileTileTitle", "<b>Work</b>", false));
    ASSERT_TRUE(session.rightClick(named(session, "profileTileTitle", "<b>Work</b>")));
    ASSERT_TRUE(session.waitUntil([&] { return named(session, "tileMenuItem", "Edit Profile").has_value(); }));
    expectShownAsTyped(session, "the tile's menu", "Edit Profile");
    ASSERT_TRUE(session.click(named(session, "tileMenuItem", "Edit Profile")));
    ASSERT_TRUE(session.waitUntil([&] { return named(session, "profileAccount", accountName).has_value(); }))
        << session.logFile();
    expectShownAsTyped(session, "the profile editor's account", accountName);
    ASSERT_TRUE(session.key("Escape"));

    // Nothing was fetched, and the app is still there.
    EXPECT_TRUE(web.paths().empty()) << web.paths().size() << " requests, the first " << web.paths().front();
    EXPECT_TRUE(session.request({{"cmd", "ping"}}).value("ok", false)) << session.logFile();
    inbox.curl("", "DELETE \"" + folder + "\"");
}

// A sender's name, a subject and an attachment's name with markup, and a server that answers a
// move with markup: the list, the reader's attachment and its tooltip, the move palette's
// placeholder (the subject), the message window and the alert it raises when the server refuses
// to archive show them as typed and fetch nothing.
TEST(PlainTextServer, MailAndAServersAnswerWithMarkupShowAsTypedInPlaceholdersTooltipsAndTheMessageWindowsAlert) {
    const auto env = MailServerEnv::load();
    RecordingServer web;
    const std::string tag = Uuid::random().string().substr(0, 6);
    const auto pixel = [&](const std::string& name) { return "<img src=" + web.base() + "/" + name + ">"; };
    const std::string sender = pixel("s") + "<b>Nova</b>";
    const std::string subject = pixel("t") + "<b>Plans " + tag + "</b>";
    // A file's name can't hold a slash either: a relative image and bold.
    const std::string file = "<b>Plans<img src=x.png>.pdf";
    const std::string answer = pixel("m") + "<b>Over quota</b>";

    const auto& pablo = env.user("pablo");
    // The account reaches Dovecot through a server that refuses moves with markup once told to.
    InterceptingIMAP server(&env);
    auto account = serverAccount(env, pablo);
    account.name = "Pablo";
    account.imap = ServerSettings{"127.0.0.1", server.port(), ConnectionSecurity::none};
    const ImapFolder inbox{env, "pablo", "INBOX"};
    inbox.clear();
    PlainTextApp app("plain-text-mail", {account}, pablo.password, "");
    auto& session = app.session;

    char date[64];
    const std::time_t now = std::time(nullptr);
    std::tm utc{};
    ::gmtime_r(&now, &utc);
    std::strftime(date, sizeof date, "%a, %d %b %Y %H:%M:%S +0000", &utc);
    const auto eml = app.options.outputDirectory / ("plain-text-" + tag + ".eml");
    std::filesystem::create_directories(app.options.outputDirectory);
    std::ofstream(eml) << "From: \"" << sender << "\" <nova-" << tag << "@friends.test>\r\nTo: " << pablo.address
                       << "\r\nSubject: " << subject << "\r\nDate: " << date << "\r\nMessage-ID: <" << Uuid::random().string()
                       << "@example.test>\r\nMIME-Version: 1.0\r\nContent-Type: multipart/mixed; boundary=b\r\n\r\n"
                       << "--b\r\nContent-Type: text/plain; charset=utf-8\r\n\r\nThe plans are attached.\r\n"
                       << "--b\r\nContent-Type: application/pdf; name=\"" << file
                       << "\"\r\nContent-Disposition: attachment; filename=\"" << file
                       << "\"\r\nContent-Transfer-Encoding: base64\r\n\r\nJVBERi0xLjQK\r\n--b--\r\n";
    ASSERT_EQ(inbox.append(eml), "");
    ASSERT_EQ(inbox.uidsWithSubject("Plans " + tag).size(), 1u);

    const auto failed = session.start();
    ASSERT_FALSE(failed) << *failed;
    ASSERT_TRUE(session.waitUntil([&] { return named(session, "rowSubject", "Plans " + tag).has_value(); },
                                  std::chrono::seconds(90)))
        << session.logFile();
    expectShownAsTyped(session, "the list's subject", subject);

    // The reader: the subject, the sender, the attachment and its tooltip.
    ASSERT_TRUE(session.click(named(session, "rowSubject", "Plans " + tag)));
    ASSERT_TRUE(session.waitUntil([&] { return named(session, "readerSubject", "Plans " + tag).has_value(); },
                                  std::chrono::seconds(60)))
        << session.logFile();
    ASSERT_TRUE(session.waitUntil([&] { return named(session, "attachmentChipName", ".pdf").has_value(); },
                                  std::chrono::seconds(30)))
        << session.logFile();
    expectShownAsTyped(session, "the reader's sender", sender);
    expectShownAsTyped(session, "the attachment", file);
    expectTooltip(session, "the attachment's chip", named(session, "attachmentChipName", ".pdf"), file);

    // The move palette: its placeholder names the subject.
    ASSERT_FALSE(session.itemsNamed("toolbar_move").empty());
    ASSERT_TRUE(session.click(session.itemsNamed("toolbar_move").front()));
    ASSERT_TRUE(session.waitUntil([&] { return !session.itemsNamed("movePalette").empty(); })) << session.logFile();
    expectShownAsTyped(session, "the move palette's placeholder", subject);
    ASSERT_TRUE(session.key("Escape"));

    // The message window, and its alert when the server refuses the move to Archive.
    const auto fileMenu = session.itemsShowing("&File");
    ASSERT_FALSE(fileMenu.empty());
    ASSERT_TRUE(session.click(fileMenu.front()));
    ASSERT_TRUE(session.waitUntil([&] { return !session.itemsShowing("Open Message in New Window").empty(); }));
    ASSERT_TRUE(session.click(session.itemsShowing("Open Message in New Window").front()));
    ASSERT_TRUE(session.waitUntil([&] { return !session.itemsNamed("messageWindowArchive").empty(); },
                                  std::chrono::seconds(30)))
        << session.logFile();
    expectShownAsTyped(session, "the message window", subject);
    server.refuse("UID MOVE", answer);
    server.refuse("MOVE", answer);
    server.refuse("UID COPY", answer);
    ASSERT_TRUE(session.click(session.itemsNamed("messageWindowArchive").front()));
    // (The alert is a popup: its button is the item to look for.)
    ASSERT_TRUE(session.waitUntil([&] { return !session.itemsNamed("messageWindowAlertOK").empty(); },
                                  std::chrono::seconds(60)))
        << "refused: " << server.refused().size() << "\n" << session.grab("plain-text-mail-alert", 1) << "\n"
        << session.logFile();
    expectShownAsTyped(session, "the message window's alert", answer);
    ASSERT_TRUE(session.click(session.itemsNamed("messageWindowAlertOK").front()));

    EXPECT_TRUE(web.paths().empty()) << web.paths().size() << " requests, the first " << web.paths().front();
    EXPECT_TRUE(session.request({{"cmd", "ping"}}).value("ok", false)) << session.logFile();
}

}  // namespace
}  // namespace corvane::testing
