// The sender-check badge in a real engine, beside the app's views: its details' result rows are
// made only while the details are open, so a message shown with the details closed tells a screen
// reader of no rows behind them.
#include <gtest/gtest.h>

#include <memory>

#include <QCoreApplication>
#include <QQmlComponent>
#include <QQuickItem>
#include <QVariantMap>

#include "Kit/tests/KitLook.h"

namespace corvane {
namespace {

QVariantMap senderCheckBadgeLook(const QString& spf) {
    QVariantList rows;
    for (const auto& [label, value] : {std::pair{QStringLiteral("SPF"), spf}, std::pair{QStringLiteral("DKIM"), QStringLiteral("Not checked")}})
        rows.append(QVariantMap{{QStringLiteral("label"), label}, {QStringLiteral("value"), value}});
    return {{QStringLiteral("symbol"), QStringLiteral("questionmark.circle")},
            {QStringLiteral("accessibleName"), QStringLiteral("Sender not verified")},
            {QStringLiteral("rows"), rows}};
}

TEST(SenderCheckBadge, TheDetailsRowsAreMadeOnlyWhileTheDetailsAreOpen) {
    test::KitLook look;
    QQmlComponent component(&look.engine);
    component.setData(R"(
import QtQuick
Window {
    id: root
    width: 400; height: 300; visible: true
    property var shown: ({})
    property Item badge: badge
    SenderCheckBadge { id: badge; reader: null; look: root.shown }
})",
                      QUrl(QStringLiteral("qrc:/corvane/qml/SenderCheckBadgeTest.qml")));
    std::unique_ptr<QObject> window(component.create());
    ASSERT_TRUE(window) << component.errorString().toStdString();
    auto* badge = window->property("badge").value<QQuickItem*>();
    ASSERT_TRUE(badge);
    auto* rows = badge->findChild<QObject*>(QStringLiteral("senderCheckRows"));
    auto* details = badge->findChild<QObject*>(QStringLiteral("senderCheckDetails"));
    ASSERT_TRUE(rows && details);

    // One message shown, then the next: nothing behind the closed details.
    for (const auto& spf : {QStringLiteral("Pass"), QStringLiteral("Not checked")}) {
        window->setProperty("shown", senderCheckBadgeLook(spf));
        QCoreApplication::processEvents();
        EXPECT_EQ(rows->property("count").toInt(), 0) << spf.toStdString();
    }
    // Opened, the details hold a label and a value per row, of the message shown.
    QMetaObject::invokeMethod(details, "open");
    ASSERT_TRUE(test::runUntil([&] { return rows->property("count").toInt() == 4; }));
    QQuickItem* second = nullptr;
    QMetaObject::invokeMethod(rows, "itemAt", Q_RETURN_ARG(QQuickItem*, second), Q_ARG(int, 1));
    ASSERT_TRUE(second);
    EXPECT_EQ(second->property("text").toString(), QStringLiteral("Not checked"));
    QMetaObject::invokeMethod(details, "close");
    ASSERT_TRUE(test::runUntil([&] { return rows->property("count").toInt() == 0; }));
}

}  // namespace
}  // namespace corvane
