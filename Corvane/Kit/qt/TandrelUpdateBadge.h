#pragma once
// The dot that marks a panel symbol while an update waits: a small black dot in the symbol's top
// right corner, set apart from the symbol by a transparent ring. The marked image is a mask, so
// the panel tints it like any symbol.
#include <optional>

#include <QIcon>
#include <QImage>
#include <QRectF>
#include <QString>

class QPainter;

namespace corvane {

struct TandrelUpdateBadge {
    // The gap erased around the dot.
    static constexpr double ringWidth = 1.25;

    // 0.36 of the height, rounded, kept between 5 and 6 points.
    static int dotDiameter(double height);
    static QRectF dotRect(const QRectF& rect);
    // Erases the ring, then fills the dot; the painter's composition mode is put back.
    static void drawBadge(QPainter& painter, const QRectF& rect);
    static QImage badged(const QImage& image);
    // The catalogue's symbol at the panel's text size, marked; none for a name it lacks.
    static std::optional<QIcon> menuBarIcon(const QString& systemName);
};

}  // namespace corvane
