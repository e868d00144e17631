/*
 * Copies the Help links into maps that QML can read, once and in the order given, and opens a
 * chosen address if it is https.
 */
#include "Kit/qt/TandrelHelpMenuItems.h"

#include <QUrl>
#include <QVariantMap>

#include "Kit/qt/StartedPrograms.h"
#include "Kit/core/TandrelHelpMenu.h"

namespace corvane {

TandrelHelpMenuItems::TandrelHelpMenuItems(const QString& slug, const QString& appName, QObject* parent)
    : QObject(parent) {
    for (const auto& link : TandrelHelpMenu::links(slug.toStdString(), appName.toStdString())) {
        links_.append(QVariantMap{{"title", QString::fromStdString(link.title)},
                                  {"shortTitle", QString::fromStdString(link.shortTitle)},
                                  {"url", QString::fromStdString(link.url)},
                                  {"startsSection", link.startsSection}});
    }
}

void TandrelHelpMenuItems::open(const QString& url) {
    // Strict parsing refuses a malformed address instead of repairing it. QUrl lowercases the
    // scheme, so "HTTPS" passes too, while http, file and mailto do nothing.
    const QUrl parsed(url, QUrl::StrictMode);
    if (parsed.isValid() && parsed.scheme() == QStringLiteral("https")) StartedPrograms::openUrl(parsed);
}

}  // namespace corvane
