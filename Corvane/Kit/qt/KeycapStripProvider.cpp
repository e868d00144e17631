/*
 * Turns a list of keys into one picture of key caps, in two steps: layOut measures the caps in
 * logical pixels and drawStrip paints them at a given pixel size. stripSize, draw and requestImage
 * all start from layOut, so the size told to QML matches what is painted. source writes keys, font
 * and colours into an image address, and requestImage reads the same query names back, so the two
 * must change together.
 */
#include "Kit/qt/KeycapStripProvider.h"

#include <QFontMetricsF>
#include <QPainter>
#include <QUrl>
#include <QUrlQuery>

#include <algorithm>
#include <cmath>
#include <vector>

#include "Kit/core/KeycapHint.h"

namespace corvane {

namespace {

struct Cap {
    QString key;
    QRectF box;
};

// Every cap's box and the strip they make, laid out once for a size or a drawing.
struct Strip {
    std::vector<Cap> caps;
    QSizeF size;
};

// Places the caps from left to right. With a spacing of 4, two caps 20 wide start at 0 and 24.
Strip layOut(const QStringList& keys, bool isSequence, const QFont& font) {
    const QFontMetricsF metrics(font);
    const double spacing = KeycapHint::spacing(isSequence);
    // Every cap is as tall as the font's line, so the strip is as tall as one cap.
    const double height = std::max(KeycapHint::minimumCapSize, std::ceil(metrics.height()));
    Strip strip;
    double x = 0;
    for (const auto& key : keys) {
        const double padding = KeycapHint::horizontalPadding(key.toStdString());
        // The text width is rounded up before the padding is added on both sides, and a short key
        // still gets the minimum width.
        const double width = std::max(KeycapHint::minimumCapSize, std::ceil(metrics.horizontalAdvance(key)) + 2 * padding);
        strip.caps.push_back({key, QRectF(x, 0, width, height)});
        x += width + spacing;
    }
    // Measured to the right edge of the last cap, so the spacing added after it doesn't count: the
    // two caps above make 44, not 48. Without keys the size stays the invalid default, which
    // drawStrip answers with a null image.
    if (!strip.caps.empty()) strip.size = {strip.caps.back().box.right(), height};
    return strip;
}

QImage drawStrip(const Strip& strip, const QFont& font, const QColor& fill, const QColor& rule, const QColor& ink,
                 QSize pixels) {
    // Also keeps the scale below from dividing by zero.
    if (strip.size.isEmpty() || pixels.isEmpty()) return {};
    QImage image(pixels, QImage::Format_ARGB32_Premultiplied);
    // A new QImage holds undefined pixels, and the gaps and corners are never painted over.
    image.fill(Qt::transparent);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setRenderHint(QPainter::TextAntialiasing);
    // From here on all drawing is in logical units: a strip of 44 by 20 drawn into 88 by 40 pixels
    // is scaled by 2 both ways. The two factors are independent, so a different aspect ratio
    // stretches the caps.
    painter.scale(pixels.width() / strip.size.width(), pixels.height() / strip.size.height());
    painter.setFont(font);
    for (const auto& cap : strip.caps) {
        // A one-pixel edge inside the cap, as a bordered rectangle draws it.
        painter.setPen(QPen(rule, 1));
        painter.setBrush(fill);
        // The pen is centred on its path, so moving the path in by half its width keeps the whole
        // edge inside the box. The radius shrinks by the same half, which leaves the outer edge
        // with the full cornerRadius.
        const double radius = KeycapHint::cornerRadius - 0.5;
        painter.drawRoundedRect(cap.box.adjusted(0.5, 0.5, -0.5, -0.5), radius, radius);
        painter.setPen(ink);
        painter.drawText(cap.box, Qt::AlignCenter, cap.key);
    }
    return image;
}

}  // namespace

QSizeF KeycapStripProvider::stripSize(const QStringList& keys, bool isSequence, const QFont& font) {
    return layOut(keys, isSequence, font).size;
}

QString KeycapStripProvider::source(const QStringList& keys, bool isSequence, const QFont& font, const QColor& fill,
                                    const QColor& rule, const QColor& ink) {
    QUrlQuery query;
    // Encoded first because a key can itself be a character with a meaning in a query: a bare &
    // would end the item, so it travels as %26. Repeated key items keep the order of the caps.
    for (const auto& key : keys) query.addQueryItem(QStringLiteral("key"), QString::fromLatin1(QUrl::toPercentEncoding(key)));
    query.addQueryItem(QStringLiteral("sequence"), isSequence ? QStringLiteral("1") : QStringLiteral("0"));
    query.addQueryItem(QStringLiteral("font"), QString::fromLatin1(QUrl::toPercentEncoding(font.toString())));
    // HexArgb keeps the alpha channel in the address, and the leading # has to be encoded or it
    // would begin the URL's fragment.
    for (const auto& [name, color] : {std::pair{"fill", fill}, std::pair{"rule", rule}, std::pair{"ink", ink}})
        query.addQueryItem(QString::fromLatin1(name), QString::fromLatin1(QUrl::toPercentEncoding(color.name(QColor::HexArgb))));
    return QStringLiteral("image://keycaps/strip?") + query.toString(QUrl::FullyEncoded);
}

QImage KeycapStripProvider::draw(const QStringList& keys, bool isSequence, const QFont& font, const QColor& fill,
                                 const QColor& rule, const QColor& ink, QSize pixels) {
    return drawStrip(layOut(keys, isSequence, font), font, fill, rule, ink, pixels);
}

// Works only on its arguments and locals, which matters because Qt Quick may call an image
// provider from another thread.
QImage KeycapStripProvider::requestImage(const QString& id, QSize* size, const QSize& requestedSize) {
    const auto question = id.indexOf(QLatin1Char('?'));
    const QUrlQuery query(question < 0 ? QString() : id.mid(question + 1));
    const auto value = [&](const char* name) { return query.queryItemValue(QString::fromLatin1(name), QUrl::FullyDecoded); };
    const QStringList keys = query.allQueryItemValues(QStringLiteral("key"), QUrl::FullyDecoded);
    const bool isSequence = value("sequence") == QLatin1String("1");
    QFont font;
    font.fromString(value("font"));
    const auto strip = layOut(keys, isSequence, font);
    // A requested size with a zero or negative side counts as none, and the strip's own size
    // rounded up is used instead.
    const QSize pixels = requestedSize.isValid() && !requestedSize.isEmpty()
                             ? requestedSize
                             : QSize(int(std::ceil(strip.size.width())), int(std::ceil(strip.size.height())));
    if (size) *size = pixels;
    return drawStrip(strip, font, QColor(value("fill")), QColor(value("rule")), QColor(value("ink")), pixels);
}

}  // namespace corvane
