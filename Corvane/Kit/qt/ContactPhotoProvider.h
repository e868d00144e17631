#pragma once
// Hands the contacts directory's loaded photos to QML as "image://contactphoto/<address>/<revision>"
// (the address percent-encoded, normalised), cut round: the shared directory's photoSource makes
// these names.
#include <QQuickImageProvider>

namespace corvane {

class ContactPhotoProvider : public QQuickImageProvider {
public:
    ContactPhotoProvider();
    QImage requestImage(const QString& id, QSize* size, const QSize& requestedSize) override;
};

}  // namespace corvane
