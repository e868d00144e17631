#include "Kit/qt/TandrelAboutView.h"

#include <QVariantMap>

#include "Kit/core/AboutVersion.h"
#include "Kit/core/MakerSite.h"
#include "Kit/core/TandrelHelpMenu.h"
#include "Kit/qt/TandrelHelpMenuItems.h"
#include "Support/LinuxWording.h"

namespace corvane {

TandrelAboutView::TandrelAboutView(const QString& appName, const QString& descriptor, const QString& slug,
                                   const BundleInfo::Dictionary& info, QObject* parent)
    : QObject(parent),
      appName_(appName),
      descriptor_(descriptor),
      versionLine_(QString::fromStdString(AboutVersion::line(info))) {
    const std::string site = MakerSite::url("/");
    for (const auto& link : TandrelHelpMenu::links(slug.toStdString(), appName.toStdString())) {
        // The match is by exact text with the address siteURL returns.
        if (link.url == site) continue;
        links_.append(QVariantMap{{"title", QString::fromStdString(link.shortTitle)},
                                  {"url", QString::fromStdString(link.url)}});
    }
    if (const std::string* copyright = BundleInfo::text(info, BundleInfo::copyrightKey))
        copyright_ = QString::fromStdString(*copyright);
}

QString TandrelAboutView::suiteLine() const {
    return QString::fromStdString(LinuxWording::localized("Part of Tandrel — " + std::to_string(suiteSize) + " Mac apps"));
}

// The length goes with the pointer, so the host text need not end in a null byte.
QString TandrelAboutView::siteTitle() const { return QString::fromUtf8(MakerSite::host().data(), qsizetype(MakerSite::host().size())); }

QString TandrelAboutView::siteURL() const { return QString::fromStdString(MakerSite::url("/")); }

void TandrelAboutView::open(const QString& url) { TandrelHelpMenuItems::open(url); }

}  // namespace corvane
