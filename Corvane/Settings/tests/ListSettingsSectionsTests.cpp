// The list's three settings sections built in a real engine over a real store, with the kit's
// look installed: what they show, what a click writes, and that the open lists' settings and the
// store's mute book reach them as they change.
#include <gtest/gtest.h>

#include <QDBusConnection>
#include <QQmlComponent>
#include <QQmlContext>
#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickWindow>
#include <QTest>

#include "Kit/core/ListStyleMetrics.h"
#include "Kit/core/TandrelThemeStore.h"
#include "Kit/qt/DesktopAppearance.h"
#include "Kit/qt/KitTheme.h"
#include "Kit/qt/StoreObject.h"
#include "Kit/tests/ViewsOverStore.h"
#include "MailStore/core/StoreBooks.h"
#include "MailStore/tests/StoreHarness.h"
#include "MessageList/SwipeConfig.h"
#include "Settings/qt/ListSettingsModel.h"
#include "Settings/qt/MessageListSettingsModel.h"
#include "Settings/qt/MutedConversationsModel.h"
#include "Settings/qt/SettingsWindowModel.h"

namespace corvane {
namespace {

using namespace testing;

// Each test calls inboxShowing() first, because it registers the QML types and sets the
// `settingsModel` context property before any section is built; shownSection() then builds a
// section in that same engine. The tests declare the window before the section, so the section is
// destroyed first, while the window that shows it still stands.
class ListSettingsSections : public ViewsOverStore {
protected:
    MailStore& inboxShowing(std::vector<MessageSummary> messages) {
        auto& shown = ViewsOverStore::inboxShowing(std::move(messages));
        ListSettingsModel::registerTypes();
        engine->rootContext()->setContextProperty(QStringLiteral("settingsModel"), &settings);
        return shown;
    }

    // The section in `file`, built over the store and shown in `window`.
    std::unique_ptr<QObject> shownSection(QQuickWindow& window, const char* file) {
        QQmlComponent component(engine.get(), QUrl(QStringLiteral("qrc:/corvane/qml/") + QString::fromLatin1(file)));
        // The store goes in as an initial property, so it is set before creation completes;
        // setting it on the finished object would be too late for a required property.
        std::unique_ptr<QObject> built(
            component.createWithInitialProperties({{"store", QVariant::fromValue<QObject*>(object.get())}}));
        auto* item = qobject_cast<QQuickItem*>(built.get());
        // A file that fails to load ends up here with null, and so does a root object that isn't
        // an item. The failure is only recorded at this point; it is the caller's ASSERT_TRUE on
        // the returned pointer that stops the test on null.
        if (!item) {
            ADD_FAILURE() << file << ": " << component.errorString().toStdString();
            return built;
        }
        window.resize(640, 700);
        // This sets the visual parent only, and the returned pointer keeps the ownership. The
        // caller has to hold on to it, since dropping it deletes the section out of the window.
        item->setParentItem(window.contentItem());
        item->setWidth(600);
        window.show();
        // The tests send clicks to the window, so it has to be on screen before the section is
        // handed out.
        EXPECT_TRUE(QTest::qWaitForWindowExposed(&window));
        return built;
    }

    // The engine's context holds a plain pointer to this model. As a member of the fixture it
    // outlives the sections, which the tests keep as locals.
    SettingsWindowModel settings;
};

// A settings switch row's switch.
QQuickItem* switchOf(QQuickItem* row) {
    // The search covers the row's QObject children at every depth and matches by class name
    // through the meta-object, so Qt's private header for the switch isn't needed. A row without a
    // switch gives null.
    for (auto* child : row->findChildren<QQuickItem*>())
        if (child->inherits("QQuickSwitch")) return child;
    return nullptr;
}

TEST_F(ListSettingsSections, TurningSwipesOffOffersTheRestoreButtonWhichBringsBackTheStandardSwipes) {
    inboxShowing({message(1, "INBOX", account.id, {"\\Seen"}, "Notes")});
    QQuickWindow window;
    auto section = shownSection(window, "ListSwipeSettingsSection.qml");
    ASSERT_TRUE(section);
    auto* toggle = shownInTree(window.contentItem(), QStringLiteral("settingAnchor_swipes"));
    ASSERT_TRUE(toggle);
    EXPECT_EQ(toggle->property("label").toString(), "Swipe on the trackpad to act on messages");
    EXPECT_TRUE(toggle->property("checked").toBool());
    EXPECT_FALSE(shownInTree(window.contentItem(), QStringLiteral("restoreDefaultSwipes")));
    EXPECT_EQ(shownInTree(window.contentItem(), QStringLiteral("vipsFirstSetting"))->property("label").toString(),
              "Show VIPs first in inboxes");

    clickItem(window, switchOf(toggle));
    // The click's effect reaches the view through the event loop, so each pass settles before it
    // looks. A single look straight after the click could still find the old state.
    ASSERT_TRUE(test::runUntil([&] { settle(); return shownInTree(window.contentItem(), QStringLiteral("restoreDefaultSwipes")) != nullptr; }));
    EXPECT_FALSE(toggle->property("checked").toBool());
    auto* picker = shownInTree(window.contentItem(), QStringLiteral("swipe_trailingShort"));
    ASSERT_TRUE(picker);
    // Turning swipes off disables the slot's picker but neither hides nor clears it: it still
    // names its action.
    EXPECT_FALSE(picker->isEnabled());
    EXPECT_EQ(picker->property("currentText").toString(), "Archive");

    clickItem(window, shownInTree(window.contentItem(), QStringLiteral("restoreDefaultSwipes")));
    EXPECT_TRUE(test::runUntil([&] { settle(); return shownInTree(window.contentItem(), QStringLiteral("restoreDefaultSwipes")) == nullptr; }));
    EXPECT_TRUE(toggle->property("checked").toBool());
    EXPECT_TRUE(picker->isEnabled());
    EXPECT_EQ(defaults->text("listSwipeActions"), SwipeConfig::standard().storageValue());

    // A stored string with a part that names no action reads that slot's standard action, and the
    // next change writes the whole string back.
    (void)defaults->set("listSwipeActions", std::string("toggleRead,bogus,archive"));
    auto* longRight = shownInTree(window.contentItem(), QStringLiteral("swipe_leadingLong"));
    // Neither Star nor Move to Trash is named in the stored string, so both texts can only come
    // from the standard set. The left picker is looked up afresh on each pass and checked for
    // null, so the wait doesn't depend on the earlier item surviving the change.
    ASSERT_TRUE(test::runUntil([&] {
        settle();
        longRight = shownInTree(window.contentItem(), QStringLiteral("swipe_leadingLong"));
        return longRight && longRight->property("currentText").toString() == "Star" &&
               shownInTree(window.contentItem(), QStringLiteral("swipe_trailingLong"))->property("currentText") == "Move to Trash";
    }));
    clickItem(window, switchOf(shownInTree(window.contentItem(), QStringLiteral("vipsFirstSetting"))));
    // An absent value doesn't compare equal to true, so the wait ends only once the click has
    // really stored the setting.
    EXPECT_TRUE(test::runUntil([&] { settle(); return defaults->boolean("listVIPsFirst") == true; }));
}

TEST_F(ListSettingsSections, CompactRowsDisableTheChipsSettingAndGroupingShowsOnlyForASplitInbox) {
    auto& store = inboxShowing({message(1, "INBOX", account.id, {"\\Seen"}, "Notes")});
    QQuickWindow window;
    auto section = shownSection(window, "MessageListSettingsSection.qml");
    ASSERT_TRUE(section);
    auto* chips = shownInTree(window.contentItem(), QStringLiteral("attachmentChipsSetting"));
    ASSERT_TRUE(chips);
    EXPECT_TRUE(chips->property("switchEnabled").toBool());
    EXPECT_EQ(shownInTree(window.contentItem(), QStringLiteral("previewLinesPicker"))->property("currentText").toString(), "2 Lines");
    EXPECT_EQ(shownInTree(window.contentItem(), QStringLiteral("listDensityPicker"))->property("currentText").toString(), "Comfortable");
    EXPECT_EQ(shownInTree(window.contentItem(), QStringLiteral("settingAnchor_senderAddressHover"))->property("label").toString(),
              "Show sender address on hover");

    (void)defaults->set("listDensity", std::string("compact"));
    // The key is written directly and not through the picker, so this also shows that the open
    // section follows the defaults and not just its own clicks.
    EXPECT_TRUE(test::runUntil([&] { settle(); return !chips->property("switchEnabled").toBool(); }));
    EXPECT_TRUE(chips->property("checked").toBool());  // the stored choice is kept
    EXPECT_EQ(shownInTree(window.contentItem(), QStringLiteral("listDensityPicker"))->property("currentText").toString(), "Compact");

    ASSERT_TRUE(shownInTree(window.contentItem(), QStringLiteral("settingAnchor_groupBySender")));
    auto* updates = shownInTree(window.contentItem(), QStringLiteral("groupBySender_updates"));
    ASSERT_TRUE(updates);
    // Whatever the registered default, a click flips the tab's grouping and the box follows.
    const bool grouped = store.listUI().groupedTabs.contains(InboxTab::updates);
    EXPECT_EQ(updates->property("checked").toBool(), grouped);
    clickItem(window, updates);
    // The wait is on the store and compares with the state read before the click, so it holds
    // whichever way the tab started.
    EXPECT_TRUE(test::runUntil([&] { settle(); return store.listUI().groupedTabs.contains(InboxTab::updates) != grouped; }));
    EXPECT_EQ(updates->property("checked").toBool(), !grouped);
    // Grouping applies to the split inbox's tabs, so the whole setting goes when the split is
    // turned off. `updates` may go with it and isn't read after this.
    store.setSplitInbox(false);
    EXPECT_TRUE(test::runUntil([&] { settle(); return shownInTree(window.contentItem(), QStringLiteral("settingAnchor_groupBySender")) == nullptr; }));
}

// Standard and Comfortable share "listDensity" and differ in "listDensityLevel"; Compact leaves
// the level as it was.
TEST_F(ListSettingsSections, DensityIsKeptInTwoKeys) {
    inboxShowing({});
    MessageListSettingsModel model;
    model.setMailStore(&*store);
    // "standard" is stored as listDensity "comfortable" plus listDensityLevel "standard". Choosing
    // "compact" then rewrites the first key only, and density() answers "compact" although the
    // level still says "standard", so the level counts only while the first key isn't compact.
    model.setDensity("standard");
    EXPECT_EQ(defaults->text("listDensity"), "comfortable");
    EXPECT_EQ(defaults->text("listDensityLevel"), "standard");
    EXPECT_EQ(model.density(), "standard");
    model.setDensity("compact");
    EXPECT_EQ(defaults->text("listDensity"), "compact");
    EXPECT_EQ(defaults->text("listDensityLevel"), "standard");
    EXPECT_EQ(model.density(), "compact");
    // A stored value no choice names selects none.
    (void)defaults->set("listPreviewLines", std::int64_t{5});
    (void)defaults->set("listTextSize", std::string("huge"));
    // Both getters hand back the stored value as it is, neither clamped to the offered choices nor
    // replaced by a default.
    EXPECT_EQ(model.previewLines(), 5);
    EXPECT_EQ(model.textSize(), "huge");
}

TEST_F(ListSettingsSections, MutedConversationsListNewestFirstAndUnmutingTheLastShowsTheHint) {
    auto& store = inboxShowing({});
    const auto now = clock->now();
    // Three mutes share one instant and the fourth is 72 hours older. They go in out of the
    // expected order, so the order checked below has to come from sorting.
    store.changeMutes([&](MuteBook& book) {
        book = MuteBook({MuteEntry("b-later", "Quarterly plans", now, {"<b@example.test>"}),
                         MuteEntry("a-untitled", "", now, {"<a@example.test>"}),
                         MuteEntry("c-earlier", "Old thread", now - std::chrono::hours(72), {"<c@example.test>"}),
                         MuteEntry("d-same", "Same instant", now, {"<d@example.test>"})});
    });
    settle();
    MutedConversationsModel model;
    model.setMailStore(&store);
    std::vector<std::string> ids, titles, subjects, names;
    for (const auto& item : model.entries()) {
        const auto entry = item.toMap();
        ids.push_back(entry.value("id").toString().toStdString());
        titles.push_back(entry.value("title").toString().toStdString());
        subjects.push_back(entry.value("subject").toString().toStdString());
        names.push_back(entry.value("unmuteName").toString().toStdString());
        EXPECT_TRUE(entry.value("date").toString().startsWith("Muted ")) << entry.value("date").toString().toStdString();
    }
    // Equal instants in descending order of id, the earlier mute last.
    EXPECT_EQ(ids, (std::vector<std::string>{"d-same", "b-later", "a-untitled", "c-earlier"}));
    // An empty subject is replaced in the title only. The subject itself stays empty, and the
    // unmute name is built from it, which leaves "Unmute " with its trailing space.
    EXPECT_EQ(titles[2], "(no subject)");
    EXPECT_EQ(subjects[2], "");
    EXPECT_EQ(names[2], "Unmute ");

    QQuickWindow window;
    auto section = shownSection(window, "MutedConversationsSection.qml");
    ASSERT_TRUE(section);
    EXPECT_FALSE(shownInTree(window.contentItem(), QStringLiteral("mutedHint")));
    auto* first = shownInTree(window.contentItem(), QStringLiteral("settingAnchor_mutedConversations"));
    ASSERT_TRUE(first);
    // The anchor sits on the first row, so its subject ties the view to the model's order:
    // "d-same" comes first there as well.
    EXPECT_EQ(first->findChild<QQuickItem*>(QStringLiteral("mutedSubject"))->property("text").toString(), "Same instant");
    // The book is emptied while the section is open, so the hint can appear only if the change in
    // the store reaches the view.
    store.changeMutes([](MuteBook& book) { book = MuteBook(); });
    EXPECT_TRUE(test::runUntil([&] { settle(); return shownInTree(window.contentItem(), QStringLiteral("mutedHint")) != nullptr; }));
}

}  // namespace
}  // namespace corvane
