#include "Kit/qt/PaintedSoftShadow.h"

#include <QImage>
#include <QPainter>
#include <QQmlEngine>
#include <QQuickWindow>

#include <algorithm>
#include <cmath>
#include <vector>

namespace corvane {

namespace {

// One box pass along a line of `count` pixels `step` bytes apart; outside the line is clear.
void paintedShadowBoxLine(uchar* line, int count, qsizetype step, int radius, std::vector<uchar>& copy) {
    copy.resize(size_t(count));
    for (int i = 0; i < count; ++i) copy[size_t(i)] = line[i * step];
    const int window = 2 * radius + 1;
    int sum = 0;
    for (int i = 0; i < radius && i < count; ++i) sum += copy[size_t(i)];
    for (int i = 0; i < count; ++i) {
        if (i + radius < count) sum += copy[size_t(i + radius)];
        if (i - radius - 1 >= 0) sum -= copy[size_t(i - radius - 1)];
        line[i * step] = uchar((sum + window / 2) / window);
    }
}

// The box radius whose three passes spread an edge as the glow of `blur` does. The glow is
// centred on its rectangle's edge and fades out over about twice its radius, with a long tail: a
// gaussian of two thirds of the radius follows it within a few levels of grey.
int paintedShadowBoxRadius(qreal blur) {
    const qreal deviation = 2 * blur / 3;
    return std::max(0, int(std::lround(std::sqrt(deviation * deviation + 0.25) - 0.5)));
}

}  // namespace

PaintedSoftShadow::PaintedSoftShadow(QQuickItem* parent) : QQuickPaintedItem(parent) {
    // Drawn under the shape it shadows, never a target of the pointer.
    setAcceptedMouseButtons(Qt::NoButton);
    setAcceptHoverEvents(false);
}

void PaintedSoftShadow::setShadow(const QVariantMap& shadow) {
    if (shadow == shadow_) return;
    shadow_ = shadow;
    painted_ = {};
    update();
    Q_EMIT shadowChanged();
}

void PaintedSoftShadow::setShapeRadius(qreal radius) {
    if (qFuzzyCompare(radius, shapeRadius_)) return;
    shapeRadius_ = radius;
    painted_ = {};
    update();
    Q_EMIT shapeRadiusChanged();
}

void PaintedSoftShadow::setReach(qreal reach) {
    if (qFuzzyCompare(reach, reach_)) return;
    reach_ = reach;
    painted_ = {};
    update();
    Q_EMIT reachChanged();
}

void PaintedSoftShadow::setCutOut(bool cutOut) {
    if (cutOut == cutOut_) return;
    cutOut_ = cutOut;
    painted_ = {};
    update();
    Q_EMIT cutOutChanged();
}

void PaintedSoftShadow::geometryChange(const QRectF& newGeometry, const QRectF& oldGeometry) {
    QQuickPaintedItem::geometryChange(newGeometry, oldGeometry);
    // A move alone keeps the picture.
    if (newGeometry.size() == oldGeometry.size()) return;
    painted_ = {};
    update();
}

void PaintedSoftShadow::blurAlpha(uchar* pixels, int width, int height, qsizetype stride, int boxRadius) {
    if (boxRadius <= 0 || width <= 0 || height <= 0) return;
    std::vector<uchar> copy;
    for (int pass = 0; pass < 3; ++pass) {
        for (int y = 0; y < height; ++y) paintedShadowBoxLine(pixels + y * stride, width, 1, boxRadius, copy);
    }
    for (int pass = 0; pass < 3; ++pass) {
        for (int x = 0; x < width; ++x) paintedShadowBoxLine(pixels + x, height, stride, boxRadius, copy);
    }
}

void PaintedSoftShadow::paint(QPainter* painter) {
    const qreal scale = window() ? window()->effectiveDevicePixelRatio() : 1.0;
    const QSize pixels = (size() * scale).toSize();
    const QRectF shape(reach_, reach_, width() - 2 * reach_, height() - 2 * reach_);
    if (pixels.isEmpty() || shape.isEmpty()) return;
    // Qt may ask for the picture again (a new window, a scene rebuilt); the blur runs only after
    // the size or the look changed.
    if (painted_.size() != pixels) {
        const qreal corner = std::min({shapeRadius_, shape.width() / 2, shape.height() / 2});
        // The layers add up as painted over each other; all are black, so only coverage counts.
        std::vector<uchar> coverage(size_t(pixels.width()) * size_t(pixels.height()), 0);
        for (const char* name : {"contact", "ambient"}) {
            const QVariantMap shade = shadow_.value(QLatin1String(name)).toMap();
            const qreal opacity = std::clamp(shade.value(QStringLiteral("opacity")).toDouble(), 0.0, 1.0);
            if (opacity <= 0) continue;
            QImage layer(pixels, QImage::Format_Alpha8);
            layer.fill(0);
            // As the glow lies: half a blur inside the shape's edge, its corners as much tighter.
            const qreal blur = std::max(0.0, shade.value(QStringLiteral("radius")).toDouble());
            const qreal inset = std::min({blur / 2, shape.width() / 2, shape.height() / 2});
            const QRectF core = shape.adjusted(inset, inset, -inset, -inset)
                                    .translated(0, shade.value(QStringLiteral("y")).toDouble());
            const qreal coreCorner = std::max(0.0, corner - inset);
            {
                QPainter shapePainter(&layer);
                shapePainter.setRenderHint(QPainter::Antialiasing);
                shapePainter.scale(scale, scale);
                shapePainter.setPen(Qt::NoPen);
                shapePainter.setBrush(Qt::black);
                shapePainter.drawRoundedRect(core, coreCorner, coreCorner);
            }
            blurAlpha(layer.bits(), layer.width(), layer.height(), layer.bytesPerLine(),
                      paintedShadowBoxRadius(blur * scale));
            const int strength = int(std::lround(opacity * 255));
            for (int y = 0; y < layer.height(); ++y) {
                const uchar* row = layer.constScanLine(y);
                uchar* sum = coverage.data() + size_t(y) * size_t(pixels.width());
                for (int x = 0; x < layer.width(); ++x) {
                    const int over = (row[x] * strength + 127) / 255;
                    sum[x] = uchar(over + (sum[x] * (255 - over) + 127) / 255);
                }
            }
        }
        painted_ = QImage(pixels, QImage::Format_ARGB32_Premultiplied);
        for (int y = 0; y < pixels.height(); ++y) {
            auto* row = reinterpret_cast<QRgb*>(painted_.scanLine(y));
            const uchar* sum = coverage.data() + size_t(y) * size_t(pixels.width());
            for (int x = 0; x < pixels.width(); ++x) row[x] = QRgb(sum[x]) << 24;
        }
        if (cutOut_) {
            QPainter cut(&painted_);
            cut.setRenderHint(QPainter::Antialiasing);
            cut.scale(scale, scale);
            cut.setCompositionMode(QPainter::CompositionMode_Clear);
            cut.setPen(Qt::NoPen);
            cut.setBrush(Qt::black);
            cut.drawRoundedRect(shape, corner, corner);
        }
    }
    painter->drawImage(QRectF(0, 0, width(), height()), painted_);
}

void PaintedSoftShadow::registerType() {
    qmlRegisterType<PaintedSoftShadow>("Corvane.Kit", 1, 0, "PaintedSoftShadow");
}

}  // namespace corvane
