// Compose windows that another program opens (a file handed in, a mailto: link, over the app's
// session-bus interface as any peer may call it) save nothing to the server's Drafts until the
// person edits them; the edit then saves the draft with what was handed in. A link whose body is
// one 8 MiB line opens a window that shows part of it, says so, and saves the whole; SIGTERM ends
// the app while such a link opens.
#include <gtest/gtest.h>

#include <signal.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>
#include <string>
#include <vector>

#include "../AppDesktop.h"
#include "AppProcess.h"
#include "ImapFolder.h"
#include "MIME/ParsedMessage.h"
#include "SignedInApp.h"
#include "Support/Uuid.h"
#include "ViewTexts.h"
#include "viewtest/ViewTestSession.h"

namespace corvane::testing {
namespace {

const char* kHandedInUser = "hanna";
const char* kHandedInRecipient = "henrik";

struct HandedInApp : SignedInApp {
    explicit HandedInApp(const std::string& name)
        : SignedInApp(kHandedInUser, name, R"({"corvane.onboardingShown": true})") {}

    int windowTitled(const std::string& title) {
        for (const auto& w : session.request({{"cmd", "windows"}}).value("windows", nlohmann::json::array()))
            if (w.value("visible", false) && w.value("title", "") == title) return w.value("index", -1);
        return -1;
    }
    // The item of that name in one window.
    std::optional<viewtest::ViewItem> itemIn(const std::string& name, int window) {
        for (const auto& item : session.itemsNamed(name))
            if (item.window == window) return item;
        return std::nullopt;
    }
    // Clicks into the window's body and types `text` at its end: an edit of the person's.
    void typeIntoBody(const std::string& text, int window) {
        ASSERT_TRUE(session.click(itemIn("bodyField", window)));
        ASSERT_TRUE(session.key("Ctrl+End", window));
        ASSERT_TRUE(session.type(text, window));
    }
};

// The UIDs of the folder's messages whose text holds `text` anywhere (an attachment's name too).
std::vector<std::string> handedInUIDsWithText(const ImapFolder& folder, const std::string& text) {
    std::istringstream words(folder.curl(folder.folder, "UID SEARCH TEXT \"" + text + "\""));
    std::vector<std::string> uids;
    std::string word;
    while (words >> word)
        if (!word.empty() && std::all_of(word.begin(), word.end(), ::isdigit)) uids.push_back(word);
    return uids;
}

TEST(HandedInComposeServer, WindowsOpenedFromOutsideSaveNothingUntilThePersonEditsThem) {
    HandedInApp app("handed-in-compose");
    const auto tag = Uuid::random().string().substr(0, 8);
    const std::string fileName = "handed-" + tag + ".txt";
    const auto file = app.session.home() / fileName;
    std::ofstream(file) << "Handed in " << tag << "\n";
    const ImapFolder drafts{app.env, kHandedInUser, "Drafts"};
    drafts.clear();

    auto failed = app.session.start();
    ASSERT_FALSE(failed) << *failed;
    const AppDesktop desktop(app.session);
    const std::string to = app.env.user(kHandedInRecipient).address;

    // A link with a body and a file, as any program on the session bus may hand them in.
    const std::string linkSubject = "Link " + tag;
    EXPECT_EQ(desktop.secondLaunch({"mailto:" + to + "?subject=Link%20" + tag + "&body=Handed%20in%20text",
                                    "file://" + file.string()}),
              0);
    ASSERT_TRUE(app.session.waitUntil([&] { return app.session.itemsNamed("attachmentChip").size() == 1; }))
        << app.session.logFile();
    const int fileWindow = app.windowTitled("New Message");
    ASSERT_GE(fileWindow, 0);
    ASSERT_GE(app.windowTitled(linkSubject), 0);

    // A third window the person writes in: its save comes 4 s after the typing, so by then the
    // untouched windows would have saved too.
    const std::string typedSubject = "Typed " + tag;
    EXPECT_EQ(desktop.secondLaunch({"mailto:" + to + "?subject=Typed%20" + tag}), 0);
    ASSERT_TRUE(app.session.waitUntil([&] { return app.windowTitled(typedSubject) >= 0; }));
    app.typeIntoBody("Written here.", app.windowTitled(typedSubject));
    ASSERT_TRUE(app.session.waitUntil([&] { return drafts.uidsWithSubject(typedSubject).size() == 1; }))
        << app.session.logFile();
    EXPECT_TRUE(drafts.uidsWithSubject(linkSubject).empty());
    EXPECT_TRUE(handedInUIDsWithText(drafts, fileName).empty());
    EXPECT_EQ(drafts.uidsWithSubject(tag).size(), 1u);

    // Once the person edits the window with the file, its draft goes to Drafts with the file.
    app.typeIntoBody("See the file.", fileWindow);
    ASSERT_TRUE(app.session.waitUntil([&] { return handedInUIDsWithText(drafts, fileName).size() == 1; }))
        << app.session.logFile();
    const auto saved = drafts.raw(handedInUIDsWithText(drafts, fileName)[0]);
    EXPECT_NE(saved.find("See the file."), std::string::npos);
    EXPECT_TRUE(drafts.uidsWithSubject(linkSubject).empty());
}

// Gone, or ended and waiting for its parent to collect it.
bool handedInProcessEnded(pid_t pid) {
    std::ifstream stat("/proc/" + std::to_string(pid) + "/stat");
    std::string text((std::istreambuf_iterator<char>(stat)), std::istreambuf_iterator<char>());
    const auto close = text.rfind(')');
    return close == std::string::npos || close + 2 >= text.size() || text[close + 2] == 'Z' || text[close + 2] == 'X';
}

TEST(HandedInComposeServer, ALinkWithAnEightMebibyteLineOpensPartlyShownAndIsSavedWhole) {
    HandedInApp app("handed-in-long-line");
    const auto tag = Uuid::random().string().substr(0, 8);
    std::string line;
    line.reserve(8 << 20);
    for (std::size_t i = 0; line.size() < (8u << 20); ++i) line += static_cast<char>('a' + i % 26);
    const std::string to = app.env.user(kHandedInRecipient).address;
    const auto link = [&](const std::string& subject) {
        const auto file = app.session.home() / (subject + ".links");
        std::ofstream(file) << "mailto:" << to << "?subject=" << subject << "%20" << tag << "&body=" << line << "\n";
        return file;
    };
    const auto firstLink = link("Long");
    const auto secondLink = link("Longer");
    const ImapFolder drafts{app.env, kHandedInUser, "Drafts"};
    drafts.clear();

    auto failed = app.session.start();
    ASSERT_FALSE(failed) << *failed;
    const AppDesktop desktop(app.session);
    ASSERT_TRUE(desktop.openOverBus(firstLink));
    ASSERT_TRUE(app.session.waitUntil([&] { return app.windowTitled("Long " + tag) >= 0; })) << app.session.logFile();
    const int window = app.windowTitled("Long " + tag);
    ASSERT_TRUE(app.session.waitUntil([&] {
        for (const auto& text : texts(app.session, "bannerMessage"))
            if (text.starts_with("This message's text is too long to edit here: the first ")) return true;
        return false;
    })) << app.session.logFile();
    EXPECT_FALSE(app.session.grab("compose-long-line", window).empty());

    // Saved, the draft holds the whole line.
    ASSERT_TRUE(app.session.key("Ctrl+S", window));
    ASSERT_TRUE(app.session.waitUntil([&] { return drafts.uidsWithSubject("Long " + tag).size() == 1; },
                                      std::chrono::seconds(120)))
        << app.session.logFile();
    const ParsedMessage saved(drafts.raw(drafts.uidsWithSubject("Long " + tag)[0]));
    ASSERT_TRUE(saved.textBody);
    EXPECT_NE(saved.textBody->find(line), std::string::npos);

    // Asked to end while the next such link opens, the app ends.
    const pid_t pid = appProcess(app.session);
    ASSERT_GT(pid, 0);
    ASSERT_TRUE(desktop.openOverBus(secondLink));
    ASSERT_EQ(::kill(pid, SIGTERM), 0);
    EXPECT_TRUE(app.session.waitUntil([&] { return handedInProcessEnded(pid); }, std::chrono::seconds(30)));
    app.session.stop();
}

}  // namespace
}  // namespace corvane::testing
