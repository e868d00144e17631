#include "Kit/qt/SymbolImageProvider.h"

#include <algorithm>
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

QImage SymbolImageProvider::reduce(const QImage& image, int factor) {
    if (factor <= 1) return image;
    const QImage source = image.convertToFormat(QImage::Format_ARGB32_Premultiplied);
    QImage out(source.width() / factor, source.height() / factor, QImage::Format_ARGB32_Premultiplied);
    const int area = factor * factor;
    for (int y = 0; y < out.height(); ++y) {
        auto* row = reinterpret_cast<QRgb*>(out.scanLine(y));
        for (int x = 0; x < out.width(); ++x) {
            std::array<int, 4> sums{};
            for (int dy = 0; dy < factor; ++dy) {
                const auto* in =
                    reinterpret_cast<const QRgb*>(source.constScanLine(y * factor + dy)) + x * factor;
                for (int dx = 0; dx < factor; ++dx) {
                    sums[0] += qAlpha(in[dx]);
                    sums[1] += qRed(in[dx]);
                    sums[2] += qGreen(in[dx]);
                    sums[3] += qBlue(in[dx]);
                }
            }
            for (auto& sum : sums) sum = (sum + area / 2) / area;
            row[x] = qRgba(sums[1], sums[2], sums[3], sums[0]);
        }
    }
    return out;
}

QImage SymbolImageProvider::draw(const QString& name, QSize size, const QColor& color, int supersample) {
    if (supersample > 1) return reduce(draw(name, size * supersample, color), supersample);
    QImage image(size, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    QSvgRenderer renderer;
    if (has(name) && renderer.load(resourcePath(name)) && renderer.isValid()) {
        // Keep the icon's proportions, centred.
        QSizeF natural = renderer.defaultSize().isEmpty() ? QSizeF(size) : QSizeF(renderer.defaultSize());
        auto fitted = natural.scaled(QSizeF(size), Qt::KeepAspectRatio);
        QRectF target((size.width() - fitted.width()) / 2, (size.height() - fitted.height()) / 2, fitted.width(),
                      fitted.height());
        renderer.render(&painter, target);
        // Symbolic icons are one colour (with its alpha): keep the shape, take the tint.
        painter.setCompositionMode(QPainter::CompositionMode_SourceIn);
        painter.fillRect(image.rect(), color);
    } else {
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
        QColor asked(query.queryItemValue(QStringLiteral("color"), QUrl::FullyDecoded));
        if (asked.isValid()) color = asked;
        // A few times larger is plenty; more would only cost memory.
        supersample = std::clamp(query.queryItemValue(QStringLiteral("supersample")).toInt(), 1, 4);
    }
    QSize drawn = requestedSize.isValid() && !requestedSize.isEmpty() ? requestedSize : QSize(16, 16);
    if (size) *size = drawn;
    return draw(name, drawn, color, supersample);
}

}  // namespace corvane
