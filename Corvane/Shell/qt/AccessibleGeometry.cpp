#include "Shell/qt/AccessibleGeometry.h"

#include <QAccessibleInterface>
#include <QDBusArgument>
#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusObjectPath>
#include <QGuiApplication>
#include <QQuickItem>
#include <QScreen>
#include <QTimer>
#include <QWindow>

#include <optional>

namespace corvane {

namespace {

// The bridge's tree, on its own connection to the accessibility bus.
const QString kGeometryBus = QStringLiteral("a11y");
const QString kGeometryTree = QStringLiteral("/org/a11y/atspi/accessible");
const QString kGeometryRoot = QStringLiteral("/org/a11y/atspi/accessible/root");
const QString kGeometryNull = QStringLiteral("/org/a11y/atspi/null");
// AT-SPI's coordinate kinds.
constexpr uint kGeometryScreen = 0, kGeometryWindow = 1, kGeometryParent = 2;

// The element a path of the tree names, as the bridge names them: the application at "root",
// every other one by its id.
QAccessibleInterface* geometryElementAt(const QString& path) {
    if (path == kGeometryRoot) return QAccessible::queryAccessibleInterface(qApp);
    if (!path.startsWith(kGeometryTree + u'/')) return nullptr;
    bool number = false;
    const QAccessible::Id id = path.mid(kGeometryTree.size() + 1).toUInt(&number);
    QAccessibleInterface* element = number ? QAccessible::accessibleInterface(id) : nullptr;
    return element && element->isValid() ? element : nullptr;
}

QString geometryPathOf(QAccessibleInterface* element) {
    if (!element || !element->isValid()) return kGeometryNull;
    if (element->role() == QAccessible::Application) return kGeometryRoot;
    return kGeometryTree + u'/' + QString::number(QAccessible::uniqueId(element));
}

// The window the element is shown in: its own, or its nearest ancestor's (the web page's elements
// name none).
QWindow* geometryWindowOf(QAccessibleInterface* element) {
    for (QAccessibleInterface* at = element; at; at = at->parent())
        if (QWindow* window = at->window()) return window;
    return nullptr;
}

// Qt WebEngine 6.4 places the page's elements as if its view lay at its window's top-left
// corner: they are moved by where the view lies in the window. The page's elements are the web
// engine's own, with no item of their own; the view is the nearest item above them.
QPointF geometryPageOffset(QAccessibleInterface* element) {
    if (qobject_cast<QQuickItem*>(element->object())) return {};
    for (QAccessibleInterface* up = element->parent(); up; up = up->parent())
        if (auto* item = qobject_cast<QQuickItem*>(up->object()))
            return item->inherits("QQuickWebEngineView") ? item->mapToScene(QPointF(0, 0)) : QPointF();
    return {};
}

// Qt's coordinates of a point on the window's screen to the screen's pixels: Qt keeps a screen's
// top-left corner in pixels and scales from there.
QPoint geometryPixels(QWindow* window, QPointF point) {
    const QScreen* screen = window && window->screen() ? window->screen() : QGuiApplication::primaryScreen();
    const qreal factor = window ? window->devicePixelRatio() : screen ? screen->devicePixelRatio() : 1;
    const QPointF corner = screen ? QPointF(screen->geometry().topLeft()) : QPointF();
    const QPointF pixels = corner + (point - corner) * factor;
    return {qRound(pixels.x()), qRound(pixels.y())};
}

QPointF geometryLogical(QWindow* window, QPoint pixels) {
    const QScreen* screen = window && window->screen() ? window->screen() : QGuiApplication::primaryScreen();
    const qreal factor = window ? window->devicePixelRatio() : screen ? screen->devicePixelRatio() : 1;
    const QPointF corner = screen ? QPointF(screen->geometry().topLeft()) : QPointF();
    return corner + (QPointF(pixels) - corner) / (factor > 0 ? factor : 1);
}

QRect geometryPixelRect(QAccessibleInterface* element, QRectF logical) {
    QWindow* window = geometryWindowOf(element);
    logical.translate(geometryPageOffset(element));
    const QPoint from = geometryPixels(window, logical.topLeft());
    const QPoint to = geometryPixels(window, logical.topLeft() + QPointF(logical.width(), logical.height()));
    return {from, QSize(to.x() - from.x(), to.y() - from.y())};
}

// Where coordinates of the kind count from, in the screen's pixels.
std::optional<QPoint> geometryOrigin(QAccessibleInterface* element, uint kind) {
    if (kind == kGeometryScreen) return QPoint();
    if (kind == kGeometryWindow) {
        QWindow* window = geometryWindowOf(element);
        return window ? geometryPixels(window, QPointF(window->geometry().topLeft())) : QPoint();
    }
    if (kind == kGeometryParent) {
        QAccessibleInterface* parent = element->parent();
        return parent ? AccessibleGeometry::screenRect(parent).topLeft() : QPoint();
    }
    return std::nullopt;
}

QVariant geometryBox(const QRect& rect) {
    QDBusArgument box;
    box.beginStructure();
    box << rect.x() << rect.y() << rect.width() << rect.height();
    box.endStructure();
    return QVariant::fromValue(box);
}

QVariantList geometryFour(const QRect& rect) { return {rect.x(), rect.y(), rect.width(), rect.height()}; }

// The deepest element under the point (screen pixels) among the element's descendants, the last
// child first as it is drawn over the ones before it.
QAccessibleInterface* geometryElementUnder(QAccessibleInterface* element, QPoint point) {
    QAccessibleInterface* found = nullptr;
    for (QAccessibleInterface* at = element; at;) {
        QAccessibleInterface* next = nullptr;
        for (int i = at->childCount() - 1; i >= 0 && !next; --i) {
            QAccessibleInterface* child = at->child(i);
            if (child && child->isValid() && !child->state().invisible &&
                AccessibleGeometry::screenRect(child).contains(point))
                next = child;
        }
        if (next) found = next;
        at = next;
    }
    return found;
}

// The answer to a call about where things lie; none for any other call, or one whose arguments
// aren't what the call takes.
std::optional<QDBusMessage> geometryAnswer(QAccessibleInterface* element, const QDBusMessage& message,
                                           const QDBusConnection& connection) {
    const QString interface = message.interface(), member = message.member(), signature = message.signature();
    const QVariantList arguments = message.arguments();
    const auto number = [&](int i) { return arguments.at(i).toInt(); };
    const auto kind = [&](int i) { return arguments.at(i).toUInt(); };

    if (interface == u"org.a11y.atspi.Component") {
        if (member == u"GetExtents" && signature == u"u") {
            const auto origin = geometryOrigin(element, kind(0));
            if (!origin) return std::nullopt;
            return message.createReply(geometryBox(AccessibleGeometry::screenRect(element).translated(-*origin)));
        }
        if (member == u"GetPosition" && signature == u"u") {
            const auto origin = geometryOrigin(element, kind(0));
            if (!origin) return std::nullopt;
            const QPoint at = AccessibleGeometry::screenRect(element).topLeft() - *origin;
            return message.createReply(QVariantList{at.x(), at.y()});
        }
        if (member == u"GetSize" && signature.isEmpty()) {
            const QRect rect = AccessibleGeometry::screenRect(element);
            return message.createReply(QVariantList{rect.width(), rect.height()});
        }
        if ((member == u"Contains" || member == u"GetAccessibleAtPoint") && signature == u"iiu") {
            const auto origin = geometryOrigin(element, kind(2));
            if (!origin) return std::nullopt;
            const QPoint point = QPoint(number(0), number(1)) + *origin;
            if (member == u"Contains")
                return message.createReply(AccessibleGeometry::screenRect(element).contains(point));
            QDBusArgument reference;
            reference.beginStructure();
            reference << connection.baseService() << QDBusObjectPath(geometryPathOf(geometryElementUnder(element, point)));
            reference.endStructure();
            return message.createReply(QVariant::fromValue(reference));
        }
        return std::nullopt;
    }

    if (interface == u"org.a11y.atspi.Text") {
        QAccessibleTextInterface* text = element->textInterface();
        if (!text) return std::nullopt;
        if (member == u"GetCharacterExtents" && signature == u"iu") {
            const auto origin = geometryOrigin(element, kind(1));
            if (!origin) return std::nullopt;
            const QRect rect = geometryPixelRect(element, text->characterRect(number(0)));
            return message.createReply(geometryFour(rect.translated(-*origin)));
        }
        if (member == u"GetRangeExtents" && signature == u"iiu") {
            const auto origin = geometryOrigin(element, kind(2));
            if (!origin) return std::nullopt;
            const int start = number(0);
            const int end = number(1) == -1 ? text->characterCount() : number(1);
            QRect logical;
            for (int i = start; i < end; ++i) logical |= text->characterRect(i);
            const QRect rect = end > start ? geometryPixelRect(element, logical).translated(-*origin) : QRect();
            return message.createReply(geometryFour(rect));
        }
        if (member == u"GetOffsetAtPoint" && signature == u"iiu") {
            const auto origin = geometryOrigin(element, kind(2));
            if (!origin) return std::nullopt;
            const QPointF logical = geometryLogical(geometryWindowOf(element), QPoint(number(0), number(1)) + *origin) -
                                    geometryPageOffset(element);
            return message.createReply(text->offsetAtPoint(logical.toPoint()));
        }
    }
    return std::nullopt;
}

}  // namespace

AccessibleGeometry::AccessibleGeometry(QObject* application) : QDBusVirtualObject(application) {
    QAccessible::installActivationObserver(this);
    accessibilityActiveChanged(QAccessible::isActive());
}

AccessibleGeometry::~AccessibleGeometry() {
    QAccessible::removeActivationObserver(this);
    // The bridge answers for its tree again.
    QDBusConnection bus(kGeometryBus);
    if (bridge_ && bus.isConnected() && bus.objectRegisteredAt(kGeometryTree) == this) {
        bus.unregisterObject(kGeometryTree);
        bus.registerVirtualObject(kGeometryTree, bridge_, QDBusConnection::SubPath);
    }
}

QRect AccessibleGeometry::screenRect(QAccessibleInterface* element) {
    return element ? geometryPixelRect(element, element->rect()) : QRect();
}

void AccessibleGeometry::accessibilityActiveChanged(bool active) {
    // The bridge registers its tree right after it turns accessibility on.
    if (active && !bridge_) QTimer::singleShot(0, this, &AccessibleGeometry::takeOver);
}

void AccessibleGeometry::takeOver() {
    QDBusConnection bus(kGeometryBus);
    if (bridge_ || !bus.isConnected()) return;
    auto* bridge = qobject_cast<QDBusVirtualObject*>(bus.objectRegisteredAt(kGeometryTree));
    if (!bridge || bridge == this) return;
    bus.unregisterObject(kGeometryTree);
    if (bus.registerVirtualObject(kGeometryTree, this, QDBusConnection::SubPath)) bridge_ = bridge;
    else bus.registerVirtualObject(kGeometryTree, bridge, QDBusConnection::SubPath);
}

QString AccessibleGeometry::introspect(const QString& path) const { return bridge_ ? bridge_->introspect(path) : QString(); }

bool AccessibleGeometry::handleMessage(const QDBusMessage& message, const QDBusConnection& connection) {
    if (QAccessibleInterface* element = geometryElementAt(message.path()))
        if (auto answer = geometryAnswer(element, message, connection)) return connection.send(*answer);
    return bridge_ && bridge_->handleMessage(message, connection);
}

}  // namespace corvane
