// The contacts directory's address-book module: Evolution Data Server's client library, loaded
// the first time the address books are read or watched.
#include "Kit/qt/ContactsModule.h"

#include <libebook/libebook.h>

namespace corvane {

namespace {

// Local backends keep inline photos as files of their own and hand out file:// addresses; remote
// addresses would be fetched from the internet and never are.
std::string localPhotoFile(const char* uri) {
    if (uri == nullptr || !g_str_has_prefix(uri, "file://")) return {};
    gchar* path = g_filename_from_uri(uri, nullptr, nullptr);
    if (path == nullptr) return {};
    std::string file(path);
    g_free(path);
    return file;
}

bool hasUsablePhoto(EContact* contact) {
    auto* photo = static_cast<EContactPhoto*>(e_contact_get(contact, E_CONTACT_PHOTO));
    if (photo == nullptr) return false;
    const bool usable = photo->type == E_CONTACT_PHOTO_TYPE_INLINED
                            ? photo->data.inlined.length > 0
                            : !localPhotoFile(photo->data.uri).empty();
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

// The photo of one contact, read again from its book; empty when it has none any more.
ContactsPhoto readPhoto(const std::string& id) {
    ContactsPhoto read;
    const auto split = id.find('\n');
    if (split == std::string::npos) return read;
    const std::string book = id.substr(0, split);
    const std::string uid = id.substr(split + 1);
    ESourceRegistry* registry = e_source_registry_new_sync(nullptr, nullptr);
    if (registry == nullptr) return read;
    if (ESource* source = e_source_registry_ref_source(registry, book.c_str())) {
        if (EBookClient* client = connectBook(source)) {
            EContact* contact = nullptr;
            if (e_book_client_get_contact_sync(client, uid.c_str(), &contact, nullptr, nullptr) && contact) {
                if (auto* photo = static_cast<EContactPhoto*>(e_contact_get(contact, E_CONTACT_PHOTO))) {
                    if (photo->type == E_CONTACT_PHOTO_TYPE_INLINED)
                        read.inlined.assign(reinterpret_cast<const char*>(photo->data.inlined.data),
                                            photo->data.inlined.length);
                    else
                        read.file = localPhotoFile(photo->data.uri);
                    e_contact_photo_free(photo);
                }
                g_object_unref(contact);
            }
            g_object_unref(client);
        }
        g_object_unref(source);
    }
    g_object_unref(registry);
    return read;
}

// The change watch: the registry's book list and a live view of every enabled book, on the main
// thread's GLib context (Qt's event loop runs it). Any change is reported to the directory.
// The first read waits until every book's view is up (or has failed), so that no change falls
// between the read and the watch.
struct ContactsWatch {
    // What the asynchronous calls hold: it outlives the watch, which clears it, so that a call that
    // comes back after the directory has gone does nothing.
    struct Token {
        ContactsWatch* watch;
    };

    ContactsWatchHooks hooks;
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
        static_cast<ContactsWatch*>(watch)->reportChange();
    }
    static void changedContacts(EBookClientView*, gpointer, gpointer watch) {
        static_cast<ContactsWatch*>(watch)->reportChange();
    }

    void reportChange() const { hooks.changed(hooks.context); }

    void start() {
        e_source_registry_new(cancellable, &ContactsWatch::registryReady, token);
    }

    void settled() {
        if (pending > 0 || readOnce) return;
        readOnce = true;
        hooks.ready(hooks.context);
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

void* startWatch(ContactsWatchHooks hooks) {
    auto* watch = new ContactsWatch;
    watch->hooks = hooks;
    watch->start();
    return watch;
}

void stopWatch(void* watch) { delete static_cast<ContactsWatch*>(watch); }

constexpr ContactsModule contactsModule{
    .readContacts = readContacts, .readPhoto = readPhoto, .watch = startWatch, .stopWatch = stopWatch};

}  // namespace

}  // namespace corvane

extern "C" __attribute__((visibility("default"))) const corvane::ContactsModule* corvane_contacts_module() {
    return &corvane::contactsModule;
}
