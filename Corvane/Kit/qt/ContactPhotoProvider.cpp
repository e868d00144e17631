#include "Kit/qt/ContactPhotoProvider.h"

#include <QUrl>

#include "Kit/qt/ContactsDirectory.h"

namespace corvane {

ContactPhotoProvider::ContactPhotoProvider() : QQuickImageProvider(QQuickImageProvider::Image) {}

QImage ContactPhotoProvider::requestImage(const QString& id, QSize* size, const QSize& requestedSize) {
    // The revision after the last slash only makes a new name when the photo changes.
    const QString key = QUrl::fromPercentEncoding(id.section(QLatin1Char('/'), 0, 0).toUtf8());
    const auto* directory = ContactsDirectory::sharedIfMade();
    QImage image = directory ? directory->photo(key) : QImage();
    if (size) *size = image.size();
    if (!image.isNull() && requestedSize.isValid())
        image = image.scaled(requestedSize, Qt::KeepAspectRatioByExpanding, Qt::SmoothTransformation);
    return image;
}

}  // namespace corvane
