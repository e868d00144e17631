#include "Shell/qt/AppWindows.h"

#include <gtest/gtest.h>

#include <QDBusConnection>
#include <QGuiApplication>
#include <QQmlApplicationEngine>
#include <QQmlContext>
#include <QQuickWindow>

#include "Kit/core/TandrelThemeStore.h"
#include "Kit/qt/DesktopAppearance.h"
#include "Kit/qt/KitTheme.h"
#include "Kit/qt/TandrelAboutView.h"
#include "Kit/tests/QtTestApp.h"
#include "Platform/DefaultsDomain.h"
#include "Reading/qt/ReaderModel.h"
#include "Support/Uuid.h"

namespace corvane {
namespace {

// The windows that are shown, by title.
QStringList shownTitles() {
    QStringList titles;
    for (auto* window : QGuiApplication::topLevelWindows()) {
        if (window->isVisible()) titles << window->title();
    }
    return titles;
}

TEST(AppWindows, AboutIsOneWindowAndComposeWithoutADraftIsAnEmptyNewMessage) {
    test::qtApp();
    DefaultsDomain defaults(std::filesystem::temp_directory_path() / ("app-windows-" + Uuid::random().string()) /
                            "Defaults.json");
    TandrelThemeStore store(defaults);
    DesktopAppearance desktop{QDBusConnection(QStringLiteral("no-bus"))};
    KitTheme theme(store, desktop);
    QQmlApplicationEngine engine;
    KitTheme::install(engine, theme);
    ReaderModel::registerType();
    TandrelAboutView about("Corvane", "Email Client", "corvane");
    engine.rootContext()->setContextProperty("aboutView", &about);
    AppWindows windows(engine, false, [] { return nullptr; });
    windows.openAbout();
    windows.openAbout();
    windows.openAbout();
    EXPECT_EQ(shownTitles().count("About Corvane"), 1);

    windows.openCompose();
    ASSERT_EQ(windows.composeWindows().size(), 1);
    auto* compose = windows.composeWindows().front();
    EXPECT_EQ(compose->title(), "New Message");
    for (const char* field : {"toField", "ccField", "bccField", "subjectField", "bodyField"}) {
        auto* item = compose->findChild<QObject*>(field);
        ASSERT_NE(item, nullptr) << field;
        EXPECT_EQ(item->property("text").toString(), "") << field;
    }
    // Each draft is a window of its own.
    windows.openCompose({{"to", "ann@example.com"}});
    EXPECT_EQ(windows.composeWindows().size(), 2);
    EXPECT_FALSE(compose->findChild<QObject*>("attachmentsLabel")->property("visible").toBool());
    windows.openCompose({{"files", QStringList{"/home/ann/a.pdf", "/home/ann/b.txt"}}});
    ASSERT_EQ(windows.composeWindows().size(), 3);
    auto* attachments = windows.composeWindows().back()->findChild<QObject*>("attachmentsLabel");
    ASSERT_NE(attachments, nullptr);
    EXPECT_TRUE(attachments->property("visible").toBool());
    EXPECT_EQ(attachments->property("text").toString(), "/home/ann/a.pdf\n/home/ann/b.txt");

    // One window per message.
    const QVariantMap route{{"accountID", "A"}, {"mailbox", "INBOX"}, {"uid", 4}, {"subject", "Hi"}, {"text", "x"}};
    windows.openMessage(route);
    windows.openMessage(route);
    EXPECT_EQ(shownTitles().count("Message"), 1);
}

}  // namespace
}  // namespace corvane
