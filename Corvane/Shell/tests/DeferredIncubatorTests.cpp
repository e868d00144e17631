/*
 * Checks that DeferredIncubator holds back asynchronous QML parts until it is started, either by
 * hand or when its latest start time passes without a first frame. A small view with an
 * asynchronous Loader shows whether building has happened.
 */
#include "Shell/qt/DeferredIncubator.h"

#include <gtest/gtest.h>

#include <QQmlComponent>
#include <QQmlEngine>
#include <QQuickWindow>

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
        // Must come before the component is created: an engine without a controller builds
        // asynchronous parts at once.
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
    // create() gives null when the QML fails to load, and such a view counts as not built.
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
        // Declared before the view, so it outlives the engine that points to it.
        DeferredIncubator incubator;
        AsyncView view(incubator);
        ASSERT_TRUE(view.root);
        QQuickWindow hidden;
        // A first frame that never comes holds the build back until the latest start.
        incubator.startAfterFirstFrame(&hidden, c.startByHand ? std::chrono::milliseconds(24h) : 30ms);
        // Several passes give a build that starts too early the chance to show.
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

}  // namespace
}  // namespace corvane
