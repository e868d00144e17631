/*
 * Marks a symbol image with a dot by first erasing a slightly larger circle and then filling the
 * dot inside it. `menuBarIcon` draws the symbol, `badged` copies it into a format with alpha, and
 * `drawBadge` paints on that copy.
 */
#include "Kit/qt/TandrelUpdateBadge.h"

#include <algorithm>
#include <cmath>

#include <QFontInfo>
#include <QGuiApplication>
#include <QPainter>
#include <QPixmap>

#include "Kit/qt/SymbolImageProvider.h"

namespace corvane {

// A height of 16 gives 5.76, so 6; 10 gives 4, raised to 5; 22 gives 8, lowered to 6.
int TandrelUpdateBadge::dotDiameter(double height) {
    return std::clamp(int(std::round(height * 0.36)), 5, 6);
}

QRectF TandrelUpdateBadge::dotRect(const QRectF& rect) {
    const double d = dotDiameter(rect.height());
    return QRectF(rect.right() - d, rect.top(), d, d);
}

void TandrelUpdateBadge::drawBadge(QPainter& painter, const QRectF& rect) {
    const QRectF dot = dotRect(rect);
    const auto mode = painter.compositionMode();
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    // Clear makes the covered pixels transparent whatever the brush colour, so the target needs an
    // alpha channel. The black brush matters only for the dot.
    painter.setCompositionMode(QPainter::CompositionMode_Clear);
    painter.setBrush(Qt::black);
    painter.drawEllipse(dot.adjusted(-ringWidth, -ringWidth, ringWidth, ringWidth));
    painter.setCompositionMode(QPainter::CompositionMode_SourceOver);
    painter.drawEllipse(dot);
    painter.restore();
    painter.setCompositionMode(mode);
}

QImage TandrelUpdateBadge::badged(const QImage& image) {
    QImage marked = image.convertToFormat(QImage::Format_ARGB32_Premultiplied);
    QPainter painter(&marked);
    // The painter works in logical units: 32 pixels at a ratio of 2 make a 16 by 16 rectangle.
    drawBadge(painter, QRectF(QPointF(0, 0), QSizeF(marked.size()) / marked.devicePixelRatio()));
    return marked;
}

std::optional<QIcon> TandrelUpdateBadge::menuBarIcon(const QString& systemName) {
    if (!SymbolImageProvider::has(systemName)) return std::nullopt;
    // `QFontInfo` gives a pixel size even when the font is set in points, where
    // `QFont::pixelSize()` returns -1.
    const int size = std::max(QFontInfo(QGuiApplication::font()).pixelSize(), 16);
    QIcon icon(QPixmap::fromImage(badged(SymbolImageProvider::draw(systemName, QSize(size, size), Qt::black))));
    icon.setIsMask(true);
    return icon;
}

}  // namespace corvane
