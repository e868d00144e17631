#pragma once
// The app's one window on the desktop's address books: Evolution Data Server's, over the session
// bus. It keeps the contacts that have e-mail addresses (for recipient suggestions), answers
// whether an address has a contact photo and loads it (avatars, the people card), and says in
// words whether contacts can be read. The desktop asks no permission for them: they are available
// when the address-book service runs or can be started, and otherwise the directory stays empty.
//
// Everything published lives on the main thread. Reads of the address books run one at a time on
// the directory's own worker thread, each with a fresh connection; results come back queued.
// Photos are only inline ones or local files: a photo given as a web address is never fetched.
#include <QHash>
#include <QImage>
#include <QMutex>
#include <QObject>
#include <QSet>
#include <QString>
#include <QThreadPool>

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "MessageList/ContactEntry.h"

class QDBusConnection;
class QQmlEngine;
class QTimer;

namespace corvane {

class ContactsDirectory : public QObject {
    Q_OBJECT
    Q_PROPERTY(bool available READ available NOTIFY changed)
    // "Allowed" while contacts can be read, "Not available" otherwise.
    Q_PROPERTY(QString authorizationText READ authorizationText NOTIFY changed)
    // "Contacts aren't available on this computer." when they can't be read; empty otherwise.
    Q_PROPERTY(QString unavailableText READ unavailableText NOTIFY changed)
    Q_PROPERTY(int photoRevision READ photoRevision NOTIFY changed)
public:
    enum class Status { unknown, available, unavailable };

    // The process's directory, on the session bus; made on first use.
    static ContactsDirectory& shared();
    // The shared directory once made, from any thread; null before.
    static const ContactsDirectory* sharedIfMade();
    // A directory of its own on `bus` (tests).
    explicit ContactsDirectory(const QDBusConnection& bus, QObject* parent = nullptr);
    ~ContactsDirectory() override;
    // QML's `Contacts` (the shared directory, made when a view first uses it) and its photos as
    // "image://contactphoto/...".
    static void install(QQmlEngine& engine);

    Status status() const { return status_; }
    bool available() const { return status_ == Status::available; }
    QString authorizationText() const;
    QString unavailableText() const;
    int photoRevision() const { return photoRevision_; }
    bool isLoading() const { return loading_; }
    // The contacts with at least one address, as the last read found them.
    const std::vector<ContactEntry>& entries() const { return entries_; }

    // The image source of the contact photo for `email` ("image://contactphoto/..."), or empty
    // while there is none. Never blocks: the first ask for an address with a photo starts its load,
    // and photoRevision grows once it is in.
    Q_INVOKABLE QString photoSource(const QString& email);
    // The loaded photo under a normalised address; null when none. Any thread (the image provider).
    QImage photo(const QString& key) const;

    // Reads the address books again, unless a read is running or contacts aren't available.
    void refresh();

Q_SIGNALS:
    void changed();
    // After every read of the address books (changed comes too).
    void entriesChanged();

private:
    struct Owner {
        std::string book;
        std::string contact;
    };

    void askBus();
    void publishStatus(Status status);
    void takeRead(std::vector<ContactEntry> entries, std::map<std::string, Owner> owners);
    void takePhoto(const QString& key, const QImage& image);
    void watchChanges();

    // Asked once whether the services are there.
    std::unique_ptr<QDBusConnection> bus_;
    Status status_ = Status::unknown;
    int answers_ = 0;
    bool foundRegistry_ = false;
    bool foundBooks_ = false;
    std::vector<ContactEntry> entries_;
    std::map<std::string, Owner> owners_;
    QSet<QString> requested_;
    mutable QMutex photosLock_;
    QHash<QString, QImage> photos_;
    int photoRevision_ = 0;
    // One more after every read: photos asked for before it are dropped when they arrive.
    int generation_ = 0;
    bool loading_ = false;
    // One thread: reads never overlap.
    QThreadPool queue_;
    // The change watch over the address books (the address-book module's), made once they are
    // found available, and the read it asks for once a burst of changes settles.
    void* watch_ = nullptr;
    QTimer* settle_ = nullptr;
};

}  // namespace corvane
