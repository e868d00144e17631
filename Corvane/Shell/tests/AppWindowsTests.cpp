/*
 * Checks when AppWindows reuses a window and when it makes a new one: About and a given message
 * get one window however often they are asked for, while each compose request gets a window of its
 * own. The test first puts in place what the windows need from the engine, namely the theme, the
 * registered types and two context properties, and only then constructs AppWindows on it. Compose
 * models come from a callback supplied here, and the results are read back from the live windows
 * by object name and property.
 */
#include "Shell/qt/AppWindows.h"

#include <gtest/gtest.h>

#include <QDBusConnection>
#include <QGuiApplication>
#include <QQmlApplicationEngine>
#include <QQmlContext>
#include <QQuickWindow>

#include <fstream>

#include "Kit/core/TandrelThemeStore.h"
#include "Kit/qt/DesktopAppearance.h"
#include "Kit/qt/KitTheme.h"
#include "Kit/qt/StoreObject.h"
#include "Kit/qt/TandrelAboutView.h"
#include "Kit/tests/QtTestApp.h"
#include "MailStore/tests/StoreHarness.h"
#include "MainWindow/qt/MailCommands.h"
#include "Platform/DefaultsDomain.h"
#include "Reading/qt/ReaderModel.h"
#include "Support/Uuid.h"
#include "Writing/qt/ComposeEditorController.h"
#include "Writing/qt/ComposeWindowModel.h"
#include "Writing/qt/RecipientFieldModel.h"

namespace corvane::testing {
namespace {

// The windows that are shown, by title.
QStringList shownTitles() {
    // Equal titles stay in the list as duplicates, which is what lets a count() on it reveal a
    // second window. Hidden windows are left out.
    QStringList titles;
    for (auto* window : QGuiApplication::topLevelWindows()) {
        if (window->isVisible()) titles << window->title();
    }
    return titles;
}

class AppWindowsCompose : public StoreHarness {};

TEST_F(AppWindowsCompose, AboutIsOneWindowAndComposeWithoutADraftIsAnEmptyNewMessage) {
    test::qtApp();
    start();
    // The random name gives each run its own settings path, so nothing stored by an earlier run
    // reaches the theme.
    DefaultsDomain defaults(std::filesystem::temp_directory_path() / ("app-windows-" + Uuid::random().string()) /
                            "Defaults.json");
    // This local hides the harness's store member, which is why the mail store is written as
    // this->store below.
    TandrelThemeStore store(defaults);
    // No connection was ever made under this name, so the object is a disconnected one and the
    // test needs no session bus.
    DesktopAppearance desktop{QDBusConnection(QStringLiteral("no-bus"))};
    KitTheme theme(store, desktop);
    QQmlApplicationEngine engine;
    KitTheme::install(engine, theme);
    ReaderModel::registerType();
    // The compose window's body editor and recipient fields.
    ComposeEditorController::registerType();
    RecipientFieldModel::registerType();
    TandrelAboutView about("Corvane", "Email Client", "corvane");
    // A context property is only a pointer to the engine, which does not take ownership of the
    // object.
    engine.rootContext()->setContextProperty("aboutView", &about);
    // A message window reads the reader's text size from the main window's commands.
    StoreObject storeObject(this->store);
    MailCommands commands(storeObject, [](const QVariantMap&) {});
    engine.rootContext()->setContextProperty("mailCommands", &commands);
    AppWindows windows(engine, false, [] { return nullptr; });
    // The fields arrive as one map. Without a "files" key the list comes out empty and the model
    // starts with no attachments; otherwise each local path becomes a file URL, the form the model
    // takes. The remaining fields reach the draft through draftFromFields().
    windows.setComposeModels([this](const QVariantMap& fields) -> QObject* {
        QList<QUrl> files;
        for (const auto& file : fields.value("files").toStringList()) files << QUrl::fromLocalFile(file);
        return new ComposeWindowModel({.store = this->store, .journal = nullptr, .openSettings = {}, .chooseFiles = {}},
                                      ComposeWindowModel::draftFromFields(*this->store, fields), files);
    });
    windows.openAbout();
    windows.openAbout();
    windows.openAbout();
    EXPECT_EQ(shownTitles().count("About Corvane"), 1);

    windows.openCompose();
    ASSERT_EQ(windows.composeWindows().size(), 1);
    auto* compose = windows.composeWindows().front();
    EXPECT_EQ(compose->title(), "New Message");
    // findChild() searches the whole object tree by objectName, so these names must stay in the
    // compose window's QML. The assertion stops the test before a missing field is dereferenced.
    for (const char* field : {"toField", "ccField", "bccField", "subjectField", "bodyField"}) {
        auto* item = compose->findChild<QObject*>(field);
        ASSERT_NE(item, nullptr) << field;
        EXPECT_EQ(item->property("text").toString(), "") << field;
    }
    // Each draft is a window of its own.
    windows.openCompose({{"to", "ann@example.com"}});
    EXPECT_EQ(windows.composeWindows().size(), 2);
    // Handed files are read as attachments; a path that isn't a file is named in the banner.
    EXPECT_FALSE(compose->findChild<QObject*>("attachmentStrip")->property("visible").toBool());
    const auto file = root / "a.pdf";
    std::ofstream(file) << "%PDF-1.4";
    windows.openCompose({{"files", QStringList{QString::fromStdString(file.string()), "/nonexistent/b.txt"}}});
    ASSERT_EQ(windows.composeWindows().size(), 3);
    auto* withFiles = windows.composeWindows().back();
    // This has to be checked before settle(): the strip must already show while the files are
    // still being read.
    EXPECT_TRUE(withFiles->findChild<QObject*>("attachmentStrip")->property("visible").toBool()) << "while reading";
    settle();
    QCoreApplication::processEvents();
    // The window exposes its model as a plain QObject, so the checks below go by property name.
    auto* model = qvariant_cast<QObject*>(withFiles->property("compose"));
    ASSERT_NE(model, nullptr);
    const auto attached = model->property("attachments").toList();
    // Two paths were handed over and one is attached; /nonexistent/b.txt appears only in the
    // banner, by its file name without the folder.
    ASSERT_EQ(attached.size(), 1);
    EXPECT_EQ(attached[0].toMap().value("name").toString(), "a.pdf");
    EXPECT_EQ(model->property("bannerText").toString(),
              "Couldn't attach b.txt (folders and unreadable files can't be attached).");

    // One window per message.
    const QVariantMap route{{"accountID", "A"}, {"mailbox", "INBOX"}, {"uid", 4}, {"subject", "Hi"}, {"text", "x"}};
    // The same route is opened twice, and the windows are counted by the title "Message", not by
    // the subject "Hi".
    windows.openMessage(route);
    windows.openMessage(route);
    EXPECT_EQ(shownTitles().count("Message"), 1);
}

}  // namespace
}  // namespace corvane::testing
