// Every view of the list builds in a real engine over a real store, with the kit's look installed:
// a type or property the QML names wrongly fails here rather than in the running app.
#include <gtest/gtest.h>

#include <functional>
#include <map>

#include <QAccessible>
#include <QDBusConnection>
#include <QPointer>
#include <QQmlComponent>
#include <QQmlContext>
#include <QQmlEngine>
#include <QQmlExpression>
#include <QQuickItem>
#include <QQuickWindow>
#include <QTest>

#include "Kit/core/TandrelThemeStore.h"
#include "Kit/qt/DesktopAppearance.h"
#include "Kit/qt/KitTheme.h"
#include "Kit/qt/StoreObject.h"
#include "Kit/tests/QtTestApp.h"
#include "Kit/tests/ViewsOverStore.h"
#include "Kit/core/ListStyleMetrics.h"
#include "List/qt/BulkSelectionController.h"
#include "List/qt/MessageListController.h"
#include "List/qt/SnoozeSheetController.h"
#include "MailStore/tests/StoreHarness.h"
#include "Kit/core/StationeryPalette.h"
#include "MessageList/GmailLabelPalette.h"
#include "MessageList/SwipeConfig.h"

namespace corvane {
namespace {

using namespace testing;

// A store with its inbox selected and showing `messages`, and an engine with the kit's look and
// the list's types, as the app sets them up.
class ListViews : public ViewsOverStore {
protected:
    MailStore& inboxShowing(std::vector<MessageSummary> messages) {
        auto& store = ViewsOverStore::inboxShowing(std::move(messages));
        MessageListController::registerType();
        return store;
    }

    // The inbox's Updates tab showing `messages`.
    MailStore& updatesShowing(std::vector<MessageSummary> messages) {
        auto& store = inboxShowing(std::move(messages));
        store.selectInboxTab(InboxTab::updates);
        settle();
        return store;
    }

    // The list view over the store, `width` × `height` in `window`, shown; null (with the
    // component's error reported) when it does not build. Declare it after the window.
    std::unique_ptr<QObject> showListView(QQuickWindow& window, int width, int height) {
        window.resize(width, height);
        QQmlComponent component(engine.get(), QUrl(QStringLiteral("qrc:/corvane/qml/MessageListView.qml")));
        std::unique_ptr<QObject> built(
            component.createWithInitialProperties({{"store", QVariant::fromValue<QObject*>(object.get())}}));
        auto* view = qobject_cast<QQuickItem*>(built.get());
        EXPECT_TRUE(view) << component.errorString().toStdString();
        if (!view) return nullptr;
        view->setParentItem(window.contentItem());
        view->setSize(QSizeF(width, height));
        window.show();
        EXPECT_TRUE(QTest::qWaitForWindowExposed(&window));
        return built;
    }

};

TEST_F(ListViews, EveryViewBuildsOverTheStore) {
    auto& store = inboxShowing({message(2, "INBOX", account.id, {}, "Plans"), message(1, "INBOX", account.id, {"\\Seen"}, "Notes")});
    MessageListController controller;
    controller.setStore(&store);

    struct View {
        const char* file;
        const char* property;
        QObject* value;
    };
    for (const auto& view : {View{"MessageListView.qml", "store", object.get()},
                             View{"BulkSelectionView.qml", "selection", &controller.bulkSelection()},
                             View{"JunkReaderView.qml", "store", object.get()},
                             View{"SubscriptionsView.qml", "store", object.get()},
                             View{"AttachmentsBrowserView.qml", "store", object.get()}}) {
        QQmlComponent component(engine.get(), QUrl(QStringLiteral("qrc:/corvane/qml/") + QString::fromLatin1(view.file)));
        ASSERT_FALSE(component.isError()) << view.file << ": " << component.errorString().toStdString();
        std::unique_ptr<QObject> built(component.createWithInitialProperties({{view.property, QVariant::fromValue(view.value)}}));
        EXPECT_TRUE(built) << view.file << ": " << component.errorString().toStdString();
    }
}

// The rows a screen reader finds in the list, through Qt's accessibility interface.
std::vector<QAccessibleInterface*> accessibleRows(QQuickItem* list) {
    std::vector<QAccessibleInterface*> rows;
    auto* content = qobject_cast<QQuickItem*>(list->property("contentItem").value<QObject*>());
    if (!content) return rows;
    auto items = content->childItems();
    std::ranges::sort(items, [](QQuickItem* a, QQuickItem* b) { return a->y() < b->y(); });
    for (auto* item : items) {
        if (!item->isVisible()) continue;
        if (auto* face = QAccessible::queryAccessibleInterface(item); face && face->role() == QAccessible::ListItem) rows.push_back(face);
    }
    return rows;
}

TEST_F(ListViews, EachRowIsOneAccessibleItemNamedForWhatItShows) {
    const auto read = message(1, "INBOX", account.id, {"\\Seen"}, "");
    auto& store = inboxShowing({message(2, "INBOX", account.id, {"\\Seen", "\\Flagged"}, "Invoice"), read});
    QQuickWindow window;
    window.resize(480, 600);
    QQmlComponent component(engine.get(), QUrl(QStringLiteral("qrc:/corvane/qml/MessageListView.qml")));
    std::unique_ptr<QObject> built(component.createWithInitialProperties({{"store", QVariant::fromValue<QObject*>(object.get())}}));
    auto* view = qobject_cast<QQuickItem*>(built.get());
    ASSERT_TRUE(view) << component.errorString().toStdString();
    view->setParentItem(window.contentItem());
    view->setSize(QSizeF(480, 600));
    window.show();
    auto* list = view->findChild<QQuickItem*>(QStringLiteral("messageList"));
    ASSERT_TRUE(list);
    QAccessible::setActive(true);
    ASSERT_TRUE(test::runUntil([&] { return !accessibleRows(list).empty(); }));

    // Newest first: the message without a subject, read, from a sender named in full.
    const auto rows = accessibleRows(list);
    const auto untitled = rows[0]->text(QAccessible::Name).toStdString();
    EXPECT_TRUE(untitled.starts_with("from Sender With A Long Name, subject no subject, ")) << untitled;
    EXPECT_EQ(untitled.find("unread"), std::string::npos) << untitled;
    // Pressing the row, as a screen reader's default action does, selects it.
    auto* actions = rows[0]->actionInterface();
    ASSERT_TRUE(actions);
    actions->doAction(QAccessibleActionInterface::pressAction());
    EXPECT_EQ(store.selectedMessageID(), read.id());

    // The row's commands by name, after its press; a screen reader's Star stars it.
    EXPECT_EQ(actions->actionNames(),
              (QStringList{QAccessibleActionInterface::pressAction(), "Archive", "Move to Trash", "Mark as Unread",
                           "Star", "Snooze…"}));
    actions->doAction(QStringLiteral("Star"));
    ASSERT_TRUE(test::runUntil([&] {
        return std::ranges::any_of(store.messages(), [&](const MessageSummary& m) { return m.id() == read.id() && m.isFlagged(); });
    }));
}

// The item named `name` under `root`, visible.
QQuickItem* shownItem(QObject* root, const QString& name) {
    for (auto* item : root->findChildren<QQuickItem*>(name))
        if (item->isVisible()) return item;
    return nullptr;
}


// A list page opens from the view menu in a sheet over the window, and closes with Done or when
// the page shows a message.
TEST_F(ListViews, AListPageOpensFromTheViewMenuAndClosesWithDoneOrAReveal) {
    inboxShowing({message(1, "INBOX", account.id, {"\\Seen"}, "Notes")});
    QQuickWindow window;
    window.resize(1000, 760);
    QQmlComponent page(engine.get());
    page.setData("import QtQuick\nItem { objectName: 'attachmentsPage'; property var store; signal reveal() }", QUrl());
    QQmlComponent component(engine.get(), QUrl(QStringLiteral("qrc:/corvane/qml/MessageListView.qml")));
    QVariantMap pages{{"attachments", QVariant::fromValue<QObject*>(&page)}};
    std::unique_ptr<QObject> built(component.createWithInitialProperties(
        {{"store", QVariant::fromValue<QObject*>(object.get())}, {"pages", pages}}));
    auto* view = qobject_cast<QQuickItem*>(built.get());
    ASSERT_TRUE(view) << component.errorString().toStdString();
    view->setParentItem(window.contentItem());
    view->setSize(QSizeF(420, 760));
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));

    // The view menu's entry named `name`, once the menu is open.
    auto entry = [&](const QString& name) -> QQuickItem* {
        auto* menu = view->findChild<QObject*>(QStringLiteral("viewOptionsMenu"));
        if (!menu || !menu->property("opened").toBool()) return nullptr;
        for (int i = 0; i < menu->property("count").toInt(); ++i) {
            QQuickItem* item = nullptr;
            QMetaObject::invokeMethod(menu, "itemAt", Q_RETURN_ARG(QQuickItem*, item), Q_ARG(int, i));
            if (item && item->objectName() == name) return item->isVisible() ? item : nullptr;
        }
        return nullptr;
    };
    auto openAttachments = [&] {
        clickItem(window, shownItem(view, QStringLiteral("viewOptionsButton")));
        if (!test::runUntil([&] { return entry(QStringLiteral("openPage_attachments")) != nullptr; })) return false;
        // Only pages that exist are offered.
        EXPECT_FALSE(entry(QStringLiteral("openPage_subscriptions")));
        clickItem(window, entry(QStringLiteral("openPage_attachments")));
        return test::runUntil([&] { return shownItem(view, QStringLiteral("attachmentsPage")) != nullptr; });
    };
    ASSERT_TRUE(openAttachments());
    auto* sheet = view->findChild<QObject*>(QStringLiteral("listPageSheet"));
    ASSERT_TRUE(sheet);
    auto* frame = qobject_cast<QQuickItem*>(sheet->property("contentItem").value<QObject*>());
    ASSERT_TRUE(frame);
    // Framed over the window, not squeezed into the list's column.
    EXPECT_GE(sheet->property("width").toDouble(), 620);
    EXPECT_GE(sheet->property("height").toDouble(), 480);
    EXPECT_EQ(shownItem(view, QStringLiteral("attachmentsPage"))->property("store").value<QObject*>(), object.get());

    clickItem(window, shownItem(view, QStringLiteral("listPageDone")));
    EXPECT_TRUE(test::runUntil([&] { return !sheet->property("visible").toBool(); }));

    ASSERT_TRUE(openAttachments());
    QMetaObject::invokeMethod(shownItem(view, QStringLiteral("attachmentsPage")), "reveal");
    EXPECT_TRUE(test::runUntil([&] { return !sheet->property("visible").toBool(); }));

    // Escape closes it too, and the menu opens it again afterwards.
    ASSERT_TRUE(openAttachments());
    QTest::keyClick(&window, Qt::Key_Escape);
    EXPECT_TRUE(test::runUntil([&] { return !sheet->property("visible").toBool(); }));
    EXPECT_TRUE(openAttachments());
}

// The visible item named `name` in the scene under `root` (list rows are not its QObject children).
QQuickItem* shownInScene(QQuickItem* root, const QString& name) {
    if (!root->isVisible()) return nullptr;
    if (root->objectName() == name) return root;
    for (auto* child : root->childItems())
        if (auto* found = shownInScene(child, name)) return found;
    return nullptr;
}

// The view's inbox tab strip, once it shows its four built-in tabs; null if it never does.
QQuickItem* shownTabStrip(QQuickItem* view) {
    auto* strip = view ? view->findChild<QQuickItem*>(QStringLiteral("tabStrip")) : nullptr;
    const bool shown =
        test::runUntil([&] { return strip && strip->isVisible() && strip->property("count").toInt() == 4; });
    return shown ? strip : nullptr;
}

// The pointer moved onto the first sender group's name, once the list shows one; the name.
QQuickItem* pointAtGroupName(QQuickWindow& window, QQuickItem* view) {
    if (!test::runUntil([&] { return shownInScene(view, QStringLiteral("groupName")) != nullptr; })) return nullptr;
    auto* name = shownInScene(view, QStringLiteral("groupName"));
    QTest::mouseMove(&window, name->mapToScene(QPointF(name->width() / 2, name->height() / 2)).toPoint());
    return name;
}

// Three unread list messages from one sender, which the Updates tab folds into one group.
std::vector<MessageSummary> statusAlerts(const Uuid& account) {
    std::vector<MessageSummary> alerts;
    for (std::uint32_t uid = 1; uid <= 3; ++uid) {
        auto alert = message(uid, "INBOX", account, {}, "Check " + std::to_string(uid));
        alert.from = {MailAddress(std::string_view("Status Bot"), "alerts@status.test")};
        ListHeaders list;
        list.setListUnsubscribe("<https://status.test/leave>");
        alert.listInfo = list;
        alerts.push_back(alert);
    }
    return alerts;
}

// A sender group's hover buttons stay while the pointer moves from the row onto them, and the
// archive button archives the whole group.
TEST_F(ListViews, AGroupRowsHoverButtonsStayUnderThePointerAndArchiveTheGroup) {
    auto& store = updatesShowing(statusAlerts(account.id));
    QQuickWindow window;
    const auto built = showListView(window, 480, 600);
    auto* view = qobject_cast<QQuickItem*>(built.get());
    ASSERT_TRUE(view);
    auto* name = pointAtGroupName(window, view);
    ASSERT_TRUE(name);
    ASSERT_TRUE(
        test::runUntil([&] { return shownInScene(view, QStringLiteral("groupHover_archive")) != nullptr; }));
    EXPECT_FALSE(shownInScene(view, QStringLiteral("groupDate")));
    auto* archive = shownInScene(view, QStringLiteral("groupHover_archive"));
    const auto onArchive =
        archive->mapToScene(QPointF(archive->width() / 2, archive->height() / 2)).toPoint();
    QTest::mouseMove(&window, onArchive);
    QCoreApplication::processEvents();
    ASSERT_TRUE(shownInScene(view, QStringLiteral("groupHover_archive")));
    QTest::mouseClick(&window, Qt::LeftButton, {}, onArchive);
    settle();
    EXPECT_EQ(store.errorMessage(), std::nullopt);
    ASSERT_TRUE(store.toast());
    EXPECT_EQ(store.toast()->text, "Archived Status Bot \u00B7 3");
}

// A sender group's row shows the sender's avatar, sized for the density, with the unread dot on
// its top-trailing corner while the group holds unread mail; compact rows have neither.
TEST_F(ListViews, AGroupRowsAvatarCarriesItsUnreadDotOutsideTheCompactLayout) {
    const auto alerts = statusAlerts(account.id);
    auto& store = updatesShowing(alerts);
    QQuickWindow window;
    const auto built = showListView(window, 480, 600);
    auto* view = qobject_cast<QQuickItem*>(built.get());
    ASSERT_TRUE(view);
    const auto shown = [&](const char* name) { return shownInScene(view, QString::fromLatin1(name)); };
    const auto right = [](QQuickItem* item) { return item->mapToScene(QPointF(item->width(), 0)); };
    ASSERT_TRUE(test::runUntil(
        [&] { return shown("groupAvatar") != nullptr && shown("groupUnreadDot") != nullptr; }));
    auto* avatar = shown("groupAvatar");
    EXPECT_EQ(avatar->width(), 32);  // comfortable
    EXPECT_LE(right(avatar).x(), shown("groupName")->mapToScene(QPointF(0, 0)).x());
    auto* dot = shown("groupUnreadDot");
    EXPECT_NEAR(right(dot).x(), right(avatar).x(), 2) << "the dot sits on the avatar's trailing edge";
    EXPECT_NEAR(dot->mapToScene(QPointF(0, 0)).y(), avatar->mapToScene(QPointF(0, 0)).y(), 2)
        << "and on its top";

    ListStyleMetrics::writeRowDensity(*defaults, RowDensity::standard);
    EXPECT_TRUE(test::runUntil([&] {
        settle();
        return shown("groupAvatar") && shown("groupAvatar")->width() == 24;
    }));
    std::set<std::string> ids;
    for (const auto& alert : alerts) ids.insert(alert.id());
    store.setFlag("\\Seen", true, ids);
    EXPECT_TRUE(test::runUntil([&] {
        settle();
        return shown("groupAvatar") && !shown("groupUnreadDot");
    }));
    ListStyleMetrics::writeRowDensity(*defaults, RowDensity::compact);
    EXPECT_TRUE(test::runUntil([&] {
        settle();
        return shown("groupName") && !shown("groupAvatar");
    }));
}

// A sender group's name tells the group's address on hover.
TEST_F(ListViews, AGroupsNameShowsTheSendersAddressAsItsTooltip) {
    updatesShowing(statusAlerts(account.id));
    QQuickWindow window;
    const auto built = showListView(window, 480, 600);
    auto* view = qobject_cast<QQuickItem*>(built.get());
    ASSERT_TRUE(view);
    auto* name = pointAtGroupName(window, view);
    ASSERT_TRUE(name);
    // The name's own tooltip settings, as the shared tooltip takes them.
    const auto tip = [&](const char* setting) {
        QQmlExpression read(qmlContext(name), name, QStringLiteral("ToolTip.") + QLatin1String(setting));
        return read.evaluate();
    };
    ASSERT_TRUE(test::runUntil([&] { return tip("visible").toBool(); })) << "no tooltip over the group's name";
    EXPECT_EQ(tip("text").toString(), QStringLiteral("alerts@status.test"));
}

// A compact row shows the preview after the subject whenever previews are on and the message
// has one, however narrow the column; the subject keeps its width first.
TEST_F(ListViews, ACompactRowShowsThePreviewWheneverThereIsOne) {
    auto lunch = message(2, "INBOX", account.id, {"\\Seen"}, "Lunch");
    lunch.snippet = "Shall we meet at noon?";
    auto notes = message(1, "INBOX", account.id, {"\\Seen"}, "Notes");
    notes.snippet = "";
    inboxShowing({lunch, notes});
    ListStyleMetrics::writeRowDensity(*defaults, RowDensity::compact);
    QQuickWindow window;
    const auto built = showListView(window, 480, 400);
    auto* view = qobject_cast<QQuickItem*>(built.get());
    ASSERT_TRUE(view);
    // The preview of the row showing `subject`, when it shows one with room to read.
    const auto previewOf = [&](const char* subject) -> QQuickItem* {
        std::function<QQuickItem*(QQuickItem*)> rowOf = [&](QQuickItem* item) -> QQuickItem* {
            if (!item->isVisible()) return nullptr;
            if (item->objectName() == QStringLiteral("rowSubject") && item->property("text").toString() == QLatin1String(subject)) {
                while (item && item->objectName() != QStringLiteral("messageRow")) item = item->parentItem();
                return item;
            }
            for (auto* child : item->childItems())
                if (auto* found = rowOf(child)) return found;
            return nullptr;
        };
        auto* row = rowOf(view);
        auto* preview = row ? shownInScene(row, QStringLiteral("compactSnippet")) : nullptr;
        return preview && preview->width() > 20 ? preview : nullptr;
    };
    struct Case {
        const char* name;
        std::int64_t previewLines;
        int width;
        bool shown;
    };
    for (const auto& c : {Case{"previews on, a narrow column", 1, 480, true},
                          Case{"previews off", 0, 900, false},
                          Case{"two preview lines, a wide column", 2, 900, true}}) {
        SCOPED_TRACE(c.name);
        (void)defaults->set("listPreviewLines", c.previewLines);
        window.resize(c.width, 400);
        view->setWidth(c.width);
        ASSERT_TRUE(test::runUntil([&] {
            settle();
            return (previewOf("Lunch") != nullptr) == c.shown;
        })) << "the preview is " << (c.shown ? "missing" : "shown");
        EXPECT_FALSE(previewOf("Notes")) << "a message without a snippet has no preview";
        if (!c.shown) continue;
        auto* preview = previewOf("Lunch");
        EXPECT_EQ(preview->property("text").toString(), QStringLiteral("Shall we meet at noon?"));
        auto* subject = preview->parentItem();
        for (auto* child : subject->childItems())
            if (child->objectName() == QStringLiteral("rowSubject")) subject = child;
        ASSERT_EQ(subject->objectName(), QStringLiteral("rowSubject"));
        EXPECT_FALSE(subject->property("truncated").toBool()) << "the subject gave way to the preview";
        EXPECT_LE(subject->mapToScene(QPointF(subject->width(), 0)).x(), preview->mapToScene(QPointF(0, 0)).x());
    }
}

// The bulk panel names the toggles by the selection's state, and its Snooze menu offers the
// presets, then "Custom…", which opens the snooze sheet for the selection.
TEST_F(ListViews, TheBulkPanelsTogglesFollowTheSelectionAndItsSnoozeOffersCustom) {
    auto starred = [&](std::uint32_t uid, std::string subject) {
        auto summary = message(uid, "INBOX", account.id, {"\\Seen", "\\Flagged"}, std::move(subject));
        summary.messageID = "<" + std::to_string(uid) + "@example.test>";
        return summary;
    };
    auto& store = inboxShowing({starred(1, "One"), starred(2, "Two")});
    MessageListController controller;
    controller.setStore(&store);
    settle();
    QCoreApplication::processEvents();
    controller.selectAll();
    settle();
    QCoreApplication::processEvents();
    ASSERT_EQ(controller.bulkSelection().count(), 2);

    QQmlComponent component(engine.get(), QUrl(QStringLiteral("qrc:/corvane/qml/BulkSelectionView.qml")));
    std::unique_ptr<QObject> built(
        component.createWithInitialProperties({{"selection", QVariant::fromValue<QObject*>(&controller.bulkSelection())}}));
    ASSERT_TRUE(built) << component.errorString().toStdString();
    auto* panel = qobject_cast<QQuickItem*>(built.get());
    ASSERT_TRUE(panel);
    const auto button = [&](const char* name) { return shownInScene(panel, QString::fromLatin1(name)); };
    ASSERT_TRUE(button("bulk_toggleStar") && button("bulk_toggleRead"));
    EXPECT_EQ(button("bulk_toggleStar")->property("text").toString(), QStringLiteral("Unstar"));
    // What QML itself reads off an object.
    const auto read = [&](QObject* object, const QString& expression) {
        QQmlExpression evaluated(qmlContext(object), object, expression);
        return evaluated.evaluate().toString();
    };
    EXPECT_TRUE(read(button("bulk_toggleStar"), "icon.source.toString()").contains("star.slash"));
    EXPECT_EQ(button("bulk_toggleRead")->property("text").toString(), QStringLiteral("Mark Unread"));
    EXPECT_TRUE(read(button("bulk_toggleRead"), "icon.source.toString()").contains("envelope.badge"));

    auto* menu = built->findChild<QObject*>(QStringLiteral("bulkSnoozeMenu"));
    ASSERT_TRUE(menu);
    menu->setProperty("choices", controller.bulkSelection().snoozeChoices());
    QCoreApplication::processEvents();
    const int count = menu->property("count").toInt();
    ASSERT_GE(count, 3);
    const auto title = [&](int index) { return read(menu, QStringLiteral("itemAt(%1).text").arg(index)); };
    EXPECT_TRUE(title(0).endsWith(u')')) << title(0).toStdString();
    EXPECT_EQ(title(count - 1), QStringLiteral("Custom…"));
    EXPECT_EQ(read(menu, QStringLiteral("itemAt(%1).objectName").arg(count - 1)),
              QStringLiteral("bulkSnoozeCustom"));
    read(menu, QStringLiteral("itemAt(%1).triggered()").arg(count - 1));
    settle();
    QCoreApplication::processEvents();
    EXPECT_NE(controller.snoozeSheet().picker(), nullptr);
    EXPECT_EQ(controller.snoozeSheet().subject(), QStringLiteral("2 conversations"));
}

// A tab chosen away from the strip (the title menu, a key) scrolls into view in a narrow column.
TEST_F(ListViews, ATabChosenElsewhereScrollsIntoTheStrip) {
    auto& store = inboxShowing({message(1, "INBOX", account.id, {}, "Plans")});
    store.setSplitInbox(true);
    settle();
    QQuickWindow window;
    const auto built = showListView(window, 260, 500);
    auto* view = qobject_cast<QQuickItem*>(built.get());
    ASSERT_TRUE(view);
    auto* controller = qobject_cast<MessageListController*>(view->property("controller").value<QObject*>());
    ASSERT_TRUE(controller);
    controller->setDesktop(true, false);  // no easing: the strip is where it goes at once
    auto* strip = shownTabStrip(view);
    ASSERT_TRUE(strip);
    ASSERT_EQ(strip->property("contentX").toDouble(), 0);
    ASSERT_GT(strip->property("contentWidth").toDouble(), strip->width())
        << "the column is narrower than the tabs";
    store.selectInboxTab(InboxTab::paperTrail);
    ASSERT_TRUE(test::runUntil([&] { return strip->property("contentX").toDouble() > 0; }));
    auto* pill = shownInScene(strip, QStringLiteral("tab_paperTrail"));
    ASSERT_TRUE(pill);
    const auto shown = pill->mapRectToItem(strip, QRectF(0, 0, pill->width(), pill->height()));
    EXPECT_GE(shown.left(), -0.5);
    EXPECT_LE(shown.right(), strip->width() + 0.5);
    store.selectInboxTab(InboxTab::primary);
    EXPECT_TRUE(test::runUntil([&] { return strip->property("contentX").toDouble() == 0; }));
}

// The tabs changing (their counts with each row archived, the chosen one) keep the strip's pills,
// each told its new state: pills made afresh for every change were each told to a screen reader
// anew, a flood that drowned an archive's toast.
TEST_F(ListViews, TheTabStripKeepsItsPillsAsTheTabsChange) {
    auto& store = inboxShowing({message(1, "INBOX", account.id, {}, "Plans")});
    store.setSplitInbox(true);
    settle();
    QQuickWindow window;
    const auto built = showListView(window, 600, 500);
    auto* strip = shownTabStrip(qobject_cast<QQuickItem*>(built.get()));
    ASSERT_TRUE(strip);
    const QPointer<QQuickItem> primary = shownInScene(strip, QStringLiteral("tab_primary"));
    const QPointer<QQuickItem> updates = shownInScene(strip, QStringLiteral("tab_updates"));
    ASSERT_TRUE(primary && updates);
    ASSERT_TRUE(primary->property("checked").toBool());
    store.selectInboxTab(InboxTab::updates);
    settle();
    ASSERT_TRUE(test::runUntil([&] { return !primary || updates->property("checked").toBool(); }));
    ASSERT_TRUE(primary && updates) << "the pills were made afresh";
    EXPECT_FALSE(primary->property("checked").toBool());
    EXPECT_EQ(shownInScene(strip, QStringLiteral("tab_updates")), updates.data());
    EXPECT_EQ(updates->property("objectName").toString(), QStringLiteral("tab_updates"));
}

// The header both pages draw: the count after the title caps at "999+", none leaves no gap.
TEST_F(ListViews, APageHeaderShowsItsCountUpTo999) {
    inboxShowing({});
    QQmlComponent component(engine.get(), QUrl(QStringLiteral("qrc:/corvane/qml/ListPageHeader.qml")));
    ASSERT_FALSE(component.isError()) << component.errorString().toStdString();
    struct Case {
        int count;
        const char* shown;  // nullptr: no count
    };
    for (const auto& [count, shown] : {Case{0, "0"}, Case{999, "999"}, Case{1000, "999+"}, Case{25'000, "999+"}, Case{-1, nullptr}}) {
        std::unique_ptr<QObject> header(component.createWithInitialProperties(
            {{"title", QStringLiteral("Subscriptions")}, {"count", count}, {"subtitle", QStringLiteral("By volume")}}));
        ASSERT_TRUE(header) << component.errorString().toStdString();
        auto* label = header->findChild<QQuickItem*>(QStringLiteral("pageCount"));
        auto* title = header->findChild<QQuickItem*>(QStringLiteral("pageTitle"));
        ASSERT_TRUE(label && title);
        EXPECT_EQ(label->isVisible(), shown != nullptr) << count;
        if (shown) {
            EXPECT_EQ(label->property("text").toString().toStdString(), shown);
        } else {
            // The title's row is the title alone.
            EXPECT_NEAR(title->parentItem()->implicitWidth(), title->implicitWidth(), 1);
        }
    }
}

// In a narrow reader column the junk bar's sentence wraps rather than being cut short, and keeps
// clear of the buttons.
TEST_F(ListViews, InANarrowColumnTheJunkBarsSentenceIsCutShortOnOneLineClearOfTheButtons) {
    inboxShowing({});
    QQuickWindow window;
    window.resize(330, 400);
    QQmlComponent component(engine.get(), QUrl(QStringLiteral("qrc:/corvane/qml/JunkReaderView.qml")));
    std::unique_ptr<QObject> built(component.createWithInitialProperties({{"store", QVariant::fromValue<QObject*>(object.get())}}));
    auto* view = qobject_cast<QQuickItem*>(built.get());
    ASSERT_TRUE(view) << component.errorString().toStdString();
    view->setParentItem(window.contentItem());
    view->setSize(QSizeF(330, 400));
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    auto* text = view->findChild<QQuickItem*>(QStringLiteral("junkBarText"));
    auto* notJunk = view->findChild<QQuickItem*>(QStringLiteral("notJunkButton"));
    ASSERT_TRUE(text && notJunk);
    ASSERT_TRUE(test::runUntil([&] { return text->width() > 0; }));
    EXPECT_EQ(text->property("lineCount").toInt(), 1) << text->width() << " wide";
    EXPECT_TRUE(text->property("truncated").toBool());
    EXPECT_LE(text->mapToScene({text->width(), 0}).x(), notJunk->mapToScene({0, 0}).x());
    auto* bar = view->findChild<QQuickItem*>(QStringLiteral("junkBar"));
    ASSERT_TRUE(bar);
    EXPECT_GE(bar->height(), text->height());
}

}  // namespace
}  // namespace corvane

namespace corvane {
namespace {

// Every shown item named `name` under `root`, in tree order.
std::vector<QQuickItem*> everyShownInTree(QQuickItem* root, const QString& name) {
    std::vector<QQuickItem*> found;
    for (auto* child : root->childItems()) {
        if (!child->isVisible()) continue;
        if (child->objectName() == name) found.push_back(child);
        auto deeper = everyShownInTree(child, name);
        found.insert(found.end(), deeper.begin(), deeper.end());
    }
    return found;
}

// A view of the list (`file`), built over the store and shown in `window` at `size`.
std::unique_ptr<QObject> shownView(QQmlEngine& engine, QQuickWindow& window, QObject* store, const char* file,
                                   QSize size = QSize(640, 700)) {
    QQmlComponent component(&engine, QUrl(QStringLiteral("qrc:/corvane/qml/") + QString::fromLatin1(file)));
    std::unique_ptr<QObject> built(component.createWithInitialProperties({{"store", QVariant::fromValue(store)}}));
    auto* item = qobject_cast<QQuickItem*>(built.get());
    if (!item) {
        ADD_FAILURE() << file << ": " << component.errorString().toStdString();
        return built;
    }
    window.resize(size);
    item->setParentItem(window.contentItem());
    item->setSize(QSizeF(size));
    window.show();
    EXPECT_TRUE(QTest::qWaitForWindowExposed(&window));
    return built;
}

}  // namespace
}  // namespace corvane

namespace corvane {
namespace {

TEST_F(ListViews, AConversationShowsItsPileAndLabelPillsOrTheirMarksWithPillsOff) {
    auto labelled = message(2, "INBOX", account.id, {"\\Seen"}, "Trip to Lisbon");
    labelled.labels = std::vector<std::string>{"Work/Projects", "Travel", "Receipts"};
    labelled.attachmentNames = TextList(std::vector<std::string>{"Itinerary.pdf", "Tickets.pdf", "Map.png"});
    labelled.hasAttachments = true;
    auto& store = inboxShowing({labelled, message(1, "INBOX", account.id, {}, "Notes")});
    store.togglePile(PileKind::setAside, MessageThread{{labelled}});
    settle();
    QQuickWindow window;
    auto built = shownView(*engine, window, object.get(), "MessageListView.qml", QSize(480, 400));
    auto* view = qobject_cast<QQuickItem*>(built.get());
    ASSERT_TRUE(view);
    ASSERT_TRUE(test::runUntil([&] { settle(); return shownInTree(window.contentItem(), QStringLiteral("pilePill")) != nullptr; }));
    EXPECT_EQ(shownInTree(window.contentItem(), QStringLiteral("pilePill"))->property("text").toString(), "Set Aside");
    // A label wears the account-palette ink its full name picks.
    auto* label = shownInTree(window.contentItem(), QStringLiteral("labelPill"));
    ASSERT_TRUE(label);
    EXPECT_TRUE(label->property("tinted").toBool());
    const auto ink = StationeryPalette::account(int(GmailLabels::paletteIndex("Work/Projects", std::nullopt)), InkAppearance::light);
    EXPECT_EQ(label->property("accent").value<QColor>(), QColor(ink.red(), ink.green(), ink.blue()));
    auto* chips = shownInTree(window.contentItem(), QStringLiteral("attachmentChips"));
    ASSERT_TRUE(chips);
    EXPECT_EQ(chips->property("names").toStringList(), (QStringList{"Itinerary.pdf", "Tickets.pdf", "Map.png"}));

    (void)defaults->set("listShowPills", false);
    EXPECT_TRUE(test::runUntil([&] { settle(); return shownInTree(window.contentItem(), QStringLiteral("pilePill")) == nullptr; }));
    EXPECT_FALSE(shownInTree(window.contentItem(), QStringLiteral("labelPill")));
}

// The piles under the inbox: nothing while they are empty; a bar with each pile's count, which
// opens into the pile list on a click; symbols for the titles in a narrow column; a row's button
// takes its message off, and the strip goes with the last item.
TEST_F(ListViews, ThePileStripOpensOnAClickShortensItsSummaryWhenNarrowAndGoesWithItsLastItem) {
    const auto trip = message(2, "INBOX", account.id, {"\\Seen"}, "Trip to Lisbon");
    auto& store = inboxShowing({trip, message(1, "INBOX", account.id, {}, "Notes")});
    QQuickWindow window;
    const auto built = showListView(window, 480, 600);
    auto* view = qobject_cast<QQuickItem*>(built.get());
    ASSERT_TRUE(view);
    ASSERT_TRUE(test::runUntil([&] {
        settle();
        return shownInScene(view, QStringLiteral("messageList")) != nullptr;
    }));
    EXPECT_FALSE(shownInScene(view, QStringLiteral("pileStack")));

    store.togglePile(PileKind::replyLater, MessageThread{{trip}});
    settle();
    QQuickItem* bar = nullptr;
    ASSERT_TRUE(test::runUntil([&] {
        bar = shownInScene(view, QStringLiteral("pileBar"));
        return bar && bar->width() > 0;
    }));
    // The strip sits below the rows, at the list's bottom edge.
    EXPECT_TRUE(test::runUntil(
        [&] { return std::abs(bar->mapToItem(view, QPointF(0, bar->height())).y() - view->height()) < 1; }));
    EXPECT_TRUE(shownInScene(view, QStringLiteral("pileSummaryFull")));
    EXPECT_FALSE(shownInScene(view, QStringLiteral("pileRow")));

    // Pointing at the bar opens the list; a click there closes it, and another opens it again.
    const auto onBar = bar->mapToScene(QPointF(bar->width() / 2, bar->height() / 2)).toPoint();
    const auto listOpen = [&] {
        auto* list = shownInScene(view, QStringLiteral("pileList"));
        return list && shownInScene(view, QStringLiteral("pileRowAction")) &&
               list->parentItem()->height() >= list->height() - 0.5;
    };
    QTest::mouseMove(&window, onBar);
    ASSERT_TRUE(test::runUntil(listOpen));
    QTest::mouseClick(&window, Qt::LeftButton, {},
                      bar->mapToScene(QPointF(bar->width() / 2, bar->height() / 2)).toPoint());
    ASSERT_TRUE(test::runUntil([&] { return shownInScene(view, QStringLiteral("pileList")) == nullptr; }));
    QTest::mouseClick(&window, Qt::LeftButton, {},
                      bar->mapToScene(QPointF(bar->width() / 2, bar->height() / 2)).toPoint());
    ASSERT_TRUE(test::runUntil(listOpen));
    auto* subject = shownInScene(view, QStringLiteral("pileRowSubject"));
    ASSERT_TRUE(subject);
    EXPECT_EQ(subject->property("text").toString(), "Trip to Lisbon");

    view->setWidth(150);
    EXPECT_TRUE(
        test::runUntil([&] { return shownInScene(view, QStringLiteral("pileSummaryCompact")) != nullptr; }));
    EXPECT_FALSE(shownInScene(view, QStringLiteral("pileSummaryFull")));
    view->setWidth(480);

    auto* action = shownInScene(view, QStringLiteral("pileRowAction"));
    ASSERT_TRUE(test::runUntil([&] {
        action = shownInScene(view, QStringLiteral("pileRowAction"));
        return action && action->mapToScene(QPointF(action->width(), 0)).x() <= 480;
    }));
    QTest::mouseClick(&window, Qt::LeftButton, {},
                      action->mapToScene(QPointF(action->width() / 2, action->height() / 2)).toPoint());
    settle();
    EXPECT_TRUE(store.books().piles.entriesOf(PileKind::replyLater).empty());
    EXPECT_TRUE(test::runUntil([&] { return shownInScene(view, QStringLiteral("pileStack")) == nullptr; }));
}

// What a sender writes (names, subject, preview, labels, file names) is shown as it stands, in
// both row styles: read as markup, a subject could restyle the row or load a remote image.
TEST_F(ListViews, ARowShowsTheMailsOwnTextsAsPlainTextNeverAsMarkup) {
    const std::string markup = "<b>Sale</b> <img src=\"http://127.0.0.1:9/pixel.png\">";
    auto marked = message(1, "INBOX", account.id, {"\\Seen"}, markup);
    marked.from = {MailAddress(std::string_view("<i>Eve</i>"), "eve@example.test")};
    marked.snippet = "<font color=\"red\">" + markup + "</font>";
    marked.labels = std::vector<std::string>{"<b>Work</b>"};
    marked.attachmentNames = TextList(std::vector<std::string>{"<img src=\"http://127.0.0.1:9/a.png\">.pdf"});
    marked.hasAttachments = true;
    inboxShowing({marked});
    QQuickWindow window;
    auto built = shownView(*engine, window, object.get(), "MessageListView.qml", QSize(480, 400));
    ASSERT_TRUE(qobject_cast<QQuickItem*>(built.get()));
    struct Case {
        const char* density;
        std::vector<const char*> names;
    };
    for (const auto& c : {Case{"comfortable", {"rowSender", "rowSubject", "rowSnippet", "pillText", "attachmentChipName"}},
                          Case{"compact", {"rowSender", "rowSubject"}}}) {
        (void)defaults->set("listDensity", std::string(c.density));
        ASSERT_TRUE(test::runUntil([&] { settle(); return shownInTree(window.contentItem(), QStringLiteral("rowSubject")) != nullptr; }))
            << c.density;
        EXPECT_EQ(shownInTree(window.contentItem(), QStringLiteral("rowSubject"))->property("text").toString().toStdString(), markup);
        for (const auto* name : c.names) {
            auto* text = shownInTree(window.contentItem(), QString::fromLatin1(name));
            ASSERT_TRUE(text) << c.density << " " << name;
            EXPECT_EQ(text->property("textFormat").toInt(), 0) << c.density << " " << name << " is not plain text";
        }
    }
}

// The two-line row's count, marks and date sit side by side however the row came to show them:
// built for it, or switched to it from the one-line layout.
TEST_F(ListViews, AConversationsCountMarksAndDateNeverOverlapAfterADensityChange) {
    auto first = message(2, "INBOX", account.id, {"\\Flagged"}, "Budget");
    auto reply = message(1, "INBOX", account.id, {"\\Seen"}, "Re: Budget");
    reply.inReplyTo = *first.messageID;
    reply.references = TextList{*first.messageID};
    std::swap(first.date, reply.date);
    inboxShowing({first, reply});
    QQuickWindow window;
    auto built = shownView(*engine, window, object.get(), "MessageListView.qml", QSize(480, 400));
    ASSERT_TRUE(qobject_cast<QQuickItem*>(built.get()));
    const auto span = [&](const char* name) {
        auto* item = shownInTree(window.contentItem(), QString::fromLatin1(name));
        if (!item) return std::pair<double, double>{0, -1};
        const auto left = item->mapToScene(QPointF(0, 0)).x();
        return std::pair<double, double>{left, left + item->width()};
    };
    for (const char* density : {"comfortable", "compact", "comfortable", "standard"}) {
        ListStyleMetrics::writeRowDensity(*defaults, *rowDensityFromRaw(density));
        if (std::string_view(density) == "compact") {
            ASSERT_TRUE(test::runUntil([&] {
                settle();
                return shownInTree(window.contentItem(), QStringLiteral("rowMarks")) == nullptr;
            }));
            continue;
        }
        // Until the row is laid out for the density with its count and its star.
        const double avatarSize = std::string_view(density) == "comfortable" ? 32 : 24;
        ASSERT_TRUE(test::runUntil([&] {
            settle();
            return span("threadCount").second > span("threadCount").first &&
                   span("rowMarks").second > span("rowMarks").first &&
                   span("rowAvatar").second - span("rowAvatar").first == avatarSize;
        })) << density;
        const auto count = span("threadCount"), marks = span("rowMarks"), date = span("rowDate");
        EXPECT_LE(count.second, marks.first) << density << ": the count runs into the marks";
        EXPECT_LE(marks.second, date.first) << density << ": the marks run into the date";
        // The avatar stands clear before the sender's name.
        const auto avatar = span("rowAvatar"), sender = span("rowSender");
        EXPECT_LE(avatar.second, sender.first) << density << ": the avatar runs into the sender";
    }
    ListStyleMetrics::writeRowDensity(*defaults, RowDensity::compact);
    EXPECT_TRUE(test::runUntil([&] {
        settle();
        return shownInTree(window.contentItem(), QStringLiteral("rowMarks")) == nullptr;
    }));
    EXPECT_FALSE(shownInTree(window.contentItem(), QStringLiteral("rowAvatar")))
        << "compact rows have no avatar";
}

// Every move of the list walks the rows that hold an item watching the viewport, on each frame
// of a scroll: no row's item is left watching, neither in the rows first built nor in those built
// or reused further down.
TEST_F(ListViews, NoRowItemWatchesTheViewportSoAScrollWalksNoRow) {
    std::vector<MessageSummary> messages;
    for (int uid = 1; uid <= 60; ++uid)
        messages.push_back(message(uid, "INBOX", account.id,
                                   uid % 3 ? std::vector<std::string>{"\\Seen"} : std::vector<std::string>{},
                                   "Subject " + std::to_string(uid)));
    inboxShowing(std::move(messages));
    QQuickWindow window;
    auto built = shownView(*engine, window, object.get(), "MessageListView.qml", QSize(420, 500));
    ASSERT_TRUE(qobject_cast<QQuickItem*>(built.get()));
    auto* list = built->findChild<QQuickItem*>(QStringLiteral("messageList"));
    ASSERT_TRUE(list);
    ASSERT_TRUE(test::runUntil([&] { return list->property("count").toInt() > 30; }));
    auto* rows = list->property("contentItem").value<QQuickItem*>();
    ASSERT_TRUE(rows);
    const auto watching = [](QQuickItem* root) {
        std::vector<std::string> found;
        const std::function<void(QQuickItem*)> look = [&](QQuickItem* item) {
            if (item->flags().testFlag(QQuickItem::ItemObservesViewport))
                found.push_back(item->metaObject()->className() + (" " + item->objectName().toStdString()));
            for (auto* child : item->childItems()) look(child);
        };
        look(root);
        return found;
    };
    for (const double y : {0.0, 1200.0, 300.0, 100'000.0}) {
        list->setProperty("contentY",
                          std::min(y, list->property("contentHeight").toDouble() - list->height()));
        QTest::qWait(50);
        settle();
        const auto found = watching(rows);
        EXPECT_TRUE(found.empty()) << "at " << y << ": " << found.size() << " items, the first a "
                                   << found.front();
    }
}

// Two long file names and a row of pills are wider than a narrow list: the chips line is cut at
// the row's edge and the date keeps its place inside the row.
TEST_F(ListViews, AChipsLineWiderThanTheRowIsCutAndTheDateStaysInTheRow) {
    auto wide = message(1, "INBOX", account.id, {"\\Seen"}, "Quarterly figures");
    wide.attachmentNames = TextList(std::vector<std::string>{
        "Quarterly-results-presentation-final-version.pdf", "Appendix-with-every-regional-breakdown.xlsx"});
    wide.hasAttachments = true;
    wide.labels = std::vector<std::string>{"Finance/Reports", "Board"};
    auto& store = inboxShowing({wide});
    store.togglePile(PileKind::replyLater, MessageThread{{wide}});
    settle();
    QQuickWindow window;
    auto built = shownView(*engine, window, object.get(), "MessageListView.qml", QSize(420, 300));
    ASSERT_TRUE(qobject_cast<QQuickItem*>(built.get()));
    ASSERT_TRUE(test::runUntil([&] {
        settle();
        return shownInTree(window.contentItem(), QStringLiteral("pilePill")) != nullptr;
    }));
    auto* date = shownInTree(window.contentItem(), QStringLiteral("rowDate"));
    auto* chips = shownInTree(window.contentItem(), QStringLiteral("chipsLine"));
    ASSERT_TRUE(date && chips);
    const auto right = [](QQuickItem* item) { return item->mapToScene(QPointF(item->width(), 0)).x(); };
    EXPECT_LE(right(date), 420 - 12) << "the date is pushed past the row's edge";
    EXPECT_LE(right(chips), right(date)) << "the chips line runs past the date's edge";
    EXPECT_TRUE(chips->clip()) << "the overflowing chips are not cut";
}

// A row whose subject and preview hold a one-time code shows it as a chip, grouped for reading,
// in both layouts; a click copies it and marks that message read. Other rows show no chip.
TEST_F(ListViews, ACodeRowShowsItsCodeChipInBothLayoutsAndAClickCopiesIt) {
    auto coded = message(2, "INBOX", account.id, {}, "Your sign-in code");
    coded.snippet = "Your verification code is 482913. It expires in 10 minutes.";
    auto plain = message(1, "INBOX", account.id, {"\\Seen"}, "Lunch on Friday");
    plain.snippet = "Shall we meet at 12:30 by the fountain?";
    auto& store = inboxShowing({coded, plain});
    QQuickWindow window;
    auto built = shownView(*engine, window, object.get(), "MessageListView.qml", QSize(560, 400));
    ASSERT_TRUE(qobject_cast<QQuickItem*>(built.get()));
    const auto chips = [&] { return everyShownInTree(window.contentItem(), QStringLiteral("codeChip")); };
    for (const char* density : {"standard", "compact"}) {
        ListStyleMetrics::writeRowDensity(*defaults, *rowDensityFromRaw(density));
        ASSERT_TRUE(test::runUntil([&] {
            settle();
            return chips().size() == 1 &&
                   (std::string_view(density) == "compact") ==
                       (shownInTree(window.contentItem(), QStringLiteral("rowMarks")) == nullptr);
        })) << density;
        auto* chip = chips().front();
        EXPECT_EQ(shownInTree(chip, QStringLiteral("codeChipText"))->property("text").toString(), "482 913")
            << density;
        const auto date = shownInTree(window.contentItem(), QStringLiteral("rowDate"));
        EXPECT_LE(chip->mapToScene(QPointF(chip->width(), 0)).x(), date->mapToScene(QPointF(0, 0)).x())
            << density << ": the chip runs into the date";
    }
    clickItem(window, chips().front());
    EXPECT_TRUE(test::runUntil([&] {
        settle();
        return store.toast() && store.toast()->text == "Code copied";
    }));
    const auto shown =
        std::ranges::find_if(store.messages(), [](const MessageSummary& m) { return m.uid == 2; });
    ASSERT_NE(shown, store.messages().end());
    EXPECT_TRUE(shown->isSeen());
}

// A conversation known only from the server search says so on its last line; mail found in the
// store does not.
TEST_F(ListViews, AServerSearchHitEndsWithWhereItWasFound) {
    auto remote = message(9, "INBOX", account.id, {"\\Seen"}, "Invoice from the archive");
    remote.date = VirtualClock::defaultStart() + std::chrono::hours(1);  // this year's: no year in the note
    prepareSession = [&](FakeSession& session) {
        session.searchAnswers["INBOX"] = std::vector<MessageSummary>{remote};
    };
    auto& store = inboxShowing({message(1, "INBOX", account.id, {"\\Seen"}, "Invoice for March")});
    QQuickWindow window;
    auto built = shownView(*engine, window, object.get(), "MessageListView.qml", QSize(560, 400));
    ASSERT_TRUE(qobject_cast<QQuickItem*>(built.get()));
    store.setSearchText("invoice");
    advance(std::chrono::milliseconds(570));
    ASSERT_FALSE(store.serverHitIDs().empty());
    ASSERT_TRUE(test::runUntil([&] {
        settle();
        return shownInTree(window.contentItem(), QStringLiteral("searchProvenance")) != nullptr;
    }));
    const auto lines = everyShownInTree(window.contentItem(), QStringLiteral("searchProvenance"));
    ASSERT_EQ(lines.size(), 1u) << "only the server's hit carries the line";
    EXPECT_EQ(lines.front()->property("text").toString(), "Found on server");
}

TEST_F(ListViews, ClickingTheChosenQuickFilterAgainKeepsItAndAllShowsEverything) {
    auto& store = inboxShowing({message(2, "INBOX", account.id, {}, "Unread one"), message(1, "INBOX", account.id, {"\\Seen"}, "Read")});
    QQuickWindow window;
    auto built = shownView(*engine, window, object.get(), "MessageListView.qml", QSize(480, 400));
    auto* view = qobject_cast<QQuickItem*>(built.get());
    ASSERT_TRUE(view);
    auto chip = [&](const char* name) { return shownInTree(window.contentItem(), QStringLiteral("filter_") + QLatin1String(name)); };
    ASSERT_TRUE(test::runUntil([&] { settle(); return chip("unread") != nullptr; }));
    clickItem(window, chip("unread"));
    ASSERT_TRUE(test::runUntil([&] { settle(); return store.quickFilter() == QuickFilter::unread; }));
    clickItem(window, chip("unread"));
    settle();
    QCoreApplication::processEvents();
    EXPECT_EQ(store.quickFilter(), QuickFilter::unread);
    clickItem(window, chip("all"));
    EXPECT_TRUE(test::runUntil([&] { settle(); return store.quickFilter() == QuickFilter::all; }));
}

TEST_F(ListViews, TheViewMenuOffersGroupingForTheShownTabAndVipsFirstOnlyWithVips) {
    inboxShowing({message(1, "INBOX", account.id, {"\\Seen"}, "Notes")});
    QQuickWindow window;
    auto built = shownView(*engine, window, object.get(), "MessageListView.qml", QSize(480, 700));
    auto* view = qobject_cast<QQuickItem*>(built.get());
    ASSERT_TRUE(view);
    clickItem(window, shownItem(view, QStringLiteral("viewOptionsButton")));
    // The menu is made on its first opening.
    QObject* menu = nullptr;
    ASSERT_TRUE(test::runUntil([&] {
        menu = view->findChild<QObject*>(QStringLiteral("viewOptionsMenu"));
        return menu && menu->property("opened").toBool();
    }));
    std::map<std::string, QQuickItem*> entries;
    std::vector<std::string> texts;
    for (int i = 0; i < menu->property("count").toInt(); ++i) {
        QQuickItem* item = nullptr;
        QMetaObject::invokeMethod(menu, "itemAt", Q_RETURN_ARG(QQuickItem*, item), Q_ARG(int, i));
        if (!item || !item->isVisible()) continue;
        entries[item->objectName().toStdString()] = item;
        if (const auto text = item->property("text").toString(); !text.isEmpty()) texts.push_back(text.toStdString());
    }
    // The pages this view can open follow; the options come first.
    texts.resize(std::min<std::size_t>(texts.size(), 11));
    EXPECT_EQ(texts, (std::vector<std::string>{"Conversations", "Group Primary by Sender", "Show VIPs First", "Density",
                                               "Compact", "Standard", "Comfortable", "Preview", "None", "1 Line", "2 Lines"}));
    ASSERT_TRUE(entries.contains("vipsFirstOption"));
    EXPECT_FALSE(entries["vipsFirstOption"]->isEnabled());  // the VIP list is empty
}

}  // namespace
}  // namespace corvane
