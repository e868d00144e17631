/*
 * Sends key events to a shown Quick window and compares the action that the monitor reports
 * through its callback. The fixture loads an item with a text field and a list, so a test can move
 * the focus to a control that uses keys itself. Calls to update tell the monitor the page and the
 * page count, and its answers depend on them.
 */
#include "Kit/qt/TandrelOnboardingKeyMonitor.h"

#include <gtest/gtest.h>

#include <QKeyEvent>
#include <QQmlComponent>
#include <QQmlEngine>
#include <QQuickItem>

#include "Kit/tests/QtTestApp.h"

namespace corvane {
namespace {

using Action = TandrelOnboardingPager::Action;

class KeyMonitorTest : public ::testing::Test {
protected:
    void SetUp() override {
        test::qtApp();
        QQmlComponent component(&engine_);
        component.setData("import QtQuick\nItem { width: 200; height: 200\n"
                          "  TextInput { objectName: 'field'; width: 100; height: 20; text: 'ab' }\n"
                          "  ListView { objectName: 'list'; y: 40; width: 100; height: 100; model: 3;"
                          "             delegate: Text { text: index } } }",
                          QUrl());
        root_ = qobject_cast<QQuickItem*>(component.create());
        ASSERT_TRUE(root_) << component.errorString().toStdString();
        root_->setParentItem(window_.contentItem());
        window_.resize(200, 200);
        window_.show();
        window_.requestActivate();
        // Activation arrives through the event loop, so the test waits for it. A fatal failure
        // here keeps the test body from running.
        ASSERT_TRUE(test::runUntil([&] { return QGuiApplication::focusWindow() == &window_; }));
        monitor_.update(1, 3);
    }
    // setParentItem sets only the visual parent, which does not own the item, so it is deleted
    // here while the window still exists.
    void TearDown() override { delete root_; }

    // Sends the key to the window; what the monitor performed, or none when it passed the key on.
    Action press(Qt::Key key, Qt::KeyboardModifiers modifiers = Qt::NoModifier) {
        // Cleared first so that an action from an earlier press cannot be taken for this one.
        // sendEvent returns after delivery, so the result is ready at once.
        performed_ = Action::none;
        QKeyEvent event(QEvent::KeyPress, key, modifiers);
        QCoreApplication::sendEvent(&window_, &event);
        return performed_;
    }
    void focus(const char* name) { root_->findChild<QQuickItem*>(name)->forceActiveFocus(); }

    bool application_ = (test::qtApp(), true);  // before every Qt object of the fixture
    QQmlEngine engine_;
    QQuickWindow window_;
    QQuickItem* root_ = nullptr;
    Action performed_ = Action::none;
    // Declared last, so it is destroyed first, while the window and performed_ that it refers to
    // are still there.
    TandrelOnboardingKeyMonitor monitor_{&window_, [this](Action action) { performed_ = action; }};
};

TEST_F(KeyMonitorTest, ArrowsAndEscapePageAndLeaveWithoutModifiersAndOnlyWherePossible) {
    // SetUp put the monitor on page 1 of 3, the middle one, where both arrows have somewhere to
    // go.
    EXPECT_EQ(press(Qt::Key_Right), Action::next);
    EXPECT_EQ(press(Qt::Key_Left), Action::back);
    EXPECT_EQ(press(Qt::Key_Escape), Action::dismiss);
    EXPECT_EQ(press(Qt::Key_Return), Action::none) << "Return is the default button's";
    EXPECT_EQ(press(Qt::Key_Right, Qt::ShiftModifier), Action::none);
    EXPECT_EQ(press(Qt::Key_Left, Qt::ControlModifier), Action::none);

    monitor_.update(0, 3);
    EXPECT_EQ(press(Qt::Key_Left), Action::none);
    monitor_.update(2, 3);
    EXPECT_EQ(press(Qt::Key_Right), Action::none);
    EXPECT_EQ(press(Qt::Key_Left), Action::back);
    // With the fourth argument false, Escape is passed on. With the third false, as below, Right
    // is passed on even from the middle page.
    monitor_.update(2, 3, true, false);
    EXPECT_EQ(press(Qt::Key_Escape), Action::none);
    monitor_.update(1, 3, false);
    EXPECT_EQ(press(Qt::Key_Right), Action::none);
}

// The text field keeps both Left and Escape, while the list keeps the arrow but lets Escape
// dismiss.
TEST_F(KeyMonitorTest, FocusedControlsKeepTheKeysTheyUse) {
    focus("field");
    EXPECT_EQ(press(Qt::Key_Left), Action::none);
    EXPECT_EQ(press(Qt::Key_Escape), Action::none);
    focus("list");
    EXPECT_EQ(press(Qt::Key_Right), Action::none);
    EXPECT_EQ(press(Qt::Key_Escape), Action::dismiss);
}

}  // namespace
}  // namespace corvane
