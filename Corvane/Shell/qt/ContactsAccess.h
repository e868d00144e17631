#pragma once
// The contacts row of the privacy settings: whether the app can read the desktop's address book,
// as the shared contacts directory finds it. The desktop asks no permission for it, so the row
// only says "Allowed" or "Not available", and why when it is not. The directory is made when the
// row is first read, not when the app starts.
#include <QObject>
#include <QString>

namespace corvane {

class ContactsDirectory;

class ContactsAccess : public QObject {
    Q_OBJECT
    Q_PROPERTY(QString stateText READ stateText NOTIFY changed)
    // "Contacts aren't available on this computer." when they can't be read; empty otherwise.
    Q_PROPERTY(QString detailText READ detailText NOTIFY changed)
public:
    using QObject::QObject;

    QString stateText() const;
    QString detailText() const;

Q_SIGNALS:
    void changed();

private:
    ContactsDirectory& directory() const;

    mutable bool watching_ = false;
};

}  // namespace corvane
