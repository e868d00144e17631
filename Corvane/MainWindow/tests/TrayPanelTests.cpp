#include "MainWindow/qt/TrayPanel.h"

#include <gtest/gtest.h>

#include "MainWindow/tests/MainWindowHarness.h"

namespace corvane::testing {
namespace {

TEST(TrayPanelPlacement, BesideTheIconWhereTheTraySaysElseAtThePointerAlwaysOnScreen) {
    const QRect screen(0, 0, 1920, 1080);
    const QSize panel(320, 400);
    struct Case {
        const char* name;
        QRect icon;
        QPoint pointer;
        QPoint expected;
    };
    const std::vector<Case> cases{
        {"top bar: below the icon", QRect(1500, 0, 24, 24), QPoint(5, 5), QPoint(1500, 24)},
        {"bottom panel: above the icon", QRect(1500, 1056, 24, 24), QPoint(5, 5), QPoint(1500, 656)},
        {"icon at the right edge: pulled in", QRect(1900, 0, 20, 24), QPoint(5, 5), QPoint(1600, 24)},
        {"no icon area: at the pointer", QRect(), QPoint(700, 300), QPoint(700, 300)},
        {"pointer near the corner", QRect(), QPoint(1910, 1070), QPoint(1600, 680)},
    };
    for (const auto& c : cases) EXPECT_EQ(TrayPanel::position(c.icon, c.pointer, panel, screen), c.expected) << c.name;
}

class TrayPanelTest : public MainWindowHarness {};

TEST_F(TrayPanelTest, ShowsTheUnreadCountAndOpensTheMainWindowFirst) {
    int opened = 0;
    std::vector<QVariantMap> drafts;
    TrayPanel panel(*object, {.openMain = [&] { ++opened; }, .openCompose = [&](const QVariantMap& d) { drafts.push_back(d); }});
    EXPECT_EQ(panel.countText(), "All read");
    store->setMailboxes(account.id, {folder("INBOX", SpecialUse::inbox, 3), folder("Trash", SpecialUse::trash)});
    EXPECT_EQ(panel.countText(), "3 unread");
    EXPECT_TRUE(panel.outboxText().isEmpty());
    panel.newMessage();
    EXPECT_EQ(opened, 1);
    EXPECT_EQ(drafts.size(), 1u);
    panel.showOutbox();
    EXPECT_EQ(opened, 2);
    EXPECT_EQ(store->selectedMailbox(), MailboxRef::outbox());
}

}  // namespace
}  // namespace corvane::testing
