#include "Shell/qt/HelpWiring.h"

#include <QQmlContext>
#include <QQmlEngine>
#include <QStandardPaths>

#include "Kit/core/MakerSite.h"
#include "Kit/core/TandrelUpdateFeed.h"
#include "Platform/DefaultsDomain.h"
#include "Shell/qt/AppWindows.h"

namespace corvane {

// The slug the Help links, the About view and the update feed are named by.
static const QString& appSlug() {
    static const QString slug = QStringLiteral("corvane");
    return slug;
}

HelpWiring::HelpWiring(QQmlEngine& engine, const std::shared_ptr<DefaultsDomain>& defaults, AppWindows& windows)
    : helpMenu(appSlug(), QStringLiteral("Corvane")),
      aboutView(QStringLiteral("Corvane"), QStringLiteral("Email Client"), appSlug()),
      updater({.defaults = defaults,
               .downloads = QStandardPaths::writableLocation(QStandardPaths::DownloadLocation).toStdString(),
               .activate = [&windows] { windows.openMain(); },
               .caFile = {}}) {
    engine.rootContext()->setContextProperty(QStringLiteral("helpMenu"), &helpMenu);
    engine.rootContext()->setContextProperty(QStringLiteral("aboutView"), &aboutView);
    // A build signed for the maker's feed names it by its slug; any other takes SUFeedURL, if set.
    updater.start(MakerSite::publishesUpdates()
                      ? TandrelUpdateFeed::feedURL(appSlug().toStdString(), TandrelUpdateFeed::defaultBaseURL())
                      : std::nullopt);
    engine.rootContext()->setContextProperty(QStringLiteral("updater"), &updater);
}

}  // namespace corvane
