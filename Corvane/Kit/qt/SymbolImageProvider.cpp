/*
 * Turns an image id into a tinted picture. requestImage splits the id into a name and options,
 * settles the colour, size and supersampling, and passes them to draw. draw renders the SVG and
 * recolours it, or strokes the crossed box; when supersampling it calls itself at double size and
 * gives the result to halve. These functions work from their arguments and the resources alone, so
 * they need no order of calls.
 */
#include "Kit/qt/SymbolImageProvider.h"

#include <array>

#include <QFile>
#include <QPainter>
#include <QPainterPath>
#include <QSvgRenderer>
#include <QUrlQuery>

namespace corvane {

QString SymbolImageProvider::resourcePath(const QString& name) {
    return QStringLiteral(":/corvane/symbols/%1.svg").arg(name);
}

bool SymbolImageProvider::has(const QString& name) {
    return !name.isEmpty() && QFile::exists(resourcePath(name));
}

QImage SymbolImageProvider::halve(const QImage& image) {
    // The casts to QRgb below need 32 bits a pixel, and premultiplied channels keep the colour of
    // transparent pixels from bleeding into the mean.
    const QImage source = image.convertToFormat(QImage::Format_ARGB32_Premultiplied);
    // An odd last row or column is dropped: 5 by 5 gives 2 by 2. draw passes doubled, so even,
    // sizes.
    QImage out(source.width() / 2, source.height() / 2, QImage::Format_ARGB32_Premultiplied);
    // Each pair across, then the two pairs, averaged rounding up: as the GPU builds a mipmap
    // level, so a symbol looks as it did when the scene graph reduced it.
    const auto mean = [](int a, int b) { return (a + b + 1) / 2; };
    const auto channels = [](QRgb p) { return std::array{qAlpha(p), qRed(p), qGreen(p), qBlue(p)}; };
    for (int y = 0; y < out.height(); ++y) {
        const auto* upper = reinterpret_cast<const QRgb*>(source.constScanLine(2 * y));
        const auto* lower = reinterpret_cast<const QRgb*>(source.constScanLine(2 * y + 1));
        auto* row = reinterpret_cast<QRgb*>(out.scanLine(y));
        for (int x = 0; x < out.width(); ++x) {
            const auto a = channels(upper[2 * x]), b = channels(upper[2 * x + 1]);
            const auto c = channels(lower[2 * x]), d = channels(lower[2 * x + 1]);
            std::array<int, 4> m{};
            // Rounding up at both steps keeps faint pixels: 1, 0, 0, 0 gives 1 and 0, then 1,
            // where a plain mean of 0.25 would be lost.
            for (std::size_t i = 0; i < m.size(); ++i) m[i] = mean(mean(a[i], b[i]), mean(c[i], d[i]));
            row[x] = qRgba(m[1], m[2], m[3], m[0]);
        }
    }
    return out;
}

QImage SymbolImageProvider::draw(const QString& name, QSize size, const QColor& color, int supersample) {
    // With 4 at 16 by 16 this draws 64 by 64, then halves to 32 and to 16. A value of 3 acts as 2,
    // because 3 / 2 is 1.
    if (supersample > 1) return halve(draw(name, size * 2, color, supersample / 2));
    QImage image(size, QImage::Format_ARGB32_Premultiplied);
    // A new QImage holds undefined pixels, and the tint below uses whatever alpha it finds as its
    // mask.
    image.fill(Qt::transparent);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    QSvgRenderer renderer;
    if (has(name) && renderer.load(resourcePath(name)) && renderer.isValid()) {
        // Keep the icon's proportions, centred.
        QSizeF natural = renderer.defaultSize().isEmpty() ? QSizeF(size) : QSizeF(renderer.defaultSize());
        // A 24 by 12 icon in a 16 by 16 image becomes 16 by 8, starting 4 down. An icon without a
        // default size fills the image.
        auto fitted = natural.scaled(QSizeF(size), Qt::KeepAspectRatio);
        QRectF target((size.width() - fitted.width()) / 2, (size.height() - fitted.height()) / 2, fitted.width(),
                      fitted.height());
        renderer.render(&painter, target);
        // Symbolic icons are one colour (with its alpha): keep the shape, take the tint.
        painter.setCompositionMode(QPainter::CompositionMode_SourceIn);
        // An edge pixel of alpha 128 takes an opaque tint at alpha 128, so the smoothed outline
        // survives.
        painter.fillRect(image.rect(), color);
    } else {
        // The pen grows with the width, so a box drawn at 32 (pen 2.67) and halved matches one
        // drawn at 16 (pen 1.33).
        QPen pen(color, std::max(1.0, size.width() / 12.0));
        painter.setPen(pen);
        QRectF box = QRectF(image.rect()).adjusted(pen.widthF(), pen.widthF(), -pen.widthF(), -pen.widthF());
        painter.drawRoundedRect(box, box.width() / 6, box.height() / 6);
        painter.drawLine(box.topLeft(), box.bottomRight());
        painter.drawLine(box.topRight(), box.bottomLeft());
    }
    return image;
}

QImage SymbolImageProvider::requestImage(const QString& id, QSize* size, const QSize& requestedSize) {
    auto question = id.indexOf(QLatin1Char('?'));
    QString name = question < 0 ? id : id.left(question);
    QColor color(Qt::black);
    int supersample = 1;
    if (question >= 0) {
        QUrlQuery query(id.mid(question + 1));
        // Full decoding turns "%23ff0000" into "#ff0000", which QColor can parse. A missing or
        // unreadable colour leaves black.
        QColor asked(query.queryItemValue(QStringLiteral("color"), QUrl::FullyDecoded));
        if (asked.isValid()) color = asked;
        if (query.queryItemValue(QStringLiteral("supersample")) == QLatin1String("2")) supersample = 2;
    }
    // A size with either side zero or negative counts as unset: 24 by 0 also gives 16 by 16.
    QSize drawn = requestedSize.isValid() && !requestedSize.isEmpty() ? requestedSize : QSize(16, 16);
    if (size) *size = drawn;
    return draw(name, drawn, color, supersample);
}

}  // namespace corvane
