// The Qt tests' application holds the windows a test builds to the view-test rig's rule: a QML
// warning about the app's own views fails the running test; one about another program's does not.
#include "Kit/tests/QtTestApp.h"

#include <gtest/gtest-spi.h>
#include <gtest/gtest.h>

#include <QQmlComponent>
#include <QQmlEngine>
#include <QUrl>

#include <memory>

namespace corvane {
namespace {

// Builds an item whose binding reads a property of nothing, from a file at `url`.
void buildBrokenBinding(const char* url) {
    QQmlEngine engine;
    QQmlComponent component(&engine);
    component.setData("import QtQuick\nItem {\n    readonly property var nothing: undefined\n"
                      "    width: nothing.width\n}\n",
                      QUrl(QString::fromLatin1(url)));
    std::unique_ptr<QObject> item(component.create());
    ASSERT_NE(item, nullptr) << component.errorString().toStdString();
}

TEST(QtTestApp, AQmlWarningOfTheAppsOwnViewsFailsTheTest) {
    test::qtApp();
    EXPECT_NONFATAL_FAILURE(buildBrokenBinding("qrc:/corvane/qml/BrokenBinding.qml"),
                            "qrc:/corvane/qml/BrokenBinding.qml:4:5: TypeError");
    EXPECT_NONFATAL_FAILURE(buildBrokenBinding("qrc:/CorvaneWidgets/qml/BrokenBinding.qml"), "TypeError");
    buildBrokenBinding("qrc:/elsewhere/BrokenBinding.qml");  // printed, not ours
}

}  // namespace
}  // namespace corvane
