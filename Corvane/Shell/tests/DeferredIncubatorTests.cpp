#include "Shell/qt/DeferredIncubator.h"

#include <gtest/gtest.h>

#include <QFile>
#include <QQmlComponent>
#include <QQmlContext>
#include <QQmlEngine>
#include <QQuickWindow>
#include <QTemporaryDir>

#include <chrono>
#include <memory>

#include "Kit/tests/QtTestApp.h"

namespace corvane {
namespace {

using namespace std::chrono_literals;

// A view that asks for one of its parts asynchronously, built with `incubator` as the engine's
// controller.
struct AsyncView {
    QQmlEngine engine;
    std::unique_ptr<QObject> root;

    explicit AsyncView(DeferredIncubator& incubator) {
        engine.setIncubationController(&incubator);
        QQmlComponent component(&engine);
        component.setData(R"(
            import QtQuick
            Item {
                readonly property bool built: part.status === Loader.Ready
                Loader { id: part; asynchronous: true; sourceComponent: Component { Rectangle { width: 10 } } }
            })",
                          QUrl(QStringLiteral("qrc:/AsyncView.qml")));
        root.reset(component.create());
    }
    bool built() const { return root && root->property("built").toBool(); }
};

TEST(DeferredIncubator, AnAsynchronousPartWaitsForTheStartThenIsBuilt) {
    test::qtApp();
    struct Case {
        const char* name;
        bool startByHand;
    };
    for (const Case& c : {Case{"started by hand", true}, Case{"a window that never shows a frame", false}}) {
        SCOPED_TRACE(c.name);
        DeferredIncubator incubator;
        AsyncView view(incubator);
        ASSERT_TRUE(view.root);
        QQuickWindow hidden;
        // A first frame that never comes holds the build back until the latest start.
        incubator.startAfterFirstFrame(&hidden, c.startByHand ? std::chrono::milliseconds(24h) : 30ms);
        for (int i = 0; i < 5; ++i) QCoreApplication::processEvents();
        if (c.startByHand) {
            EXPECT_FALSE(view.built());
            EXPECT_FALSE(incubator.started());
            incubator.start();
        }
        EXPECT_TRUE(test::runUntil([&] { return view.built(); }, 10s));
        EXPECT_TRUE(incubator.started());
        EXPECT_EQ(incubator.incubatingObjectCount(), 0);
    }
}

// The main window's reader: a part loaded by file name with its properties, which waits for the start
// before it even loads, then is loaded and built with the properties it was given.
TEST(DeferredIncubator, APartHeldByTheStartLoadsAfterItWithItsProperties) {
    test::qtApp();
    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    {
        QFile part(folder.filePath(QStringLiteral("Part.qml")));
        ASSERT_TRUE(part.open(QIODevice::WriteOnly));
        part.write("import QtQuick\nRectangle { required property string label }\n");
    }
    DeferredIncubator incubator;
    QQmlEngine engine;
    engine.setIncubationController(&incubator);
    engine.rootContext()->setContextProperty(QStringLiteral("incubator"), &incubator);
    QQmlComponent component(&engine);
    component.setData(R"(
        import QtQuick
        Item {
            readonly property string shown: part.item ? part.item.label : ""
            readonly property int loaderStatus: part.status
            Loader {
                id: part
                asynchronous: true
                active: incubator.started
                Component.onCompleted: setSource("Part.qml", { label: "reader" })
            }
        })",
                      QUrl::fromLocalFile(folder.filePath(QStringLiteral("View.qml"))));
    std::unique_ptr<QObject> root(component.create());
    ASSERT_TRUE(root) << component.errorString().toStdString();
    for (int i = 0; i < 5; ++i) QCoreApplication::processEvents();
    // Before the start nothing is loading, not even the part's types.
    EXPECT_EQ(root->property("loaderStatus").toInt(), 0);
    incubator.start();
    EXPECT_TRUE(
        test::runUntil([&] { return root->property("shown").toString() == QLatin1String("reader"); }, 10s));
}

}  // namespace
}  // namespace corvane
