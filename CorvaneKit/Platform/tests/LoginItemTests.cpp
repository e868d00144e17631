/*
 * Checks the desktop entry that starts a program at login: registering writes it under the config
 * folder's "autostart", removing deletes it, and the status is read back from the file. A switch
 * the user turned off there wins over registering again. The last test covers how a program path
 * is written into the entry.
 */
#include <gtest/gtest.h>

#include "Platform/LoginItem.h"
#include "Support/tests/ScratchFolder.h"

using namespace corvane;
using corvane::testing::ScopedEnv;
using corvane::testing::ScratchFolder;
using corvane::testing::readText;
using corvane::testing::writeText;

TEST(LoginItem, RegistersAndRemovesTheAutostartEntry) {
    ScratchFolder scratch;
    // Points the config folder at the scratch one, so the real autostart entries of whoever runs
    // the tests stay untouched.
    const ScopedEnv config("XDG_CONFIG_HOME", scratch.path().string());
    const LoginItem item("/opt/Corvane Apps/corvane-helper");
    EXPECT_EQ(item.entryPath(), scratch.path() / "autostart" / "app.tandrel.corvane.helper.desktop");
    EXPECT_EQ(item.status(), LoginItem::Status::notRegistered);

    ASSERT_EQ(item.registerItem(), LoginItem::Status::enabled);
    EXPECT_EQ(item.status(), LoginItem::Status::enabled);
    const auto text = readText(item.entryPath()).value_or("");
    EXPECT_TRUE(text.starts_with("[Desktop Entry]\nType=Application\n")) << text;
    EXPECT_NE(text.find("\nExec=\"/opt/Corvane Apps/corvane-helper\"\n"), std::string::npos) << text;
    EXPECT_NE(text.find("\nX-GNOME-Autostart-enabled=true\n"), std::string::npos) << text;

    ASSERT_TRUE(item.unregisterItem());
    EXPECT_EQ(item.status(), LoginItem::Status::notRegistered);
    // Removing an entry that is already gone counts as success.
    EXPECT_TRUE(item.unregisterItem());
}

// The app's own entry sits beside the helper's under its own name, each kept apart.
TEST(LoginItem, TheAppsEntryIsItsOwn) {
    ScratchFolder scratch;
    const LoginItem helper("/usr/lib/corvane/corvane-helper", scratch.path());
    const LoginItem app("/usr/bin/corvane", scratch.path(), LoginItem::appEntry);
    EXPECT_EQ(app.entryPath(), scratch.path() / "autostart" / "app.tandrel.corvane.desktop");
    ASSERT_EQ(app.registerItem(), LoginItem::Status::enabled);
    const auto text = readText(app.entryPath()).value_or("");
    EXPECT_NE(text.find("\nName=Corvane\n"), std::string::npos) << text;
    EXPECT_NE(text.find("\nExec=/usr/bin/corvane\n"), std::string::npos) << text;
    // Status looks at the item's own file, so the app's entry doesn't make the helper count as
    // registered.
    EXPECT_EQ(helper.status(), LoginItem::Status::notRegistered);
    ASSERT_EQ(helper.registerItem(), LoginItem::Status::enabled);
    EXPECT_NE(readText(helper.entryPath()).value_or("").find("\nName=Corvane Helper\n"), std::string::npos);
    ASSERT_TRUE(app.unregisterItem());
    EXPECT_EQ(helper.status(), LoginItem::Status::enabled);
}

TEST(LoginItem, TheUsersSwitchIsRead) {
    ScratchFolder scratch;
    const LoginItem item("/usr/bin/corvane-helper", scratch.path());
    std::filesystem::create_directories(item.entryPath().parent_path());
    struct Case {
        std::string lines;
        LoginItem::Status status;
    } cases[] = {
        {"Exec=x\n", LoginItem::Status::enabled},
        {"Hidden=true\n", LoginItem::Status::disabledByUser},
        {"Hidden = true\r\n", LoginItem::Status::disabledByUser},
        {"Hidden=false\nX-GNOME-Autostart-enabled=true\n", LoginItem::Status::enabled},
        {"X-GNOME-Autostart-enabled=false\n", LoginItem::Status::disabledByUser},
        {"# Hidden=true\n[Desktop Action Other]\nHidden=true\n", LoginItem::Status::enabled},
    };
    // The lines follow the main group's header. Spaces around "=" and a carriage return are
    // tolerated, while a commented-out Hidden or one in another group doesn't count.
    for (const auto& c : cases) {
        writeText(item.entryPath(), "[Desktop Entry]\nType=Application\n" + c.lines);
        EXPECT_EQ(item.status(), c.status) << c.lines;
    }

    // Registering again leaves the user's choice (and the file) as it is.
    const std::string off = "[Desktop Entry]\nExec=old\nHidden=true\n";
    writeText(item.entryPath(), off);
    // The old Exec stays as well: nothing is rewritten while the user has the entry switched off.
    EXPECT_EQ(item.registerItem(), LoginItem::Status::disabledByUser);
    EXPECT_EQ(readText(item.entryPath()), off);
}

// Two layers of escaping apply in turn. Inside quotes "$" gets a backslash, and the entry's string
// rules then double that backslash, so the file holds two before the "$". A single backslash
// becomes two and then four. A line break is written as \n by the second layer alone. "%" is
// doubled because it starts a field code, and needs no quotes.
TEST(LoginItem, ExecArgumentsAreQuotedAndEscaped) {
    struct Case {
        std::string argument, written;
    } cases[] = {
        {"/usr/bin/corvane-helper", "/usr/bin/corvane-helper"},
        {"/opt/My Apps/helper", "\"/opt/My Apps/helper\""},
        {"/opt/a$b`c\"d/helper", "\"/opt/a\\\\$b\\\\`c\\\\\"d/helper\""},
        {"/opt/back\\slash", "\"/opt/back\\\\\\\\slash\""},
        {"/opt/100%/helper", "/opt/100%%/helper"},
        {"/opt/it's;here", "\"/opt/it's;here\""},
        {"/opt/line\nbreak", "\"/opt/line\\nbreak\""},
    };
    for (const auto& c : cases) EXPECT_EQ(LoginItem::execArgument(c.argument), c.written) << c.argument;
}
