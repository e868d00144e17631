/*
 * Loads the body editor's QML in a window, gets its controller through the item's properties, and
 * sends key presses to the window. The path runs from the view's key handling to the controller,
 * its template popup and the pick callback, so the text area needs focus before the first key.
 */
#include <gtest/gtest.h>

#include <QJSEngine>
#include <QQmlComponent>
#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickWindow>
#include <QTest>

#include "Kit/tests/QtTestApp.h"
#include "Writing/qt/ComposeEditorController.h"

namespace corvane {
namespace {

// The body editor's view as the compose window and the docked reply place it, over a stand-in
// of the kit's theme: typing reaches the controller through the view's key handling, and the
// template popup opens under a typed trigger and closes again.
TEST(ComposeBodyEditorView, TypingAndTheTemplatePopupGoThroughTheView) {
    test::qtApp();
    ComposeEditorController::registerType();
    // The registration has to come before the component is created, because the QML resolves its
    // theme on loading. The alpha function here returns its colour unchanged.
    qmlRegisterSingletonType("Corvane.Kit", 1, 0, "Theme", [](QQmlEngine*, QJSEngine* js) {
        return js->evaluate(QStringLiteral(
            "({ colors: { ink: 'black', inkSoft: 'gray', inkFaint: 'silver', accent: 'blue' },"
            "   flat: { surface: 'white', hairlineBorder: 'gray' }, fontFamily: 'Sans',"
            "   alpha: function(c, a) { return c } })"));
    });
    QQmlEngine engine;
    const QString file = QStringLiteral(CORVANE_FIXTURES_DIR "/../../Corvane/Writing/qml/ComposeBodyEditor.qml");
    QQmlComponent component(&engine);
    component.setData(QStringLiteral(R"(
import QtQuick
Window {
    width: 480; height: 320; visible: true
    Loader { id: loader; anchors.fill: parent; source: "%1" }
    property Item body: loader.item
})")
                          .arg(QUrl::fromLocalFile(file).toString())
                          .toUtf8(),
                      QUrl());
    // create() hands ownership to the caller, and the cast gives null when the QML fails to load,
    // which the next line reports.
    std::unique_ptr<QQuickWindow> window(qobject_cast<QQuickWindow*>(component.create()));
    ASSERT_TRUE(window) << component.errorString().toStdString();
    auto* body = window->property("body").value<QQuickItem*>();
    ASSERT_TRUE(body);
    auto* controller = body->property("controller").value<ComposeEditorController*>();
    ASSERT_TRUE(controller);
    controller->templateSource = [] { return MailTemplate::builtIns(); };
    std::vector<std::string> picked;
    controller->onTemplatePick = [&](const MailTemplate& t, int, int) { picked.push_back(t.name); };
    auto* area = body->property("textArea").value<QQuickItem*>();
    area->forceActiveFocus();
    window->requestActivate();
    // Key clicks go to the window's focus item, so typing waits until the window is shown and the
    // text area has focus.
    ASSERT_TRUE(test::runUntil([&] { return window->isExposed() && area->hasActiveFocus(); }));
    for (const char c : std::string(";qu")) {
        QTest::keyClick(window.get(), c);
        // Each key gets a turn of the event loop before the next.
        QCoreApplication::processEvents();
    }
    ASSERT_TRUE(test::runUntil([&] { return controller->popupVisible(); }));
    QTest::keyClick(window.get(), Qt::Key_Return);
    EXPECT_EQ(picked, std::vector<std::string>{"Quick thanks"});
    EXPECT_EQ(controller->snapshot().plain, ";qu") << "Return picked the template instead of breaking the line";
}

}  // namespace
}  // namespace corvane
