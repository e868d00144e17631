/*
 * Strict parsing rejects malformed links instead of repairing them, and an invalid one never
 * reaches the desktop.
 */
#include "qt/QtURLOpener.h"

#include <QDesktopServices>
#include <QUrl>

namespace corvane {

bool QtURLOpener::open(std::string_view url) {
    const QUrl target(QString::fromUtf8(url.data(), static_cast<qsizetype>(url.size())), QUrl::StrictMode);
    return target.isValid() && QDesktopServices::openUrl(target);
}

}  // namespace corvane
