// The contacts directory against a real Evolution Data Server of the test's own (tests/fixtures/
// eds): the entries it reads, the photos it loads (inline ones, never a web address), a change in
// the address book read again; and without the service, the words and an empty directory.
#include "Kit/qt/ContactsDirectory.h"

#include <gtest/gtest.h>

#include <time.h>

#include <QByteArray>
#include <QDBusConnection>
#include <QQuickWindow>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <string_view>
#include <thread>

#include "Kit/qt/AppModule.h"
#include "Kit/tests/PrivateTestBus.h"
#include "Kit/tests/QtTestApp.h"
#include "Support/tests/PeakMemory.h"
#include "eds/EdsSession.h"
#include "pdf/HostilePdf.h"

namespace corvane {
namespace {

// A 2x2 PNG.
constexpr auto photoPNG =
    "iVBORw0KGgoAAAANSUhEUgAAAAIAAAACCAIAAAD91JpzAAAAEElEQVR4nGNQaLgARAwQCgAljgXBJLNPngAAAABJRU5ErkJggg==";

std::string vcard(const std::string& lines) { return "BEGIN:VCARD\r\nVERSION:3.0\r\n" + lines + "END:VCARD\r\n"; }

// The bus of every test's address-book services, one for the process: GLib and Qt keep the first
// session bus they meet, so each test's services start on this one, anew and empty, and the
// directory asks it by a name of its own. Its daemon ends with the process.
const std::string& contactsBusAddress() {
    // Held, never ended: a static the leak checker sees as still in use.
    static const test::PrivateTestBus* const bus = [] {
        const auto* made = new test::PrivateTestBus;
        ::setenv("DBUS_SESSION_BUS_ADDRESS", made->address().c_str(), 1);
        return made;
    }();
    static const std::string address = bus->address();
    return address;
}

QDBusConnection contactsBus() {
    return QDBusConnection::connectToBus(QString::fromStdString(contactsBusAddress()),
                                         QStringLiteral("contacts"));
}

std::vector<ContactEntry> sorted(std::vector<ContactEntry> entries) {
    std::sort(entries.begin(), entries.end(), [](const auto& a, const auto& b) { return a.name < b.name; });
    return entries;
}

TEST(ContactsDirectory, ReadsTheAddressBookLoadsInlinePhotosOnlyAndFollowsChanges) {
    test::qtApp();
    const fixtures::EdsSession eds(contactsBusAddress());
    eds.addContact(vcard("FN:Cleo Park\r\nEMAIL;TYPE=INTERNET:Cleo@Example.test\r\nEMAIL;TYPE=INTERNET:cleo.work@example.test\r\n"
                         "PHOTO;ENCODING=b;TYPE=PNG:" + std::string(photoPNG) + "\r\n"));
    eds.addContact(vcard("ORG:Acme Supplies\r\nEMAIL;TYPE=INTERNET:orders@acme.test\r\n"));
    eds.addContact(vcard("FN:Nobody Mailable\r\nTEL:+1 555 0100\r\n"));
    // A photo given as a web address would be fetched from the internet: it never counts.
    eds.addContact(vcard("FN:Webb Photo\r\nEMAIL;TYPE=INTERNET:webb@example.test\r\n"
                         "PHOTO;VALUE=uri:https://photos.example.invalid/webb.png\r\n"));

    ContactsDirectory directory(contactsBus());
    ASSERT_TRUE(test::runUntil([&] { return directory.entries().size() == 3; }));
    EXPECT_EQ(sorted(directory.entries()),
              (std::vector<ContactEntry>{{"Acme Supplies", {"orders@acme.test"}},
                                         {"Cleo Park", {"Cleo@Example.test", "cleo.work@example.test"}},
                                         {"Webb Photo", {"webb@example.test"}}}));
    EXPECT_EQ(directory.authorizationText(), "Allowed");
    EXPECT_EQ(directory.unavailableText(), "");

    // The first ask starts the load; the photo is there once the revision moved on, under the
    // address in any spelling.
    const int before = directory.photoRevision();
    EXPECT_EQ(directory.photoSource(" <CLEO@example.test> "), "");
    ASSERT_TRUE(test::runUntil([&] { return directory.photoRevision() > before; }));
    const QString source = directory.photoSource("cleo@example.test");
    EXPECT_TRUE(source.startsWith("image://contactphoto/")) << source.toStdString();
    EXPECT_EQ(directory.photoSource("<Cleo@Example.test>"), source);
    EXPECT_EQ(directory.photo("cleo@example.test").size(), QSize(2, 2));
    for (const char* none : {"webb@example.test", "orders@acme.test", "cleo"})
        EXPECT_EQ(directory.photoSource(none), "") << none;

    // A contact added meanwhile is read in, and the photos are loaded afresh.
    const int read = directory.photoRevision();
    eds.addContact(vcard("FN:Dana Reyes\r\nEMAIL;TYPE=INTERNET:dana@example.test\r\n"));
    ASSERT_TRUE(test::runUntil([&] { return directory.entries().size() == 4; }));
    EXPECT_GT(directory.photoRevision(), read);
    EXPECT_TRUE(directory.photo("cleo@example.test").isNull());
}

bool addressBookModuleMapped() {
    std::ifstream maps("/proc/self/maps");
    return std::string(std::istreambuf_iterator<char>(maps), {}).find("libcorvane_eds_contacts.so") != std::string::npos;
}

// Every ask for the address-book module: the only way to its libraries, counted also where an
// earlier test of this process loaded them already.
std::atomic<int> addressBookModuleAsks{0};

void countAddressBookModuleAsks(const char* file) {
    if (std::string_view(file) == "libcorvane_eds_contacts.so") ++addressBookModuleAsks;
}

// At start the bus answers before the main window's first frame: the address books' libraries (some
// thirty) and their service wait for that frame instead of holding it up.
TEST(ContactsDirectory, LoadsTheAddressBooksOnlyOnceAShownWindowHasPaintedItsFirstFrame) {
    test::qtApp();
    const fixtures::EdsSession eds(contactsBusAddress());
    eds.addContact(vcard("FN:Cleo Park\r\nEMAIL;TYPE=INTERNET:cleo@example.test\r\n"));
    addressBookModuleAsks = 0;
    AppModule::watchAsks(countAddressBookModuleAsks);
    QQuickWindow window;
    window.resize(200, 100);
    window.show();
    ContactsDirectory directory(contactsBus());
    // The bus's answers alone, as the start runs the store's steps before the window paints.
    QDeadlineTimer deadline(std::chrono::seconds(20));
    while (directory.status() == ContactsDirectory::Status::unknown && !deadline.hasExpired()) {
        QCoreApplication::sendPostedEvents(nullptr, QEvent::MetaCall);
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    ASSERT_TRUE(directory.available());
    EXPECT_EQ(addressBookModuleAsks, 0);
    // Once the window has painted, the books are read.
    ASSERT_TRUE(test::runUntil([&] { return directory.entries().size() == 1; }));
    EXPECT_GT(addressBookModuleAsks, 0);
    EXPECT_TRUE(addressBookModuleMapped());
    AppModule::watchAsks(nullptr);
}

// The process's processor time, all its threads together: what work here costs, however busy the
// machine is with other work.
std::chrono::milliseconds contactsProcessorTime() {
    timespec used{};
    ::clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &used);
    return std::chrono::seconds(used.tv_sec) +
           std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::nanoseconds(used.tv_nsec));
}

// A "photo" is decoded as a picture by its own bytes, within a pixel bound: a PDF whose page draws
// itself, given as a PNG photo, runs no document renderer, and a PNG whose header claims 1e10
// pixels is refused unread. Neither shows, and loading them costs neither memory nor time.
TEST(ContactsDirectory, HostilePhotosAreNotDecodedAsDocumentsOrBeyondTheirPixels) {
    test::qtApp();
    const fixtures::EdsSession eds(contactsBusAddress());
    const QByteArray pdf = QByteArray::fromStdString(fixtures::selfDrawingFormPdf());
    // A 100000 x 100000 PNG header, then no image data.
    const QByteArray huge = QByteArray::fromHex("89504e470d0a1a0a0000000d49484452000186a0000186a00806000000") +
                            QByteArray(4, '\0');
    struct Case {
        const char* address;
        QByteArray photo;
    };
    // Photos load one after another: the good one last shows when the others were read.
    const Case cases[] = {{"form@example.test", pdf},
                          {"huge@example.test", huge},
                          {"good@example.test", QByteArray::fromBase64(photoPNG)}};
    for (const Case& c : cases)
        eds.addContact(vcard(std::string("FN:") + c.address + "\r\nEMAIL;TYPE=INTERNET:" + c.address +
                             "\r\nPHOTO;ENCODING=b;TYPE=PNG:" + c.photo.toBase64().toStdString() + "\r\n"));
    ContactsDirectory directory(contactsBus());
    // Reading a book of several photos takes the services a while on a busy machine: guards, not timings.
    ASSERT_TRUE(test::runUntil([&] { return directory.entries().size() == 3; }, std::chrono::seconds(60)));
    const long before = testing::peakMegabytes();
    const auto startedAt = contactsProcessorTime();
    for (const Case& c : cases) EXPECT_EQ(directory.photoSource(c.address), "") << c.address;
    ASSERT_TRUE(test::runUntil([&] { return !directory.photo("good@example.test").isNull(); }, std::chrono::seconds(60)));
    for (const Case& c : {cases[0], cases[1]}) {
        EXPECT_EQ(directory.photoSource(c.address), "") << c.address;
        EXPECT_TRUE(directory.photo(c.address).isNull()) << c.address;
    }
    EXPECT_LT(contactsProcessorTime() - startedAt, std::chrono::seconds(5));
    EXPECT_LT(testing::peakMegabytes() - before, 64);
}

TEST(ContactsDirectory, WithoutTheServiceItSaysContactsArentAvailableAndStaysEmpty) {
    test::qtApp();
    const test::PrivateTestBus bare;
    {
        ContactsDirectory directory(
            QDBusConnection::connectToBus(QString::fromStdString(bare.address()), "bare"));
        ASSERT_TRUE(test::runUntil([&] { return directory.status() != ContactsDirectory::Status::unknown; }));
        EXPECT_EQ(directory.unavailableText(), "Contacts aren't available on this computer.");
        EXPECT_EQ(directory.authorizationText(), "Not available");
        directory.refresh();
        EXPECT_FALSE(directory.isLoading());
        EXPECT_TRUE(directory.entries().empty());
        EXPECT_EQ(directory.photoSource("cleo@example.test"), "");
    }
    QDBusConnection::disconnectFromBus("bare");
}

// The registry usually runs with the desktop while the address-book factory is started on demand:
// contacts are available when each is either running or startable, and not without the registry.
TEST(ContactsDirectory, CountsAServiceThatIsRunningOrStartable) {
    test::qtApp();
    struct Case {
        const char* name;
        bool registryRuns;
        bool booksStartable;
        ContactsDirectory::Status expected;
    };
    for (const auto& c : {Case{"registry running, books startable", true, true, ContactsDirectory::Status::available},
                          Case{"books startable, no registry", false, true, ContactsDirectory::Status::unavailable}}) {
        char folder[] = "/tmp/contacts-services.XXXXXX";
        ASSERT_NE(::mkdtemp(folder), nullptr);
        // Never started: the directory only asks which names could be.
        std::ofstream(std::string(folder) + "/books.service")
            << "[D-BUS Service]\nName=org.gnome.evolution.dataserver.AddressBook10\nExec=/bin/false\n";
        std::optional<test::PrivateTestBus> bus;
        bus.emplace(c.booksStartable ? std::string(folder) : std::string());
        const QString name = QString::fromLatin1(c.name);
        auto connection = QDBusConnection::connectToBus(QString::fromStdString(bus->address()), name);
        if (c.registryRuns) {
            EXPECT_TRUE(connection.registerService("org.gnome.evolution.dataserver.Sources5"));
        }
        {
            ContactsDirectory directory(connection);
            ASSERT_TRUE(test::runUntil([&] { return directory.status() != ContactsDirectory::Status::unknown; }));
            EXPECT_EQ(directory.status(), c.expected) << c.name;
        }
        QDBusConnection::disconnectFromBus(name);
        bus.reset();
        std::filesystem::remove_all(folder);
    }
}

}  // namespace
}  // namespace corvane
