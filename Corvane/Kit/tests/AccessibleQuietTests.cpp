// What a screen reader is told after an action waits for the action's own stream of accessibility
// updates to end: the wait's arithmetic on a clock of the test's, the chain of the app's handlers
// of those updates, and the kit's Announcer in a real engine, fed updates as the app's views send them, showing only once they have stopped (or
// once its latest moment has come while they go on).
#include <gtest/gtest.h>

#include <chrono>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <QAccessible>
#include <QCoreApplication>
#include <QQmlComponent>
#include <QQuickItem>
#include <QQuickWindow>
#include <QTimer>
#include <QVariant>

#include "Kit/core/QuietWait.h"
#include "Kit/qt/AccessibleUpdateChain.h"
#include "KitLook.h"

namespace corvane {
namespace {

using namespace std::chrono_literals;

TEST(QuietWait, EndsAtTheSoonestOnceQuietForLongEnoughAndByTheLatest) {
    const QuietWait wait{300ms, 250ms, 2300ms};
    const QuietWait::Clock::time_point begun{10s};
    struct Case {
        std::string what;
        std::optional<std::chrono::milliseconds> lastUpdate;  // after `begun`
        std::chrono::milliseconds now, left;
    };
    const std::vector<Case> cases{
        {"no update at all: the soonest", std::nullopt, 0ms, 300ms},
        {"no update, the soonest come", std::nullopt, 300ms, 0ms},
        {"an update before the wait began", -1000ms, 100ms, 200ms},
        {"the action's updates over early", 20ms, 300ms, 0ms},
        {"an update just before the soonest", 280ms, 300ms, 230ms},
        {"quiet long enough after it", 280ms, 530ms, 0ms},
        {"updates still coming late", 2200ms, 2250ms, 50ms},
        {"the latest come while they go on", 2290ms, 2300ms, 0ms},
        {"past the latest", 2400ms, 2500ms, 0ms},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const auto last = c.lastUpdate ? std::optional(begun + *c.lastUpdate) : std::nullopt;
        EXPECT_EQ(wait.left(begun, last, begun + c.now), c.left);
    }
    // A latest before the soonest holds nothing back past the soonest.
    EXPECT_EQ((QuietWait{300ms, 250ms, 0ms}.left(begun, begun + 200ms, begun + 300ms)), 0ms);
}

// The handler Qt hands the app's updates to now (the app's chain of them).
QAccessible::UpdateHandler installedUpdateHandler() {
    const QAccessible::UpdateHandler first = QAccessible::installUpdateHandler(nullptr);
    QAccessible::installUpdateHandler(first);
    return first;
}

int chainFirstSeen = 0, chainSecondSeen = 0;
QAccessible::UpdateHandler afterChainFirst = nullptr, afterChainSecond = nullptr;
void chainFirstHandler(QAccessibleEvent* event) {
    ++chainFirstSeen;
    AccessibleUpdateChain::passOn(afterChainFirst, event);
}
void chainSecondHandler(QAccessibleEvent* event) {
    ++chainSecondSeen;
    AccessibleUpdateChain::passOn(afterChainSecond, event);
}

// Two of the app's handlers (the announcers' watch, the reader page's focus filter), installed one
// after the other: each sees every update, again and again, and Qt's own path is put back after.
TEST(AccessibleUpdateChain, EachHandlerSeesEveryUpdateWhateverWasInstalledBefore) {
    test::qtApp();
    afterChainFirst = AccessibleUpdateChain::install(chainFirstHandler);
    afterChainSecond = AccessibleUpdateChain::install(chainSecondHandler);
    QObject view;
    for (int i = 0; i < 3; ++i) {
        QAccessibleEvent event(&view, QAccessible::NameChanged);
        installedUpdateHandler()(&event);
    }
    EXPECT_EQ(chainFirstSeen, 3);
    EXPECT_EQ(chainSecondSeen, 3);
    EXPECT_EQ(installedUpdateHandler(), &chainSecondHandler) << "a handler passing an update on took another's place";
    QAccessible::installUpdateHandler(afterChainFirst);
}

// An announcer said to while a view keeps changing: `feedsFor` (empty: until it shows) updates of
// `type` come every 50 ms.
struct Fed {
    std::string what;
    QAccessible::Event type;
    std::optional<std::chrono::milliseconds> feedsFor;
    int showsBy;
};

TEST(AccessibleQuiet, AnAnnouncerShowsOnceTheUpdatesAfterItsTextHaveStoppedOrByItsLatest) {
    test::KitLook look;
    constexpr int showsAfter = 100, quietFor = 300;
    for (const Fed& fed : std::vector<Fed>{
             {"a view that changes for 600 ms", QAccessible::NameChanged, 600ms, 5000},
             {"a view that never stops changing", QAccessible::DescriptionChanged, std::nullopt, 900},
             {"frames of a motion, never heard", QAccessible::LocationChanged, std::nullopt, 5000},
         }) {
        SCOPED_TRACE(fed.what);
        QQmlComponent component(&look.engine);
        component.setData(QStringLiteral(R"(
import QtQuick
import Corvane.Kit
Window {
    width: 80; height: 80; visible: true
    property Item announcer: said
    Text { objectName: "busyView"; text: "Busy" }
    Announcer { id: said; showsAfter: %1; quietFor: %2; showsBy: %3 }
})")
                              .arg(showsAfter)
                              .arg(quietFor)
                              .arg(fed.showsBy)
                              .toUtf8(),
                          QUrl(QStringLiteral("qrc:/corvane/qml/AccessibleQuietTest.qml")));
        std::unique_ptr<QObject> window(component.create());
        ASSERT_TRUE(window) << component.errorString().toStdString();
        auto* announcer = window->property("announcer").value<QQuickItem*>();
        auto* busy = window->findChild<QObject*>(QStringLiteral("busyView"));
        ASSERT_TRUE(announcer && busy);
        const QAccessible::UpdateHandler handler = installedUpdateHandler();
        ASSERT_TRUE(handler) << "the announcer's wait watches no updates";

        std::optional<QuietWait::Clock::time_point> shownAt, lastFed;
        QObject::connect(announcer, &QQuickItem::visibleChanged, announcer, [&] {
            if (announcer->isVisible() && !shownAt) shownAt = QuietWait::Clock::now();
        });
        QTimer feed;
        const auto saidAt = QuietWait::Clock::now();
        QObject::connect(&feed, &QTimer::timeout, &feed, [&] {
            if (shownAt || (fed.feedsFor && QuietWait::Clock::now() - saidAt >= *fed.feedsFor)) return feed.stop();
            QAccessibleEvent event(busy, fed.type);
            handler(&event);
            if (fed.type != QAccessible::LocationChanged) lastFed = QuietWait::Clock::now();
        });
        feed.start(50);
        QMetaObject::invokeMethod(announcer, "say", Q_ARG(QVariant, QStringLiteral("Archived")), Q_ARG(QVariant, false));
        ASSERT_TRUE(test::runUntil([&] { return shownAt.has_value(); })) << "never shown";
        feed.stop();

        EXPECT_GE(*shownAt - saidAt, std::chrono::milliseconds(showsAfter));
        if (fed.type == QAccessible::LocationChanged) {
            EXPECT_LT(*shownAt - saidAt, std::chrono::milliseconds(fed.showsBy)) << "motion held it back";
        } else if (fed.feedsFor) {
            ASSERT_TRUE(lastFed);
            EXPECT_GE(*shownAt - *lastFed, std::chrono::milliseconds(quietFor)) << "shown among the view's changes";
        } else {
            EXPECT_GE(*shownAt - saidAt, std::chrono::milliseconds(fed.showsBy)) << "shown among the view's changes";
        }
        EXPECT_EQ(announcer->property("text").toString(), QStringLiteral("Archived"));
    }
}

}  // namespace
}  // namespace corvane
