#pragma once
// What the About window shows: the app's name and description, the version line, the line that
// places it in the maker's suite, the maker's site, the Help links by their short titles (the
// site left out, it has its own row) and the copyright when the build has one.
#include <QObject>
#include <QString>
#include <QVariantList>

#include "Kit/core/BundleInfo.h"

namespace corvane {

class TandrelAboutView : public QObject {
    Q_OBJECT
    Q_PROPERTY(QString appName READ appName CONSTANT)
    Q_PROPERTY(QString descriptor READ descriptor CONSTANT)
    Q_PROPERTY(QString versionLine READ versionLine CONSTANT)
    Q_PROPERTY(QString suiteLine READ suiteLine CONSTANT)
    Q_PROPERTY(QString siteTitle READ siteTitle CONSTANT)
    Q_PROPERTY(QString siteURL READ siteURL CONSTANT)
    // Maps of title and url.
    Q_PROPERTY(QVariantList links READ links CONSTANT)
    Q_PROPERTY(bool hasCopyright READ hasCopyright CONSTANT)
    Q_PROPERTY(QString copyright READ copyright CONSTANT)
    Q_PROPERTY(int width READ width CONSTANT)
public:
    static constexpr int suiteSize = 14;

    TandrelAboutView(const QString& appName, const QString& descriptor, const QString& slug,
                     const BundleInfo::Dictionary& info = BundleInfo::main(), QObject* parent = nullptr);

    const QString& appName() const { return appName_; }
    const QString& descriptor() const { return descriptor_; }
    const QString& versionLine() const { return versionLine_; }
    QString suiteLine() const;
    QString siteTitle() const;
    QString siteURL() const;
    const QVariantList& links() const { return links_; }
    bool hasCopyright() const { return !copyright_.isNull(); }
    const QString& copyright() const { return copyright_; }
    // The view's fixed width in points; long texts wrap inside it.
    int width() const { return 340; }

    Q_INVOKABLE static void open(const QString& url);

private:
    QString appName_;
    QString descriptor_;
    QString versionLine_;
    QVariantList links_;
    QString copyright_;
};

}  // namespace corvane
