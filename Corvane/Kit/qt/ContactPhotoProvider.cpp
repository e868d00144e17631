/*
 * Serves contact photos that are already loaded, looked up by the address in the image id and
 * cropped to a disc. It starts no load itself: an address without a loaded photo gives a null
 * image.
 */
#include "Kit/qt/ContactPhotoProvider.h"

#include <QPainter>
#include <QPainterPath>
#include <QUrl>

#include "Kit/qt/ContactsDirectory.h"

namespace corvane {

ContactPhotoProvider::ContactPhotoProvider() : QQuickImageProvider(QQuickImageProvider::Image) {}

QImage ContactPhotoProvider::requestImage(const QString& id, QSize* size, const QSize& requestedSize) {
    // The revision after the last slash only makes a new name when the photo changes.
    const QString key = QUrl::fromPercentEncoding(id.section(QLatin1Char('/'), 0, 0).toUtf8());
    // Image requests can arrive on QML's loader thread, so the directory is only looked up here,
    // never made.
    const auto* directory = ContactsDirectory::sharedIfMade();
    QImage image = directory ? directory->photo(key) : QImage();
    if (image.isNull()) {
        if (size) *size = image.size();
        return image;
    }
    // The middle square, cut round: avatars show photos as discs.
    const QSize side = requestedSize.isValid() ? requestedSize : QSize(image.width(), image.height());
    // Fills the whole target and lets the longer side overhang: a 300x200 photo for 96x96 becomes
    // 144x96, and drawing it at x = -24 trims 24 pixels from each side.
    const QImage scaled = image.scaled(side, Qt::KeepAspectRatioByExpanding, Qt::SmoothTransformation);
    QImage round(side, QImage::Format_ARGB32_Premultiplied);
    // A new QImage has uninitialised pixels, and the corners outside the disc are never painted.
    round.fill(Qt::transparent);
    QPainter painter(&round);
    painter.setRenderHint(QPainter::Antialiasing);
    QPainterPath disc;
    disc.addEllipse(QRectF(QPointF(0, 0), side));
    painter.setClipPath(disc);
    painter.drawImage(QPoint((side.width() - scaled.width()) / 2, (side.height() - scaled.height()) / 2), scaled);
    painter.end();
    if (size) *size = round.size();
    return round;
}

}  // namespace corvane
