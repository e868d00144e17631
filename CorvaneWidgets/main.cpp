// The desktop widgets: one small window with the Unread, Accounts and Inbox widgets, drawn from
// the snapshot file the app writes and kept current as the app rewrites it. Clicks open the app
// through its links.
#include <QGuiApplication>
#include <QLocale>
#include <QQmlApplicationEngine>
#include <QUrl>

#include "core/SnapshotProvider.h"
#include "core/WidgetWording.h"
#include "qt/QtURLOpener.h"
#include "qt/WidgetBoard.h"

#ifdef CORVANE_VIEWTEST
#include "ViewProbe.h"
#endif

int main(int argc, char** argv) {
    QGuiApplication app(argc, argv);
    QGuiApplication::setApplicationName(QStringLiteral("CorvaneWidgets"));
    QGuiApplication::setDesktopFileName(QStringLiteral("app.tandrel.corvane.widgets"));
#ifdef CORVANE_VIEWTEST
    corvane::viewtest::ViewProbe::startIfRequested();
#endif

    corvane::QtURLOpener opener;
    corvane::WidgetBoard board(corvane::SnapshotProvider::standard(),
                               corvane::WidgetWording::forUser(QLocale::system().name().toStdString()), opener);

    QQmlApplicationEngine engine;
    engine.setInitialProperties({{QStringLiteral("board"), QVariant::fromValue(static_cast<QObject*>(&board))}});
    engine.load(QUrl(QStringLiteral("qrc:/CorvaneWidgets/qml/Main.qml")));
    if (engine.rootObjects().isEmpty()) return 1;
    return QGuiApplication::exec();
}
