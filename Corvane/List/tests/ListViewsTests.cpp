// Every view of the list builds in a real engine over a real store, with the kit's look installed:
// a type or property the QML names wrongly fails here rather than in the running app.
#include <gtest/gtest.h>

#include <QDBusConnection>
#include <QQmlComponent>
#include <QQmlEngine>

#include "Kit/core/TandrelThemeStore.h"
#include "Kit/qt/DesktopAppearance.h"
#include "Kit/qt/KitTheme.h"
#include "Kit/qt/StoreObject.h"
#include "Kit/tests/QtTestApp.h"
#include "List/qt/MessageListController.h"
#include "MailStore/tests/StoreHarness.h"

namespace corvane {
namespace {

using namespace testing;

class ListViews : public StoreHarness {};

TEST_F(ListViews, EveryViewBuildsOverTheStore) {
    test::qtApp();
    const auto account = makeAccount("work@example.test");
    writeAccounts({account});
    writeCachedMailboxes(account.id, {folder("INBOX", SpecialUse::inbox)});
    auto& store = start();
    store.setSelectedMailbox(MailboxRef{account.id, "INBOX"});
    settle();
    store.setMessages({message(2, "INBOX", account.id, {}, "Plans"), message(1, "INBOX", account.id, {"\\Seen"}, "Notes")});
    StoreObject object(std::shared_ptr<MailStore>(std::shared_ptr<MailStore>{}, &store));

    TandrelThemeStore themes{*defaults};
    DesktopAppearance desktop{QDBusConnection(QStringLiteral("no-bus"))};
    KitTheme theme{themes, desktop};
    QQmlEngine engine;
    KitTheme::install(engine, theme);
    MessageListController::registerType();
    MessageListController controller;
    controller.setStore(&store);

    struct View {
        const char* file;
        const char* property;
        QObject* value;
    };
    for (const auto& view : {View{"MessageListView.qml", "store", &object}, View{"BulkSelectionPanel.qml", "controller", &controller},
                             View{"MessageListSettingsSection.qml", "store", &object},
                             View{"SwipeSettingsSection.qml", "store", &object},
                             View{"MutedConversationsSection.qml", "store", &object}}) {
        QQmlComponent component(&engine, QUrl(QStringLiteral("qrc:/corvane/qml/") + QString::fromLatin1(view.file)));
        ASSERT_FALSE(component.isError()) << view.file << ": " << component.errorString().toStdString();
        std::unique_ptr<QObject> built(component.createWithInitialProperties({{view.property, QVariant::fromValue(view.value)}}));
        EXPECT_TRUE(built) << view.file << ": " << component.errorString().toStdString();
    }
}

}  // namespace
}  // namespace corvane
