#include "Kit/qt/ContactsDirectory.h"

// Evolution Data Server's client library speaks GLib; Qt's keywords are off in this folder.
#include <libebook/libebook.h>

#include <QCoreApplication>

#include <atomic>
#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusPendingCallWatcher>
#include <QDBusPendingReply>
#include <QFile>
#include <QFileInfo>
#include <QQmlEngine>
#include <QtQml/qqml.h>
#include <QPointer>
#include <QStringList>
#include <QTimer>
#include <QUrl>

#include "Kit/core/ContactsIndex.h"
#include "Kit/qt/ContactPhotoProvider.h"
#include "Kit/qt/PictureDecoder.h"
#include "MIME/NormalizedAddress.h"

namespace corvane {

namespace {

constexpr auto registryService = "org.gnome.evolution.dataserver.Sources";
constexpr auto addressBookService = "org.gnome.evolution.dataserver.AddressBook";
// A photo file larger than this is not a contact's thumbnail; it is not read.
constexpr qint64 largestPhotoFile = 16 * 1024 * 1024;
// A photo of more pixels than this is not a contact's thumbnail; it is not decoded.
constexpr long long largestPhotoPixels = 4096LL * 4096;
// Photos are drawn at most at the people card's size; a larger one is kept at this side.
constexpr int photoSide = 192;
// Changes often come in bursts (a sync of a remote book): one read after they settle.
constexpr int changeSettleMs = 300;

// Local backends keep inline photos as files of their own and hand out file:// addresses; remote
// addresses would be fetched from the internet and never are.
QString localPhotoFile(const char* uri) {
    if (uri == nullptr || !g_str_has_prefix(uri, "file://")) return {};
    gchar* path = g_filename_from_uri(uri, nullptr, nullptr);
    if (path == nullptr) return {};
    const QString file = QString::fromUtf8(path);
    g_free(path);
    return file;
}

bool hasUsablePhoto(EContact* contact) {
    auto* photo = static_cast<EContactPhoto*>(e_contact_get(contact, E_CONTACT_PHOTO));
    if (photo == nullptr) return false;
    const bool usable = photo->type == E_CONTACT_PHOTO_TYPE_INLINED
                            ? photo->data.inlined.length > 0
                            : !localPhotoFile(photo->data.uri).isEmpty();
    e_contact_photo_free(photo);
    return usable;
}

std::string text(EContact* contact, EContactField field) {
    const auto* value = static_cast<const char*>(e_contact_get_const(contact, field));
    return value ? value : "";
}

// The id of a contact across books: the book's uid and the contact's.
std::string contactId(const char* book, const char* contact) { return std::string(book) + '\n' + contact; }

EBookClient* connectBook(ESource* source) {
    // Local books never report themselves connected: no waiting for it.
    EClient* client = e_book_client_connect_sync(source, static_cast<guint32>(-1), nullptr, nullptr);
    return client ? E_BOOK_CLIENT(client) : nullptr;
}

// Every enabled address book, in the registry's order; a book that can't be opened or read is left
// out. Without the registry, nothing.
std::vector<DirectoryContact> readContacts() {
    std::vector<DirectoryContact> contacts;
    ESourceRegistry* registry = e_source_registry_new_sync(nullptr, nullptr);
    if (registry == nullptr) return contacts;
    GList* sources = e_source_registry_list_enabled(registry, E_SOURCE_EXTENSION_ADDRESS_BOOK);
    for (GList* item = sources; item; item = item->next) {
        auto* source = E_SOURCE(item->data);
        EBookClient* client = connectBook(source);
        if (client == nullptr) continue;
        GSList* found = nullptr;
        if (e_book_client_get_contacts_sync(client, "", &found, nullptr, nullptr)) {
            for (GSList* entry = found; entry; entry = entry->next) {
                auto* contact = E_CONTACT(entry->data);
                DirectoryContact read;
                read.id = contactId(e_source_get_uid(source), text(contact, E_CONTACT_UID).c_str());
                read.fullName = text(contact, E_CONTACT_FULL_NAME);
                read.organization = text(contact, E_CONTACT_ORG);
                auto* emails = static_cast<GList*>(e_contact_get(contact, E_CONTACT_EMAIL));
                for (GList* email = emails; email; email = email->next)
                    if (email->data) read.emails.emplace_back(static_cast<const char*>(email->data));
                g_list_free_full(emails, g_free);
                read.hasPhoto = !read.emails.empty() && hasUsablePhoto(contact);
                contacts.push_back(std::move(read));
            }
            g_slist_free_full(found, g_object_unref);
        }
        g_object_unref(client);
    }
    g_list_free_full(sources, g_object_unref);
    g_object_unref(registry);
    return contacts;
}

QImage thumbnail(QImage image) {
    if (image.isNull() || (image.width() <= photoSide && image.height() <= photoSide)) return image;
    return image.scaled(photoSide, photoSide, Qt::KeepAspectRatioByExpanding, Qt::SmoothTransformation);
}

// The photo of one contact, read again from its book; null when it has none any more or it is no
// image.
QImage readPhoto(const std::string& id) {
    const auto split = id.find('\n');
    if (split == std::string::npos) return {};
    const std::string book = id.substr(0, split);
    const std::string uid = id.substr(split + 1);
    ESourceRegistry* registry = e_source_registry_new_sync(nullptr, nullptr);
    if (registry == nullptr) return {};
    QImage image;
    if (ESource* source = e_source_registry_ref_source(registry, book.c_str())) {
        if (EBookClient* client = connectBook(source)) {
            EContact* contact = nullptr;
            if (e_book_client_get_contact_sync(client, uid.c_str(), &contact, nullptr, nullptr) && contact) {
                if (auto* photo = static_cast<EContactPhoto*>(e_contact_get(contact, E_CONTACT_PHOTO))) {
                    if (photo->type == E_CONTACT_PHOTO_TYPE_INLINED) {
                        const QByteArrayView bytes(photo->data.inlined.data,
                                                   static_cast<qsizetype>(photo->data.inlined.length));
                        image = PictureDecoder::decode(bytes, largestPhotoPixels);
                    } else if (const QString file = localPhotoFile(photo->data.uri); !file.isEmpty()) {
                        QFile read(file);
                        const QFileInfo info(file);
                        if (info.isFile() && info.size() <= largestPhotoFile && read.open(QIODevice::ReadOnly))
                            image = PictureDecoder::decode(read.read(largestPhotoFile), largestPhotoPixels);
                    }
                    e_contact_photo_free(photo);
                }
                g_object_unref(contact);
            }
            g_object_unref(client);
        }
        g_object_unref(source);
    }
    g_object_unref(registry);
    return thumbnail(std::move(image));
}

}  // namespace

// The change watch: the registry's book list and a live view of every enabled book, on the main
// thread's GLib context (Qt's event loop runs it). Any change asks the directory to read again.
// The first read waits until every book's view is up (or has failed), so that no change falls
// between the read and the watch.
struct ContactsWatch {
    // What the asynchronous calls hold: it outlives the watch, which clears it, so that a call that
    // comes back after the directory has gone does nothing.
    struct Token {
        ContactsWatch* watch;
    };

    ContactsDirectory* directory = nullptr;
    QTimer settle;
    Token* token = new Token{this};
    GCancellable* cancellable = g_cancellable_new();
    ESourceRegistry* registry = nullptr;
    std::vector<EBookClient*> clients;
    std::vector<EBookClientView*> views;
    // Books whose view is still being set up; the first read comes once none is.
    int pending = 0;
    bool readOnce = false;

    ~ContactsWatch() {
        token->watch = nullptr;  // the token (and the cancelled cancellable) stay for late replies
        g_cancellable_cancel(cancellable);
        for (auto* view : views) {
            g_signal_handlers_disconnect_by_data(view, this);
            e_book_client_view_stop(view, nullptr);
            g_object_unref(view);
        }
        for (auto* client : clients) g_object_unref(client);
        if (registry) {
            g_signal_handlers_disconnect_by_data(registry, this);
            g_object_unref(registry);
        }
    }

    static void changedSource(ESourceRegistry*, ESource*, gpointer watch) {
        static_cast<ContactsWatch*>(watch)->settle.start();
    }
    static void changedContacts(EBookClientView*, gpointer, gpointer watch) {
        static_cast<ContactsWatch*>(watch)->settle.start();
    }

    void start() {
        settle.setSingleShot(true);
        settle.setInterval(changeSettleMs);
        QObject::connect(&settle, &QTimer::timeout, directory, [d = directory] { d->refresh(); });
        e_source_registry_new(cancellable, &ContactsWatch::registryReady, token);
    }

    void settled() {
        if (pending > 0 || readOnce) return;
        readOnce = true;
        directory->refresh();
    }
    void bookDone() {
        --pending;
        settled();
    }

    static void registryReady(GObject*, GAsyncResult* result, gpointer data) {
        ESourceRegistry* registry = e_source_registry_new_finish(result, nullptr);
        ContactsWatch* watch = static_cast<Token*>(data)->watch;
        if (watch == nullptr) {
            if (registry) g_object_unref(registry);
            return;
        }
        if (registry == nullptr) return watch->settled();  // the service went away: the read finds nothing
        watch->registry = registry;
        for (const char* signal : {"source-added", "source-removed", "source-changed", "source-enabled", "source-disabled"})
            g_signal_connect(registry, signal, G_CALLBACK(&ContactsWatch::changedSource), watch);
        GList* sources = e_source_registry_list_enabled(registry, E_SOURCE_EXTENSION_ADDRESS_BOOK);
        for (GList* item = sources; item; item = item->next) {
            ++watch->pending;
            e_book_client_connect(E_SOURCE(item->data), static_cast<guint32>(-1), watch->cancellable,
                                  &ContactsWatch::bookReady, data);
        }
        g_list_free_full(sources, g_object_unref);
        watch->settled();
    }

    static void bookReady(GObject*, GAsyncResult* result, gpointer data) {
        EClient* client = e_book_client_connect_finish(result, nullptr);
        ContactsWatch* watch = static_cast<Token*>(data)->watch;
        if (watch == nullptr) {
            if (client) g_object_unref(client);
            return;
        }
        if (client == nullptr) return watch->bookDone();
        watch->clients.push_back(E_BOOK_CLIENT(client));
        // Every contact: the view reports any that is added, changed or removed.
        e_book_client_get_view(E_BOOK_CLIENT(client), "(contains \"x-evolution-any-field\" \"\")", watch->cancellable,
                               &ContactsWatch::viewReady, data);
    }

    static void viewReady(GObject* client, GAsyncResult* result, gpointer data) {
        EBookClientView* view = nullptr;
        const bool made = e_book_client_get_view_finish(E_BOOK_CLIENT(client), result, &view, nullptr) && view;
        ContactsWatch* watch = static_cast<Token*>(data)->watch;
        if (watch == nullptr) {
            if (view) g_object_unref(view);
            return;
        }
        if (!made) return watch->bookDone();
        watch->views.push_back(view);
        // Only changes matter: the first read comes after the view is up.
        e_book_client_view_set_flags(view, E_BOOK_CLIENT_VIEW_FLAGS_NONE, nullptr);
        for (const char* signal : {"objects-added", "objects-modified", "objects-removed"})
            g_signal_connect(view, signal, G_CALLBACK(&ContactsWatch::changedContacts), watch);
        e_book_client_view_start(view, nullptr);
        watch->bookDone();
    }
};

namespace {
std::atomic<ContactsDirectory*> sharedDirectory{nullptr};
}  // namespace

ContactsDirectory& ContactsDirectory::shared() {
    static auto* directory = [] {
        // Kept for the process's life and never deleted: its destructor would wait for a read that
        // a stuck address-book service may never finish, and hold up quitting.
        auto* made = new ContactsDirectory(QDBusConnection::sessionBus());
        sharedDirectory = made;
        return made;
    }();
    return *directory;
}

const ContactsDirectory* ContactsDirectory::sharedIfMade() { return sharedDirectory.load(); }

void ContactsDirectory::install(QQmlEngine& engine) {
    qmlRegisterSingletonType<ContactsDirectory>("Corvane.Kit", 1, 0, "Contacts", [](QQmlEngine*, QJSEngine*) -> QObject* {
        auto* directory = &shared();
        QQmlEngine::setObjectOwnership(directory, QQmlEngine::CppOwnership);
        return directory;
    });
    // The provider is asked only for photos a view named, so once the shared directory is made.
    engine.addImageProvider(QStringLiteral("contactphoto"), new ContactPhotoProvider);
}

ContactsDirectory::ContactsDirectory(const QDBusConnection& bus, QObject* parent)
    : QObject(parent), bus_(std::make_unique<QDBusConnection>(bus)) {
    queue_.setMaxThreadCount(1);
    askBus();
}

ContactsDirectory::~ContactsDirectory() {
    queue_.clear();
    queue_.waitForDone();
    delete static_cast<ContactsWatch*>(watch_);
}

QString ContactsDirectory::authorizationText() const {
    return available() ? QStringLiteral("Allowed") : QStringLiteral("Not available");
}

QString ContactsDirectory::unavailableText() const {
    return status_ == Status::unavailable ? QStringLiteral("Contacts aren't available on this computer.") : QString();
}

void ContactsDirectory::askBus() {
    if (!bus_->isConnected()) {
        publishStatus(Status::unavailable);
        return;
    }
    // The registry and the address-book factory, running now or startable on demand.
    for (const auto* method : {"ListNames", "ListActivatableNames"}) {
        const auto call = QDBusMessage::createMethodCall(QStringLiteral("org.freedesktop.DBus"),
                                                         QStringLiteral("/org/freedesktop/DBus"),
                                                         QStringLiteral("org.freedesktop.DBus"), QString::fromLatin1(method));
        auto* watcher = new QDBusPendingCallWatcher(bus_->asyncCall(call), this);
        connect(watcher, &QDBusPendingCallWatcher::finished, this, [this](QDBusPendingCallWatcher* done) {
            done->deleteLater();
            const QDBusPendingReply<QStringList> reply = *done;
            // Either may be running while the other is only startable: the two lists count together.
            if (!reply.isError()) {
                for (const QString& name : reply.value()) {
                    foundRegistry_ = foundRegistry_ || name.startsWith(QLatin1String(registryService));
                    foundBooks_ = foundBooks_ || name.startsWith(QLatin1String(addressBookService));
                }
            }
            const bool found = foundRegistry_ && foundBooks_;
            if ((++answers_ == 2 || found) && status_ == Status::unknown)
                publishStatus(found ? Status::available : Status::unavailable);
        });
    }
}

void ContactsDirectory::publishStatus(Status status) {
    status_ = status;
    Q_EMIT changed();
    if (available()) watchChanges();
}

void ContactsDirectory::refresh() {
    if (!available() || loading_) return;
    loading_ = true;
    queue_.start([this] {
        auto index = ContactsIndex::build(readContacts());
        QMetaObject::invokeMethod(
            this,
            [this, entries = std::move(index.entries), owners = std::move(index.photoOwners)]() mutable {
                std::map<std::string, Owner> byAddress;
                for (auto& [address, id] : owners) {
                    const auto split = id.find('\n');
                    byAddress[address] = {id.substr(0, split), id.substr(split + 1)};
                }
                takeRead(std::move(entries), std::move(byAddress));
            },
            Qt::QueuedConnection);
    });
}

void ContactsDirectory::takeRead(std::vector<ContactEntry> entries, std::map<std::string, Owner> owners) {
    loading_ = false;
    entries_ = std::move(entries);
    owners_ = std::move(owners);
    {
        QMutexLocker lock(&photosLock_);
        photos_.clear();
    }
    requested_.clear();
    ++generation_;
    ++photoRevision_;
    Q_EMIT changed();
    Q_EMIT entriesChanged();
}

void ContactsDirectory::watchChanges() {
    auto* watch = new ContactsWatch;
    watch->directory = this;
    watch_ = watch;
    watch->start();
}

QString ContactsDirectory::photoSource(const QString& email) {
    if (!available()) return {};
    const auto key = normalizedAddress(email.toStdString());
    if (!key) return {};
    const QString name = QString::fromStdString(*key);
    const QString source = QStringLiteral("image://contactphoto/") + QString::fromLatin1(QUrl::toPercentEncoding(name)) +
                           QStringLiteral("/") + QString::number(photoRevision_);
    {
        QMutexLocker lock(&photosLock_);
        if (photos_.contains(name)) return source;
    }
    const auto owner = owners_.find(*key);
    if (owner == owners_.end() || requested_.contains(name)) return {};
    requested_.insert(name);
    const std::string id = owner->second.book + '\n' + owner->second.contact;
    queue_.start([this, id, name, generation = generation_] {
        QImage image = readPhoto(id);
        QMetaObject::invokeMethod(
            this, [this, name, generation, image = std::move(image)] {
                // A photo asked for before the last read may be of a contact since changed.
                if (generation == generation_) takePhoto(name, image);
            },
            Qt::QueuedConnection);
    });
    return {};
}

void ContactsDirectory::takePhoto(const QString& key, const QImage& image) {
    if (image.isNull()) return;
    {
        QMutexLocker lock(&photosLock_);
        photos_.insert(key, image);
    }
    ++photoRevision_;
    Q_EMIT changed();
}

QImage ContactsDirectory::photo(const QString& key) const {
    QMutexLocker lock(&photosLock_);
    return photos_.value(key);
}

}  // namespace corvane
