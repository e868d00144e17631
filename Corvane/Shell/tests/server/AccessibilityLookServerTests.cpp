// The app as a person who uses a screen reader or only the keyboard meets it, against the
// harness's Dovecot: every showing control of the main window with a message open, its row's menu,
// the palette, compose, three Settings panes, the attachment preview and the Add Account sheet has
// a spoken name and a role that fits, in the AT-SPI tree of the running app, and menu titles are
// spoken without their mnemonic mark; a toolbar button drawn disabled is told as disabled. The keyboard focus
// shows a ring around the control Tab reached, light and dark, and a text field drawn without a
// frame shows where the typing goes by more than its caret; and at one and a half times scale
// on a 1400 pixel wide screen every window fits the screen and the reader's header and buttons fit
// the window.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <functional>
#include <nlohmann/json.hpp>
#include <optional>
#include <set>
#include <string>
#include <thread>
#include <vector>

#include <sys/stat.h>

#include "../window/WindowQueries.h"
#include "AtspiTree.h"
#include "SignedInApp.h"
#include "Support/Uuid.h"
#include "mailserver/MailServerEnv.h"
#include "mailserver/MaildirDrop.h"
#include "viewtest/OrcaSpeech.h"
#include "viewtest/ViewTestSession.h"

namespace corvane::testing {
namespace {

using namespace std::chrono_literals;
using fixtures::MailServerEnv;
using viewtest::ViewItem;
using viewtest::ViewTestSession;

constexpr const char* kUser = "tamsin";
constexpr const char* kDefaults = R"({"corvane.onboardingShown": true})";

// A message with two attachments, as delivery leaves it in the user's Inbox.
void lookDeliverWithFiles(const MailServerEnv& env, const std::string& subject) {
    const std::time_t when = std::time(nullptr);
    std::string raw = "From: Berta Lindqvist <berta@example.test>\r\nTo: " + std::string(kUser) + "@" + env.domain() +
                      "\r\nSubject: " + subject + "\r\nMessage-ID: <" + Uuid::random().string() +
                      "@example.test>\r\nMIME-Version: 1.0\r\nContent-Type: multipart/mixed; boundary=\"b1\"\r\n\r\n"
                      "--b1\r\nContent-Type: text/plain; charset=utf-8\r\n\r\nThe signed contract and the floor plan are "
                      "attached. Let me know whether the kitchen measurements match what you took on Tuesday.\r\n";
    for (const char* name : {"contract-signed.pdf", "floor-plan.pdf"})
        raw += std::string("--b1\r\nContent-Type: application/pdf; name=\"") + name +
               "\"\r\nContent-Disposition: attachment; filename=\"" + name +
               "\"\r\nContent-Transfer-Encoding: base64\r\n\r\nJVBERi0xLjQKJSVFT0YK\r\n";
    fixtures::MaildirDrop(env, kUser).make().intoCur(raw + "--b1--\r\n", when, "");
}

std::optional<ViewItem> lookItem(ViewTestSession& session, const std::string& objectName, const std::string& text = {}) {
    for (const auto& found : session.itemsNamed(objectName))
        if (text.empty() || found.text == text) return found;
    return std::nullopt;
}

// The index of a shown window other than the main window whose title passes `fits`; -1 for none.
int lookOtherWindow(ViewTestSession& session, const std::function<bool(const std::string&)>& fits) {
    const int main = mainWindowIndex(session);
    for (const auto& w : session.request({{"cmd", "windows"}}).value("windows", nlohmann::json::array()))
        if (w.value("visible", false) && w.value("index", -1) != main && fits(w.value("title", "")))
            return w.value("index", -1);
    return -1;
}

// The app signed in with one conversation of two attachments open in the reader.
struct LookOpenMessage {
    explicit LookOpenMessage(const std::string& name,
                         const std::function<void(ViewTestSession::Options&)>& adjust = AtspiTree::launchBeside)
        : app(kUser, name, kDefaults, adjust), session(app.session),
          subject("Signed contract " + Uuid::random().string().substr(0, 6)) {
        lookDeliverWithFiles(app.env, subject);
    }
    // Starts the app and opens the message; false (with the test failed) when it didn't get there.
    bool open() {
        const auto failed = session.start();
        EXPECT_FALSE(failed) << failed.value_or("");
        if (failed) return false;
        EXPECT_TRUE(session.waitUntil([&] { return lookItem(session, "rowSubject", subject).has_value(); }))
            << session.logFile();
        main = mainWindowIndex(session);
        const bool opened = session.waitUntil([&] {
            session.click(lookItem(session, "rowSubject", subject));
            return session.waitUntil([&] { return lookItem(session, "attachmentChip1").has_value(); }, 5s);
        });
        EXPECT_TRUE(opened) << session.logFile() << session.grab("not-opened", main);
        return opened;
    }
    SignedInApp app;
    ViewTestSession& session;
    const std::string subject;
    int main = 0;
};

// What a screen reader can't use among the showing objects: a control (focusable, or offering an
// action) with no name or a role that tells nothing, and a name that still carries a mnemonic mark.
std::vector<std::string> lookUnusable(const AtspiTree& tree, const std::vector<AtspiTree::Element>& elements,
                                      const std::string& scene) {
    static const std::set<std::string> tellsNothing{"filler", "panel", "unknown", "invalid", "redundant object"};
    std::vector<std::string> found;
    for (const auto& e : elements) {
        const bool control = e.has(AtspiTree::kFocusable) || !e.actions.empty();
        // A mnemonic's mark is drawn as an underline, never spoken: "&File" is "File".
        for (std::size_t at = e.name.find('&'); at != std::string::npos; at = e.name.find('&', at + 2))
            if (at + 1 < e.name.size() && std::isalpha(static_cast<unsigned char>(e.name[at + 1]))) {
                found.push_back(scene + ": " + e.role + " \"" + e.name + "\" spoken with its mnemonic mark");
                break;
            }
        // Something that speaks a name but says nothing of what it is.
        if (!control && !e.name.empty() && (e.role == "filler" || e.role == "unknown")) {
            found.push_back(scene + ": " + e.role + " \"" + e.name + "\" named with no role in \"" + e.within + "\" at " +
                            tree.extents(e.node));
            continue;
        }
        // A scroll bar is told by its role alone, as every desktop toolkit leaves it; a combo box's
        // value field is spoken as the box's value.
        if (!control || e.role == "scroll bar" || (e.role == "text" && e.parentRole == "combo box")) continue;
        std::string why;
        if (e.name.find_first_not_of(" \t\n") == std::string::npos) why = "no name";
        else if (tellsNothing.contains(e.role)) why = "role " + e.role;
        if (!why.empty()) {
            std::string actions;
            for (const auto& action : e.actions) actions += " " + action;
            found.push_back(scene + ": " + e.role + " \"" + e.name + "\" " + why + " in \"" + e.within + "\" at " +
                            tree.extents(e.node) + (e.has(AtspiTree::kFocusable) ? ", focusable" : "") +
                            (actions.empty() ? "" : ", offering" + actions));
        }
    }
    return found;
}

TEST(AccessibilityLook, EveryShowingControlOfEachWindowHasANameAndAFittingRole) {
    LookOpenMessage m("a11y-names");
    auto& session = m.session;
    ASSERT_TRUE(m.open());
    const auto found = AtspiTree::of(session);
    ASSERT_TRUE(found) << "no accessibility bus";
    const AtspiTree& tree = *found;

    // A screen reader's walk of everything showing once the scene is up; none must be unusable.
    std::vector<std::string> problems;
    std::set<std::string> reported;
    const auto walk = [&](const std::string& scene) {
        const auto elements = tree.showing();
        EXPECT_GT(elements.size(), 20U) << scene << ": the walk found almost nothing";
        for (auto& problem : lookUnusable(tree, elements, scene))
            if (reported.insert(problem.substr(problem.find(": ") + 2)).second) problems.push_back(problem);
    };
    const auto pressEscape = [&](int window) { session.key("Escape", window); };

    // The main window with the message open.
    walk("main window");

    // The row's menu.
    ASSERT_TRUE(session.rightClick(lookItem(session, "rowSubject", m.subject)));
    ASSERT_TRUE(session.waitUntil([&] { return !session.itemsNamed("menu_mute").empty(); })) << session.logFile();
    walk("row menu");
    pressEscape(m.main);
    ASSERT_TRUE(session.waitUntil([&] { return session.itemsNamed("menu_mute").empty(); }));

    // The palette.
    ASSERT_TRUE(session.key("Ctrl+K", m.main));
    ASSERT_TRUE(session.waitUntil([&] { return itemWithText(session, "Archive").has_value(); }));
    walk("palette");
    pressEscape(m.main);

    // The attachment preview.
    ASSERT_TRUE(session.rightClick(lookItem(session, "attachmentChip0")));
    ASSERT_TRUE(session.waitUntil([&] { return itemWithText(session, "Preview").has_value(); }));
    ASSERT_TRUE(session.click(itemWithText(session, "Preview")));
    int preview = -1;
    ASSERT_TRUE(session.waitUntil([&] { return (preview = windowIndex(session, "contract-signed.pdf")) >= 0; }))
        << session.logFile();
    walk("preview");
    pressEscape(preview);
    ASSERT_TRUE(session.waitUntil([&] { return windowIndex(session, "contract-signed.pdf") < 0; }));

    // The Add Account sheet.
    ASSERT_TRUE(session.click(lookItem(session, "addAccountButton")));
    ASSERT_TRUE(session.waitUntil([&] { return itemWithText(session, "Cancel").has_value(); })) << session.logFile();
    walk("add account");
    ASSERT_TRUE(session.click(itemWithText(session, "Cancel")));

    // Compose.
    ASSERT_TRUE(session.key("Ctrl+N", m.main));
    ASSERT_TRUE(session.waitUntil([&] { return lookItem(session, "toField").has_value(); })) << session.logFile();
    walk("compose");

    // Three Settings panes.
    const int settings = openSettingsWindow(session);
    ASSERT_GE(settings, 0) << session.logFile();
    walk("settings general");
    for (const char* pane : {"paneRow_reading", "paneRow_accounts"}) {
        ASSERT_TRUE(session.click(lookItem(session, pane))) << pane;
        std::this_thread::sleep_for(1s);
        walk(std::string("settings ") + pane);
    }

    for (const auto& problem : problems) ADD_FAILURE() << problem;
    EXPECT_TRUE(session.ownViewWarnings().empty()) << ::testing::PrintToString(session.ownViewWarnings());
}

// A toolbar button drawn disabled is told as disabled, and told as enabled once it can act: with
// nothing selected, then with the message open. The chosen quick filter is told as checked.
TEST(AccessibilityLook, ToolbarButtonsAndQuickFiltersAreToldAsTheyAreDrawn) {
    LookOpenMessage m("a11y-states");
    auto& session = m.session;
    const auto failed = session.start();
    ASSERT_FALSE(failed) << *failed;
    const auto found = AtspiTree::of(session);
    ASSERT_TRUE(found) << "no accessibility bus";
    // The toolbar's buttons by title, and whether each is drawn enabled.
    const auto drawn = [&] {
        std::vector<std::pair<std::string, bool>> buttons;
        for (const auto& item : session.items())
            if (item.objectName.starts_with("toolbar_") && item.text && !item.text->empty()) {
                const auto value = session.request({{"cmd", "property"}, {"objectName", item.objectName}, {"name", "enabled"}});
                buttons.emplace_back(*item.text, value.value("value", true));
            }
        return buttons;
    };
    const auto told = [&](const std::vector<std::pair<std::string, bool>>& buttons, const std::string& when) {
        const auto elements = found->showing();
        for (const auto& [title, enabled] : buttons) {
            const auto e = std::ranges::find_if(elements, [&](const auto& e) { return e.role == "push button" && e.name == title; });
            ASSERT_NE(e, elements.end()) << title << " " << when;
            EXPECT_EQ(e->has(AtspiTree::kEnabled), enabled) << title << " " << when;
            EXPECT_EQ(e->has(AtspiTree::kSensitive), enabled) << title << " " << when;
        }
    };
    std::vector<std::pair<std::string, bool>> buttons;
    ASSERT_TRUE(session.waitUntil([&] {
        buttons = drawn();
        return std::ranges::any_of(buttons, [](const auto& b) { return !b.second; });
    })) << "no toolbar button is drawn disabled";
    told(buttons, "with nothing selected");

    ASSERT_TRUE(session.waitUntil([&] {
        session.click(lookItem(session, "rowSubject", m.subject));
        return session.waitUntil([&] { return lookItem(session, "attachmentChip1").has_value(); }, 5s);
    })) << session.logFile();
    ASSERT_TRUE(session.waitUntil([&] {
        buttons = drawn();
        return std::ranges::count_if(buttons, [](const auto& b) { return b.second; }) > 2;
    }));
    told(buttons, "with the message open");

    // The chosen quick filter is told as checked, the others not.
    const auto checkedFilters = [&] {
        std::vector<std::string> names;
        for (const auto& e : found->showing())
            if (e.name.find(" filter, ") != std::string::npos && e.has(AtspiTree::kChecked)) names.push_back(e.name);
        return names;
    };
    const auto unread = [](const std::vector<std::string>& names) {
        return std::ranges::count_if(names, [](const auto& n) { return n.find("Unread") != std::string::npos; });
    };
    // What the filters are told as, for a failure's message.
    const auto filters = [&] {
        std::string out;
        for (const auto& e : found->showing())
            if (e.name.find(" filter, ") != std::string::npos)
                out += "\n  " + e.role + " \"" + e.name + "\"" + (e.has(AtspiTree::kChecked) ? " checked" : "");
        return out;
    };
    auto before = checkedFilters();
    EXPECT_EQ(before.size(), 1U) << filters();
    EXPECT_EQ(unread(before), 0) << ::testing::PrintToString(before);
    ASSERT_TRUE(session.click(lookItem(session, "filter_unread")));
    std::vector<std::string> after;
    EXPECT_TRUE(session.waitUntil([&] { return unread(after = checkedFilters()) == 1 && after.size() == 1; }))
        << filters();
}

// The colour of one pixel of a grab as "RRGGBB" (ImageMagick reads the PNG).
std::string lookPixel(const std::filesystem::path& png, int x, int y) {
    const std::string command = "convert '" + png.string() + "' -format '%[hex:u.p{" + std::to_string(x) + "," +
                                std::to_string(y) + "}]' info: 2>/dev/null";
    std::string out;
    if (FILE* pipe = ::popen(command.c_str(), "r")) {
        char buffer[64];
        while (std::fgets(buffer, sizeof buffer, pipe)) out += buffer;
        ::pclose(pipe);
    }
    return out.substr(0, 6);
}

// Tab until the control of that name has the keyboard focus; false when it never did.
bool lookTabTo(ViewTestSession& session, int window, const std::string& objectName) {
    for (int tab = 0; tab < 120; ++tab) {
        const auto focused = session.request({{"cmd", "property"}, {"window", window}, {"objectName", objectName}, {"name", "activeFocus"}});
        if (focused.value("value", false)) return true;
        if (!session.key("Tab", window)) return false;
        std::this_thread::sleep_for(30ms);
    }
    return false;
}

// The listed controls, reached with Tab, each show the ring round themselves: the ring's outline
// lies round the control, and its pixels just outside the control's edge differ from the same
// place's pixels once the focus has moved on. Light and dark.
TEST(AccessibilityLook, ControlsReachedWithTabShowTheFocusRingInLightAndDark) {
    LookOpenMessage m("a11y-focus");
    auto& session = m.session;
    ASSERT_TRUE(m.open());
    for (const std::string appearance : {"light", "dark"}) {
        session.request({{"cmd", "appearance"}, {"window", m.main}, {"theme", "Corvane.Kit/Theme"}, {"mode", appearance}});
        for (const std::string name : {"filterMenuButton", "viewOptionsButton", "tab_updates", "filter_unread",
                                       "exportPdfButton", "saveAllButton", "replyIdea",
                                       "addAccountButton"}) {
            const auto control = lookItem(session, name);
            ASSERT_TRUE(control) << name;
            if (!lookTabTo(session, m.main, name)) {
                ADD_FAILURE() << name << " is never reached with Tab";
                continue;
            }
            // The window's ring, or the one a kit button draws shaped to itself.
            const auto ringAround = [&] {
                for (const auto& ring : session.itemsNamedOneOf({"focusRingOutline", "inkFocusRing", "focusRing"}))
                    if (ring.contains(*control)) return true;
                return false;
            };
            EXPECT_TRUE(session.waitUntil(ringAround, 5s)) << name << " " << appearance;
            const auto ringed = session.grab("focus-" + name + "-" + appearance, m.main);
            // A point on the ring: just left of the control's middle.
            const int x = int(control->x) - 2, y = int(control->y + control->height / 2);
            session.key("Tab", m.main);
            ASSERT_TRUE(session.waitUntil([&] { return !ringAround(); }, 5s)) << name;
            const auto after = session.grab("focus-after-" + name + "-" + appearance, m.main);
            EXPECT_NE(lookPixel(ringed, x, y), lookPixel(after, x, y)) << name << " " << appearance << " " << ringed;
        }
    }
}

// The text fields drawn without a frame show where the typing goes, not only by the caret: the
// reply box under the message, compose's To, Subject and body each have the ring round them
// whether Tab or the window put the focus there, and the pixels just outside the field change
// once the focus moves on; the Add Account sheet's name field, drawn over an underline, thickens
// it in the focus colour. Light and dark.
TEST(AccessibilityLook, TextFieldsShowTheirFocusBeyondTheCaretInLightAndDark) {
    LookOpenMessage m("a11y-text-focus");
    auto& session = m.session;
    ASSERT_TRUE(m.open());
    const auto focusedIn = [&](int window, const std::string& name) { return session.focused(window).in(name); };
    // The ring round the field (by its object name) in that window, then its pixels once the
    // focus has moved on with `away`.
    const auto ringsThenLeaves = [&](int window, const std::string& name, const std::string& away, const std::string& shot) {
        const auto field = lookItem(session, name);
        ASSERT_TRUE(field) << name;
        const auto ringAround = [&] {
            for (const auto& ring : session.itemsNamed("focusRingOutline"))
                if (ring.window == window && ring.contains(*field)) return true;
            return false;
        };
        EXPECT_TRUE(session.waitUntil(ringAround, 5s)) << name << " shows no ring: " << shot;
        const auto ringed = session.grab("text-focus-" + shot, window);
        session.key(away, window);
        ASSERT_TRUE(session.waitUntil([&] { return !focusedIn(window, name); }, 5s)) << name << " kept the focus";
        const auto after = session.grab("text-focus-after-" + shot, window);
        const int x = int(field->x) - 2, y = int(field->y + field->height / 2);
        EXPECT_NE(lookPixel(ringed, x, y), lookPixel(after, x, y)) << name << " " << ringed;
    };
    for (const std::string appearance : {"light", "dark"}) {
        SCOPED_TRACE(appearance);
        session.request({{"cmd", "appearance"}, {"window", m.main}, {"theme", "Corvane.Kit/Theme"}, {"mode", appearance}});

        // The reply box under the message, reached with Tab.
        ASSERT_TRUE(lookTabTo(session, m.main, "composeBody"));
        ringsThenLeaves(m.main, "dockedReplyBody", "Ctrl+Tab", "reply-" + appearance);

        // Compose: the focus starts in To; Tab goes on to Subject and the body.
        ASSERT_TRUE(session.key("Ctrl+N", m.main));
        int compose = -1;
        ASSERT_TRUE(session.waitUntil([&] {
            return (compose = lookOtherWindow(session, [](const std::string& t) { return t == "New Message"; })) >= 0 &&
                   focusedIn(compose, "toField");
        })) << session.logFile();
        ringsThenLeaves(compose, "toField", "Tab", "to-" + appearance);
        ASSERT_TRUE(lookTabTo(session, compose, "subjectField"));
        ringsThenLeaves(compose, "subjectField", "Tab", "subject-" + appearance);
        ASSERT_TRUE(lookTabTo(session, compose, "bodyField"));
        ringsThenLeaves(compose, "bodyField", "Ctrl+Tab", "body-" + appearance);
        ASSERT_TRUE(session.key("Escape", compose));
        ASSERT_TRUE(session.waitUntil([&] { return !lookItem(session, "subjectField").has_value(); })) << session.logFile();

        // The Add Account sheet's name: its underline, against the address's beside it.
        ASSERT_TRUE(session.click(lookItem(session, "addAccountButton")));
        ASSERT_TRUE(session.waitUntil([&] { return lookItem(session, "wizardName").has_value(); })) << session.logFile();
        ASSERT_TRUE(lookTabTo(session, m.main, "wizardName"));
        const auto underlineOf = [&](const std::string& name) -> std::optional<ViewItem> {
            const auto field = lookItem(session, name);
            for (const auto& line : session.itemsNamed("wizardFieldUnderline"))
                if (field && field->contains(line)) return line;
            return std::nullopt;
        };
        const auto name = underlineOf("wizardName"), email = underlineOf("wizardEmail");
        ASSERT_TRUE(name && email);
        EXPECT_GT(name->height, email->height);
        EXPECT_NE(name->color, email->color);
        session.grab("text-focus-wizard-" + appearance, m.main);
        ASSERT_TRUE(session.key("Escape", m.main));
        ASSERT_TRUE(session.waitUntil([&] { return !lookItem(session, "wizardName").has_value(); })) << session.logFile();
        ASSERT_TRUE(session.click(lookItem(session, "rowSubject", m.subject)));
    }
}

// At one and a half times scale on a screen 1400 pixels wide, the main window, Settings and
// compose each fit the screen, and the reader's time, Star, Reply, ⋯, "Export as PDF…" and
// "Save All…" lie inside the main window.
TEST(AccessibilityLook, AtOneAndAHalfTimesScaleEveryWindowFitsTheScreen) {
    LookOpenMessage m("a11y-scale", [](ViewTestSession::Options& o) {
        o.screen = "1400x900x24";
        o.environment.push_back({"QT_SCALE_FACTOR", "1.5"});
    });
    auto& session = m.session;
    ASSERT_TRUE(m.open());
    // The screen in the app's own units.
    const double screenWidth = 1400 / 1.5, screenHeight = 900 / 1.5;
    const auto windowBox = [&](int index) {
        for (const auto& w : session.request({{"cmd", "windows"}}).value("windows", nlohmann::json::array()))
            if (w.value("index", -1) == index)
                return std::array<double, 4>{w.value("x", 0.0), w.value("y", 0.0), w.value("width", 0.0), w.value("height", 0.0)};
        return std::array<double, 4>{};
    };
    const auto fitsScreen = [&](int index, const std::string& what) {
        const auto [x, y, width, height] = windowBox(index);
        EXPECT_GE(x, 0) << what;
        EXPECT_GE(y, 0) << what;
        EXPECT_LE(x + width, screenWidth + 0.5) << what << " " << width;
        EXPECT_LE(y + height, screenHeight + 0.5) << what << " " << height;
        return std::array<double, 4>{x, y, width, height};
    };
    const auto main = fitsScreen(m.main, "main window");
    session.grab("scaled-main", m.main);
    for (const std::string name : {"headerDate", "headerStar", "headerReply", "headerMore", "exportPdfButton", "saveAllButton"}) {
        const auto item = lookItem(session, name);
        if (!item) {
            ADD_FAILURE() << name << " is not showing";
            continue;
        }
        EXPECT_GE(item->x, 0) << name;
        EXPECT_LE(item->x + item->width, main[2] + 0.5) << name;
        EXPECT_LE(item->y + item->height, main[3] + 0.5) << name;
    }

    const int settings = openSettingsWindow(session);
    ASSERT_GE(settings, 0) << session.logFile();
    fitsScreen(settings, "settings");
    session.grab("scaled-settings", settings);

    ASSERT_TRUE(session.key("Ctrl+N", m.main));
    int compose = -1;
    ASSERT_TRUE(session.waitUntil([&] {
        return lookItem(session, "toField").has_value() &&
               (compose = lookOtherWindow(session, [](const std::string& t) { return t != "General" && !t.empty(); })) >= 0;
    })) << session.logFile();
    fitsScreen(compose, "compose");
    session.grab("scaled-compose", compose);
}

// At one and a half times scale on a screen 1400 pixels wide, with a window manager's border
// around it (the desktop a screen-reader user has, Orca beside the app): the main window as it
// first shows lies wholly on the screen, its title bar above it included.
TEST(AccessibilityLookFramed, AtOneAndAHalfTimesScaleTheFramedMainWindowFitsTheScreen) {
    SignedInApp app(kUser, "a11y-scale-framed", kDefaults, [](ViewTestSession::Options& o) {
        o.screen = "1400x900x24";
        o.environment.push_back({"QT_SCALE_FACTOR", "1.5"});
        viewtest::OrcaSpeech::runBeside(o);
    });
    auto& session = app.session;
    const auto failed = session.start();
    ASSERT_FALSE(failed) << *failed;
    const int main = mainWindowIndex(session);
    ASSERT_GE(main, 0);
    const double screenHeight = 900 / 1.5, screenWidth = 1400 / 1.5;
    std::string frame;
    // The border comes with the window manager's first placing, and the window settles after it.
    const auto fits = [&] {
        for (const auto& w : session.request({{"cmd", "windows"}}).value("windows", nlohmann::json::array()))
            if (w.value("index", -1) == main) {
                const double x = w.value("x", 0.0), y = w.value("y", 0.0), width = w.value("width", 0.0), height = w.value("height", 0.0);
                frame = std::to_string(x) + "," + std::to_string(y) + " " + std::to_string(width) + "x" + std::to_string(height);
                // Below a title bar.
                return y > 0 && x + width <= screenWidth + 0.5 && y + height <= screenHeight + 0.5;
            }
        return false;
    };
    EXPECT_TRUE(session.waitUntil(fits, std::chrono::seconds(10))) << "the window's area " << frame;
    session.grab("scaled-framed-main", main);
}

}  // namespace
}  // namespace corvane::testing
