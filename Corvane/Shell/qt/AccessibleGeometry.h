#pragma once
// Where a screen reader is told each element lies. Qt 6.4's AT-SPI bridge hands out Qt's own
// coordinates, which under a scale factor (QT_SCALE_FACTOR=1.5) are not the screen's pixels, and
// Qt WebEngine places the page's elements as if the view filled its window from the window's
// top-left corner: a magnifier, mouse review or a click on what was found would land elsewhere.
// So, once assistive technology is active, the bridge's object tree on the accessibility bus is
// answered here first: where an element lies (Component and Text extents, position and size) in
// screen pixels with the page moved to where its view is, and which element or character lies at
// a point given in screen pixels. Every other call goes on to the bridge unchanged.
#include <QAccessible>
#include <QDBusVirtualObject>
#include <QPointer>
#include <QRect>

class QAccessibleInterface;

namespace corvane {

class AccessibleGeometry : public QDBusVirtualObject, public QAccessible::ActivationObserver {
    Q_OBJECT
public:
    explicit AccessibleGeometry(QObject* application);
    ~AccessibleGeometry() override;

    // The element's rectangle on the screen, in the screen's pixels.
    static QRect screenRect(QAccessibleInterface* element);

    QString introspect(const QString& path) const override;
    bool handleMessage(const QDBusMessage& message, const QDBusConnection& connection) override;

private:
    void accessibilityActiveChanged(bool active) override;
    // Puts itself in front of the bridge's tree, once the bridge has registered it.
    void takeOver();

    QPointer<QDBusVirtualObject> bridge_;
};

}  // namespace corvane
