// The kit's gallery for the view tests: one page of the kit's components in a real window, over
// the person's theme and mode from the defaults in the private tree. Usage: kit_gallery <page>,
// with <page> one of Components, Appearance, Scripts, Catalogue.
#include <QDBusConnection>
#include <QGuiApplication>
#include <QQmlApplicationEngine>
#include <QQmlContext>

#include "Kit/core/MailboxGlyph.h"
#include "Kit/core/TandrelThemeStore.h"
#include "Kit/qt/DesktopAppearance.h"
#include "Kit/qt/KitTheme.h"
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
    engine.load(QUrl(QStringLiteral("qrc:/kitgallery/%1.qml").arg(page)));
    if (engine.rootObjects().isEmpty()) return 1;
    return QGuiApplication::exec();
}
