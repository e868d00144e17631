// The sidebar's folder menu with its prompts and the front page build in a real engine over a
// real store, with the kit's look installed: a type or property the QML names wrongly fails here
// rather than in the running app.
#include <gtest/gtest.h>

#include <memory>

#include <QDBusConnection>
#include <QFont>
#include <QStringList>
#include <QQmlComponent>
#include <QQmlContext>
#include <QQmlEngine>
#include <QQmlExpression>
#include <QQuickItem>
#include <QQuickWindow>

#include "Kit/core/TandrelThemeStore.h"
#include "MailStore/core/ProfileCenter.h"
#include "Kit/qt/DesktopAppearance.h"
#include "Kit/qt/KitTheme.h"
#include "MainWindow/qt/FolderRowActions.h"
#include "MainWindow/qt/FrontPageModel.h"
#include "Kit/qt/ProfileEditorModel.h"
#include "MainWindow/qt/SidebarModel.h"
#include "MainWindow/tests/MainWindowHarness.h"

namespace corvane::testing {
namespace {

class FolderAndFrontPageViews : public MainWindowHarness {
protected:
    void SetUp() override {
        MainWindowHarness::SetUp();
        themes = std::make_unique<TandrelThemeStore>(*defaults);
        desktop = std::make_unique<DesktopAppearance>(QDBusConnection(QStringLiteral("no-bus")));
        theme = std::make_unique<KitTheme>(*themes, *desktop);
        engine = std::make_unique<QQmlEngine>();
        KitTheme::install(*engine, *theme);
        SidebarModel::registerType();
        ProfileEditorModel::registerType();
        FrontPageModel::registerType();
    }
    void TearDown() override {
        engine.reset();
        MainWindowHarness::TearDown();
    }
    std::unique_ptr<TandrelThemeStore> themes;
    std::unique_ptr<DesktopAppearance> desktop;
    std::unique_ptr<KitTheme> theme;
    std::unique_ptr<QQmlEngine> engine;
};

TEST_F(FolderAndFrontPageViews, TheFolderMenuAndTheFrontPageBuildOverTheStore) {
    FolderRowActions actions;
    actions.setStore(object.get());
    SidebarModel sidebar;
    sidebar.setStore(object.get());
    const struct {
        const char* file;
        QVariantMap properties;
    } views[] = {
        {"FolderRowMenu.qml", {{"actions", QVariant::fromValue<QObject*>(&actions)},
                               {"rows", QVariant::fromValue<QObject*>(&sidebar)}}},
        {"EmptyReaderView.qml", {{"store", QVariant::fromValue<QObject*>(object.get())}}},
        {"SidebarView.qml", {{"store", QVariant::fromValue<QObject*>(object.get())}}},
    };
    for (const auto& view : views) {
        QQmlComponent component(engine.get(), QUrl(QStringLiteral("qrc:/corvane/qml/") + QString::fromLatin1(view.file)));
        ASSERT_FALSE(component.isError()) << view.file << ": " << component.errorString().toStdString();
        std::unique_ptr<QObject> built(component.createWithInitialProperties(view.properties));
        EXPECT_TRUE(built) << view.file << ": " << component.errorString().toStdString();
    }
    // The menu opens on a folder row and offers its commands; as in the sidebar, it lies in a
    // window, which its popup opens in.
    QQuickWindow window;
    QQmlComponent menu(engine.get(), QUrl(QStringLiteral("qrc:/corvane/qml/FolderRowMenu.qml")));
    auto inWindow = views[0].properties;
    inWindow.insert(QStringLiteral("parent"), QVariant::fromValue<QObject*>(window.contentItem()));
    std::unique_ptr<QObject> built(menu.createWithInitialProperties(inWindow));
    ASSERT_TRUE(built);
    QMetaObject::invokeMethod(built.get(), "openFor", Q_ARG(QVariant, 0),
                              Q_ARG(QVariant, QString::fromStdString("mailbox:" + account.id.string() + ":Archive")));
    EXPECT_EQ(actions.menuItems().size(), 2);
}

TEST_F(FolderAndFrontPageViews, TheOfflineMarkTellsWhyOnHoverAndToAScreenReader) {
    QQmlComponent component(engine.get(), QUrl(QStringLiteral("qrc:/corvane/qml/SidebarView.qml")));
    ASSERT_FALSE(component.isError()) << component.errorString().toStdString();
    std::unique_ptr<QObject> built(
        component.createWithInitialProperties({{"store", QVariant::fromValue<QObject*>(object.get())}}));
    ASSERT_TRUE(built);
    auto* mark = built->findChild<QQuickItem*>(QStringLiteral("offlineMark"));
    ASSERT_TRUE(mark);
    ASSERT_TRUE(networkPath);
    networkPath(false, "|");
    advance(std::chrono::seconds(3));
    QCoreApplication::processEvents();
    ASSERT_FALSE(store->syncState().isOnline);
    EXPECT_TRUE(mark->isVisible());
    const auto attached = [&](const char* expression) {
        QQmlExpression read(qmlContext(mark), mark, QString::fromLatin1(expression));
        return read.evaluate().toString();
    };
    EXPECT_EQ(attached("Accessible.name"), "Offline");
    EXPECT_EQ(attached("ToolTip.text"),
              "This computer isn't connected to the internet. Cached mail is still readable; Corvane catches up "
              "and sends waiting mail when the connection is back.");
}

// The items of this name drawn under `root` (a list's rows have no object parent to find them by).
QList<QQuickItem*> drawnItems(QQuickItem* root, const QString& name) {
    QList<QQuickItem*> found;
    for (QQuickItem* child : root->childItems()) {
        if (child->objectName() == name) found << child;
        found << drawnItems(child, name);
    }
    return found;
}

// The sidebar's section captions are the kit's SectionHeader and its counts the kit's
// CountBadge, in the kit's type: the 11-point semibold section label and the count token.
TEST_F(FolderAndFrontPageViews, TheSidebarsHeadersAndCountsAreTheKitsOwn) {
    QQmlComponent component(engine.get(), QUrl(QStringLiteral("qrc:/corvane/qml/SidebarView.qml")));
    ASSERT_FALSE(component.isError()) << component.errorString().toStdString();
    std::unique_ptr<QObject> built(component.createWithInitialProperties(
        {{"store", QVariant::fromValue<QObject*>(object.get())}, {"width", 240}, {"height", 600}}));
    ASSERT_TRUE(built);
    // The list makes its rows once it is shown.
    QQuickWindow window;
    window.resize(240, 600);
    qobject_cast<QQuickItem*>(built.get())->setParentItem(window.contentItem());
    window.show();
    auto* sidebar = qobject_cast<QQuickItem*>(built.get());
    ASSERT_TRUE(corvane::test::runUntil([&] {
        return !drawnItems(sidebar, QStringLiteral("sidebarSection")).isEmpty() &&
               !drawnItems(sidebar, QStringLiteral("sidebarCount")).isEmpty();
    }));
    QStringList titles;
    for (auto* header : drawnItems(sidebar, QStringLiteral("sidebarSection"))) {
        const auto title = drawnItems(header, QStringLiteral("sectionHeaderTitle")).value(0);
        ASSERT_TRUE(title) << "a header of its own, not the kit's";
        titles << title->property("text").toString();
        EXPECT_EQ(title->property("font").value<QFont>(), theme->tokenFont(QStringLiteral("sectionLabel")));
        EXPECT_TRUE(header->property("isExpanded").toBool());
    }
    ASSERT_TRUE(titles.contains(QStringLiteral("Inboxes"))) << titles.join(", ").toStdString();
    // A click on the header folds its section in the profile book, and the header shows it folded;
    // another unfolds it.
    const auto inboxes = [&] {
        for (auto* header : drawnItems(sidebar, QStringLiteral("sidebarSection")))
            if (header->property("title").toString() == QStringLiteral("Inboxes")) return header;
        return static_cast<QQuickItem*>(nullptr);
    };
    for (const bool expanded : {false, true}) {
        ASSERT_TRUE(QMetaObject::invokeMethod(inboxes(), "toggle"));
        EXPECT_TRUE(corvane::test::runUntil(
            [&] { return store->profileCenter().book().expansion.isSectionExpanded("inboxes") == expanded; }));
        EXPECT_TRUE(corvane::test::runUntil([&] { return inboxes()->property("isExpanded").toBool() == expanded; }));
    }
    for (auto* count : drawnItems(sidebar, QStringLiteral("sidebarCount"))) {
        const auto text = drawnItems(count, QStringLiteral("countBadgeText")).value(0);
        ASSERT_TRUE(text) << "a count of its own, not the kit's";
        EXPECT_EQ(text->property("font").value<QFont>(), theme->tokenFont(QStringLiteral("count")));
    }
}

}  // namespace
}  // namespace corvane::testing
