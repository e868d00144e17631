#include "Kit/qt/ContactsDirectory.h"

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
#include "Kit/qt/AfterFirstFrame.h"
#include "Kit/qt/AppModule.h"
#include "Kit/qt/ContactPhotoProvider.h"
#include "Kit/qt/ContactsModule.h"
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

QImage thumbnail(QImage image) {
    if (image.isNull() || (image.width() <= photoSide && image.height() <= photoSide)) return image;
    return image.scaled(photoSide, photoSide, Qt::KeepAspectRatioByExpanding, Qt::SmoothTransformation);
}

// The address-book module, loaded on first use; null when it can't be loaded.
const ContactsModule* contactsModule() {
    return AppModule::load<ContactsModule>("libcorvane_eds_contacts.so", "corvane_contacts_module");
}

// A contact's photo as an image; null when it has none or it is no image.
QImage decodedPhoto(const ContactsPhoto& photo) {
    QImage image;
    if (!photo.inlined.empty()) {
        image = PictureDecoder::decode(QByteArrayView(photo.inlined.data(), qsizetype(photo.inlined.size())),
                                       largestPhotoPixels);
    } else if (!photo.file.empty()) {
        const QString file = QString::fromStdString(photo.file);
        QFile read(file);
        const QFileInfo info(file);
        if (info.isFile() && info.size() <= largestPhotoFile && read.open(QIODevice::ReadOnly))
            image = PictureDecoder::decode(read.read(largestPhotoFile), largestPhotoPixels);
    }
    return thumbnail(std::move(image));
}

}  // namespace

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
    if (watch_) contactsModule()->stopWatch(watch_);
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
    // The watch loads the address-book libraries (some thirty, about 20 ms on this thread) and
    // starts the book service: at start the bus answers before the main window's first frame,
    // which comes first.
    if (available())
        afterFirstFrame(windowAboutToPaint(), *this, std::chrono::seconds(1), [this] { watchChanges(); });
}

void ContactsDirectory::refresh() {
    if (!available() || loading_) return;
    const auto* module = contactsModule();
    if (module == nullptr) return;
    loading_ = true;
    queue_.start([this, module] {
        auto index = ContactsIndex::build(module->readContacts());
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
    const auto* module = contactsModule();
    if (module == nullptr || watch_) return;
    settle_ = new QTimer(this);
    settle_->setSingleShot(true);
    settle_->setInterval(changeSettleMs);
    connect(settle_, &QTimer::timeout, this, &ContactsDirectory::refresh);
    watch_ = module->watch({.context = this,
                            .changed = [](void* directory) { static_cast<ContactsDirectory*>(directory)->settle_->start(); },
                            .ready = [](void* directory) { static_cast<ContactsDirectory*>(directory)->refresh(); }});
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
    const auto* module = contactsModule();
    if (module == nullptr) return {};
    requested_.insert(name);
    const std::string id = owner->second.book + '\n' + owner->second.contact;
    queue_.start([this, module, id, name, generation = generation_] {
        QImage image = decodedPhoto(module->readPhoto(id));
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
