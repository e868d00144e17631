#include "Kit/qt/SymbolImageProvider.h"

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

QImage SymbolImageProvider::draw(const QString& name, QSize size, const QColor& color) {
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
    if (question >= 0) {
        QUrlQuery query(id.mid(question + 1));
        QColor asked(query.queryItemValue(QStringLiteral("color"), QUrl::FullyDecoded));
        if (asked.isValid()) color = asked;
    }
    QSize drawn = requestedSize.isValid() && !requestedSize.isEmpty() ? requestedSize : QSize(16, 16);
    if (size) *size = drawn;
    return draw(name, drawn, color);
}

}  // namespace corvane
