#pragma once
// How the organiser's QML models follow the store they are given: each reads the organiser again
// (its sync()) whenever the store announces an organiser change.
#include <QObject>
#include <QPointer>

#include "Kit/qt/StoreObject.h"

namespace corvane {

struct OrganizerFollower {
    // Points `store` at `next` and connects `owner`'s sync() to its organiser changes, dropping the
    // last connection; false, and nothing changed, when it pointed there already.
    template <class Owner>
    static bool follow(Owner* owner, QPointer<StoreObject>& store, QMetaObject::Connection& connection,
                       QObject* next) {
        auto* object = qobject_cast<StoreObject*>(next);
        if (object == store) return false;
        QObject::disconnect(connection);
        store = object;
        if (store) connection = QObject::connect(store, &StoreObject::organizerChanged, owner, &Owner::sync);
        return true;
    }
};

}  // namespace corvane
