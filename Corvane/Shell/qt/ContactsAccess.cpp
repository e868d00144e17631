/*
 * Reads both texts from the shared contacts directory and passes its changes on to QML.
 */
#include "Shell/qt/ContactsAccess.h"

#include "Kit/qt/ContactsDirectory.h"

namespace corvane {

ContactsDirectory& ContactsAccess::directory() const {
    auto& shared = ContactsDirectory::shared();
    // Connects on the first read only; otherwise each read would add a connection and repeat the
    // signal.
    if (!watching_) {
        watching_ = true;
        connect(&shared, &ContactsDirectory::changed, this, &ContactsAccess::changed);
    }
    return shared;
}

QString ContactsAccess::stateText() const { return directory().authorizationText(); }

QString ContactsAccess::detailText() const { return directory().unavailableText(); }

}  // namespace corvane
