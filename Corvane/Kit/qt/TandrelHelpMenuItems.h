#pragma once
// Opening a chosen link here is the Help submenu's link opener (LinkOpener).
// The Help links as the Help menu shows them: each link's title, where it goes and whether a
// divider goes before it; choosing one opens it in the person's browser.
#include <QObject>
#include <QString>
#include <QVariantList>

namespace corvane {

class TandrelHelpMenuItems : public QObject {
    Q_OBJECT
    // Maps of title, shortTitle, url and startsSection, in menu order.
    Q_PROPERTY(QVariantList links READ links CONSTANT)
public:
    // The app identity: its slug and display name.
    TandrelHelpMenuItems(const QString& slug, const QString& appName, QObject* parent = nullptr);

    const QVariantList& links() const { return links_; }

    // Opens an https link with the desktop's default handler; anything else is ignored.
    Q_INVOKABLE static void open(const QString& url);

private:
    QVariantList links_;
};

}  // namespace corvane
