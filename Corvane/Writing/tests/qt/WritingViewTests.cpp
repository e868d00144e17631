#include <gtest/gtest.h>

#include <QClipboard>
#include <QGuiApplication>
#include <QJSEngine>
#include <QQmlComponent>
#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickWindow>
#include <QTest>

#include "Kit/tests/QtTestApp.h"
#include "Writing/qt/ComposeEditorController.h"
#include "Writing/qt/RecipientFieldModel.h"

namespace corvane {
namespace {

// A view of this folder in a window, over a stand-in of the kit's theme.
class WritingViewFixture : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        test::qtApp();
        ComposeEditorController::registerType();
        RecipientFieldModel::registerType();
        qmlRegisterSingletonType("Corvane.Kit", 1, 0, "Theme", [](QQmlEngine*, QJSEngine* js) {
            return js->evaluate(QStringLiteral(
                "({ colors: { ink: 'black', inkSoft: 'gray', inkFaint: 'silver', accent: 'blue', alert: 'red' },"
                "   flat: { surface: 'white', hairlineBorder: 'gray' }, fontFamily: 'Sans',"
                "   alpha: function(c, a) { return c } })"));
        });
    }

    QQuickItem* load(const char* view) {
        const QString file = QStringLiteral(CORVANE_FIXTURES_DIR "/../../Corvane/Writing/qml/") + QString::fromLatin1(view);
        QQmlComponent component(&engine_);
        component.setData(QStringLiteral(R"(
import QtQuick
Window {
    width: 480; height: 320; visible: true
    Loader { id: loader; anchors.fill: parent; source: "%1" }
    property Item view: loader.item
})")
                              .arg(QUrl::fromLocalFile(file).toString())
                              .toUtf8(),
                          QUrl());
        window_.reset(qobject_cast<QQuickWindow*>(component.create()));
        EXPECT_TRUE(window_) << component.errorString().toStdString();
        if (!window_) return nullptr;
        window_->requestActivate();
        return window_->property("view").value<QQuickItem*>();
    }
    void focus(QQuickItem* item) {
        item->forceActiveFocus();
        ASSERT_TRUE(test::runUntil([&] { return window_->isExposed() && item->hasActiveFocus(); }));
    }
    void type(const std::string& text) {
        for (const char c : text) {
            QTest::keyClick(window_.get(), c);
            QCoreApplication::processEvents();
        }
    }

    QQmlEngine engine_;
    std::unique_ptr<QQuickWindow> window_;
};

// The body editor as the compose window and the docked reply place it: typing reaches the
// controller through the view's key handling, and the template popup opens under a typed
// trigger and takes Return.
TEST_F(WritingViewFixture, BodyEditorTypingAndTheTemplatePopupGoThroughTheView) {
    QQuickItem* body = load("ComposeBodyEditor.qml");
    ASSERT_TRUE(body);
    auto* controller = body->property("controller").value<ComposeEditorController*>();
    ASSERT_TRUE(controller);
    controller->templateSource = [] { return MailTemplate::builtIns(); };
    std::vector<std::string> picked;
    controller->onTemplatePick = [&](const MailTemplate& t, int, int) { picked.push_back(t.name); };
    focus(body->property("textArea").value<QQuickItem*>());
    type(";qu");
    ASSERT_TRUE(test::runUntil([&] { return controller->popupVisible(); }));
    QTest::keyClick(window_.get(), Qt::Key_Return);
    EXPECT_EQ(picked, std::vector<std::string>{"Quick thanks"});
    EXPECT_EQ(controller->snapshot().plain, ";qu") << "Return picked the template instead of breaking the line";
}

// Recipients typed and pasted into the token field's input become tokens, a bad one marked.
TEST_F(WritingViewFixture, RecipientFieldTurnsTypedAndPastedListsIntoTokens) {
    QQuickItem* field = load("RecipientTokenField.qml");
    ASSERT_TRUE(field);
    auto* model = field->property("model").value<RecipientFieldModel*>();
    auto* input = field->findChild<QQuickItem*>(QStringLiteral("recipientInput"));
    ASSERT_TRUE(model && input);
    focus(input);
    type("ann@example.org, bo");
    EXPECT_EQ(model->line(), QStringLiteral("ann@example.org"));
    EXPECT_EQ(input->property("text").toString(), QStringLiteral(" bo"));
    QTest::keyClick(window_.get(), Qt::Key_Return);
    EXPECT_EQ(model->line(), QStringLiteral("ann@example.org, bo"));
    EXPECT_TRUE(model->data(model->index(1), RecipientFieldModel::BadRole).toBool());
    QGuiApplication::clipboard()->setText(QStringLiteral("Cy <cy@example.org>; dee@example.org\n"));
    QTest::keyClick(window_.get(), Qt::Key_V, Qt::ControlModifier);
    QCoreApplication::processEvents();
    EXPECT_EQ(model->line(), QStringLiteral("ann@example.org, bo, Cy <cy@example.org>, dee@example.org"));
}

}  // namespace
}  // namespace corvane
