/*
 * Takes the presenter through its whole cycle: a first showing that waits for the event loop, a
 * second call while the window is open, closing, and a new showing. The fixture gives it a
 * defaults file in a temporary folder and a callback that builds the view. That callback counts
 * its calls and keeps the close function, so the test can close the window as the view would.
 * Checks that depend on queued work come after settle.
 */
#include "Kit/qt/TandrelOnboardingPresenter.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QDBusConnection>
#include <QEventLoop>
#include <QQmlApplicationEngine>
#include <QQuickWindow>

#include "Kit/core/TandrelThemeStore.h"
#include "Kit/qt/DesktopAppearance.h"
#include "Kit/qt/KitTheme.h"
#include "Kit/qt/TandrelOnboardingModel.h"
#include "Kit/qt/TandrelOnboardingView.h"
#include "Kit/tests/QtTestApp.h"
#include "Platform/DefaultsDomain.h"
#include "Support/Uuid.h"

namespace corvane {
namespace {

// Members are built in the order written, and later ones take earlier ones: the store needs the
// defaults, the theme needs the store and desktop, and the presenter needs the engine. Moving one
// can hand out an object that does not exist yet.
struct PresenterFixture {
    std::filesystem::path root =
        std::filesystem::temp_directory_path() / ("presenter-" + Uuid::random().string());
    std::shared_ptr<DefaultsDomain> defaults = std::make_shared<DefaultsDomain>(root / "Defaults.json");
    // The comma expression creates the Qt application before the store and the Qt objects declared
    // below it.
    TandrelThemeStore store{(test::qtApp(), *defaults)};
    // No connection has this name, so the object is disconnected and the test does not depend on a
    // session bus.
    DesktopAppearance desktop{QDBusConnection(QStringLiteral("no-bus"))};
    KitTheme theme{store, desktop};
    QQmlApplicationEngine engine;
    TandrelOnboardingModel model{0, std::vector<TandrelOnboardingPermission>{}};
    int made = 0;
    std::function<void()> close;
    TandrelOnboardingPresenter presenter{
        engine,
        defaults,
        "welcome.shown",
        QStringLiteral("Welcome"),
        QSize(640, 480),
        [this](std::function<void()> closeWindow) -> QObject* {
            ++made;
            close = closeWindow;
            return new TandrelOnboardingView(model, {"Corvane", "", {}, "", {}}, closeWindow);
        }};

    PresenterFixture() { KitTheme::install(engine, theme); }
    ~PresenterFixture() { std::filesystem::remove_all(root); }
    void settle() {
        // Several rounds, because handling one event can post another. processEvents leaves
        // deferred deletions alone, so they are sent separately afterwards.
        for (int i = 0; i < 3; ++i) QCoreApplication::processEvents(QEventLoop::AllEvents);
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
};

TEST(TandrelOnboardingPresenter, OnceWhenNeededForwardWhenOpenFreshAfterClose) {
    PresenterFixture f;
    EXPECT_FALSE(f.presenter.hasBeenShown());
    f.presenter.presentIfNeeded(0);
    EXPECT_EQ(f.presenter.window(), nullptr);  // later, on the main loop
    f.settle();
    ASSERT_NE(f.presenter.window(), nullptr);
    EXPECT_TRUE(f.presenter.hasBeenShown());
    EXPECT_EQ(f.presenter.window()->title(), "Welcome");
    EXPECT_EQ(f.presenter.window()->width(), 640);
    EXPECT_EQ(f.made, 1);

    // Open already: the same window comes forward, no second view.
    auto* first = f.presenter.window();
    f.presenter.present();
    EXPECT_EQ(f.presenter.window(), first);
    EXPECT_EQ(f.made, 1);

    // The view's finish closes the window, which lets go of it; the flag stays.
    f.close();
    f.settle();
    EXPECT_EQ(f.presenter.window(), nullptr);
    EXPECT_TRUE(f.presenter.hasBeenShown());
    // Both calls look at the flag, so the count of views stays at 1; present further down ignores
    // it.
    f.presenter.presentIfNeeded(0);
    f.presenter.showIfNeeded();
    f.settle();
    EXPECT_EQ(f.presenter.window(), nullptr);
    EXPECT_EQ(f.made, 1);

    // Presenting again shows a new window with a new view, whatever the flag says.
    f.presenter.present();
    ASSERT_NE(f.presenter.window(), nullptr);
    EXPECT_TRUE(f.presenter.window()->isVisible());
    EXPECT_EQ(f.made, 2);
}

}  // namespace
}  // namespace corvane
