// The kit's gallery for the view tests: one page of the kit's components in a real window, over
// the person's theme and mode from the defaults in the private tree. Usage: kit_gallery <page>,
// with <page> one of Components, Appearance, Scripts, Blocks, Catalogue,
// Onboarding.
#include <QDBusConnection>
#include <QGuiApplication>
#include <QQmlApplicationEngine>
#include <QQmlContext>

#include "Kit/core/MailboxGlyph.h"
#include "Kit/core/TandrelThemeStore.h"
#include "Kit/qt/DesktopAppearance.h"
#include "Kit/qt/KitTheme.h"
#include "Kit/qt/TandrelOnboardingModel.h"
#include "Kit/qt/TandrelOnboardingView.h"
#include "ViewProbe.h"

int main(int argc, char** argv) {
    QGuiApplication application(argc, argv);
    corvane::viewtest::ViewProbe::startIfRequested();
    const QString page = argc > 1 ? QString::fromLocal8Bit(argv[1]) : QStringLiteral("Components");

    corvane::DesktopAppearance desktop(QDBusConnection::sessionBus());
    corvane::KitTheme theme(corvane::TandrelThemeStore::shared(), desktop);
    QQmlApplicationEngine engine;
    corvane::KitTheme::install(engine, theme);

    QVariantList glyphs;
    for (auto glyph : corvane::MailboxGlyph::allCases()) {
        auto tint = glyph.tint();
        glyphs.append(QVariantMap{
            {"title", QString::fromUtf8(glyph.title().data(), qsizetype(glyph.title().size()))},
            {"symbol", QString::fromUtf8(glyph.symbolName().data(), qsizetype(glyph.symbolName().size()))},
            {"tint", tint.isAccent ? QStringLiteral("accent")
                                   : QString::fromUtf8(corvane::StationeryPalette::name(tint.fixed).data())}});
    }
    engine.rootContext()->setContextProperty(QStringLiteral("mailboxGlyphs"), glyphs);

    // The kit's onboarding over sample rows: allowing notifications grants them; finishing counts
    // on the page's `finished`.
    using State = corvane::TandrelOnboardingPermissionState;
    auto notifications = [](State state) {
        corvane::TandrelOnboardingPermission p{"notifications", "Notifications",
                                               "Corvane tells you when mail from people you know arrives.",
                                               "bell", state, "Allow", {}};
        return p;
    };
    corvane::TandrelOnboardingModel onboarding(0, std::vector<corvane::TandrelOnboardingPermission>{});
    auto rows = [&](State state) {
        auto first = notifications(state);
        first.action = [&](corvane::TandrelOnboardingModel& model) {
            std::vector<corvane::TandrelOnboardingPermission> next{notifications(State::granted)};
            next.push_back(model.permissions().back());
            model.setPermissions(std::move(next));
        };
        return std::vector<corvane::TandrelOnboardingPermission>{
            first, {"files", "Files", "Attachments you save go to the folder you pick.", "folder",
                    State::askedOnFirstUse, std::nullopt, {}}};
    };
    onboarding.setPermissions(rows(State::notYet));
    int finished = 0;
    corvane::TandrelOnboardingView onboardingView(
        onboarding,
        {"Corvane", "Mail that sorts itself, on your desktop.",
         {{"tray.2", "One inbox for every account, with the people you know on top."},
          {"moon.zzz", "Snooze what can wait; it comes back when you said."},
          {"paperplane", "Send later, follow up, and never lose a thread."}},
         "Corvane asks only for what its features need. Nothing leaves your computer without you.",
         "You can change any of these later in Settings."},
        [&] {
            if (engine.rootObjects().isEmpty()) return;
            engine.rootObjects().first()->setProperty("finished", ++finished);
        });
    engine.rootContext()->setContextProperty(QStringLiteral("onboardingView"), &onboardingView);
    engine.load(QUrl(QStringLiteral("qrc:/kitgallery/%1.qml").arg(page)));
    if (engine.rootObjects().isEmpty()) return 1;
    const int status = QGuiApplication::exec();
    // The windows go before the onboarding models they show, which end with this function.
    qDeleteAll(engine.rootObjects());
    return status;
}
