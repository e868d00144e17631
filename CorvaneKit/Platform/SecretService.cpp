/*
 * Stores, finds, changes and deletes keyring items through libsecret's blocking calls. Each public
 * operation first gets the service proxy from Impl, which connects on first use and keeps the
 * proxy for later calls. Search, update and remove then fetch the matches by attributes and apply
 * the caller's filter here, while create goes to the default collection. GLib results are held in
 * small owners that release them on every return path. Failures are translated into the four error
 * kinds, and one that means the service is gone also drops the kept proxy.
 */
#include "Platform/SecretService.h"
#include "Platform/PrivateBusConnection.h"

#include <libsecret/secret.h>

#include <mutex>

#ifndef CORVANE_TEAM_IDENTIFIER
#define CORVANE_TEAM_IDENTIFIER "CORVANE"
#endif

namespace corvane {

namespace {

// Our items' schema. Its name is not matched on search, so items other programs wrote with the
// same attributes (secret-tool's generic schema, older builds) are found too.
const SecretSchema* schema() {
    // Built once and kept for the life of the process, so the returned pointer stays valid. The
    // zero-filled start matters: libsecret reads the attribute list up to the first entry without
    // a name.
    static const SecretSchema value = [] {
        SecretSchema s{};
        s.name = "app.tandrel.corvane.Secret";
        s.flags = SECRET_SCHEMA_DONT_MATCH_NAME;
        const char* names[] = {SecretService::serviceAttribute, SecretService::accountAttribute,
                               SecretService::accessGroupAttribute, SecretService::descriptionAttribute,
                               SecretService::markerAttribute};
        for (std::size_t i = 0; i < std::size(names); ++i) {
            s.attributes[i].name = names[i];
            s.attributes[i].type = SECRET_SCHEMA_ATTRIBUTE_STRING;
        }
        return s;
    }();
    return &value;
}

// Frees the GError when the scope ends. One holder may serve several calls in a row only because
// each failure returns before the next call: GLib expects the error to be null on entry.
struct ErrorHolder {
    GError* error = nullptr;
    ~ErrorHolder() {
        if (error) g_error_free(error);
    }
    GError** out() { return &error; }
};

// Holds one GLib reference or allocation and releases it with Free, skipping null. Copying is
// deleted because two owners would release the same value twice; that also rules out moving, so
// functions fill an owner passed by reference.
template <class T, void (*Free)(T*)>
struct Owned {
    T* value = nullptr;
    explicit Owned(T* v = nullptr) : value(v) {}
    ~Owned() {
        if (value) Free(value);
    }
    Owned(const Owned&) = delete;
    Owned& operator=(const Owned&) = delete;
    T* get() const { return value; }
    explicit operator bool() const { return value != nullptr; }
};

void unrefObject(GObject* object) { g_object_unref(object); }
void unrefTable(GHashTable* table) { g_hash_table_unref(table); }
void unrefValue(SecretValue* value) { secret_value_unref(value); }
void freeString(gchar* text) { g_free(text); }
// Drops the reference on each item as well as the list nodes. Item pointers taken from the list
// are therefore valid only while its owner lives.
void freeItems(GList* list) { g_list_free_full(list, g_object_unref); }

using OwnedTable = Owned<GHashTable, unrefTable>;
using OwnedValue = Owned<SecretValue, unrefValue>;
using OwnedString = Owned<gchar, freeString>;
using OwnedItems = Owned<GList, freeItems>;

// Sorts a GLib error into one of our kinds. Domain and code are tested together because codes are
// unique only within their domain; whatever matches no case ends as failed with its message kept.
SecretServiceError errorFrom(GError* error) {
    std::string message = error ? error->message : "unknown error";
    if (!error) return {SecretServiceError::Kind::failed, message};
    if (g_dbus_error_is_remote_error(error)) {
        // Cuts the prefix GDBus puts before a remote error's text, so
        // "GDBus.Error:org.example.Name: text" becomes "text". The message has to be copied again
        // afterwards, while domain and code stay as they were.
        g_dbus_error_strip_remote_error(error);
        message = error->message;
    }
    if (error->domain == G_DBUS_ERROR) {
        switch (error->code) {
            case G_DBUS_ERROR_SERVICE_UNKNOWN:
            case G_DBUS_ERROR_NAME_HAS_NO_OWNER:
            case G_DBUS_ERROR_NO_SERVER:
            case G_DBUS_ERROR_DISCONNECTED:
            case G_DBUS_ERROR_SPAWN_EXEC_FAILED:
            case G_DBUS_ERROR_SPAWN_FAILED:
            case G_DBUS_ERROR_SPAWN_CHILD_EXITED:
            case G_DBUS_ERROR_SPAWN_SERVICE_NOT_FOUND:
            case G_DBUS_ERROR_SPAWN_SERVICE_INVALID:
            case G_DBUS_ERROR_FILE_NOT_FOUND:
                return {SecretServiceError::Kind::unavailable, message};
            case G_DBUS_ERROR_ACCESS_DENIED:
            case G_DBUS_ERROR_AUTH_FAILED:
                return {SecretServiceError::Kind::refused, message};
            default: break;
        }
    }
    if (error->domain == G_IO_ERROR && error->code == G_IO_ERROR_CLOSED) {
        return {SecretServiceError::Kind::unavailable, message};
    }
    if (error->domain == SECRET_ERROR && error->code == SECRET_ERROR_IS_LOCKED) {
        return {SecretServiceError::Kind::locked, message};
    }
    return {SecretServiceError::Kind::failed, message};
}

// The table is made without free functions, so releasing it leaves the map's strings alone. The
// casts only satisfy GLib's untyped pointers; hashing and comparing just read the text.
GHashTable* tableOf(const SecretService::Attributes& attributes) {
    // Borrowed strings: the table lives no longer than the map it points into.
    GHashTable* table = g_hash_table_new(g_str_hash, g_str_equal);
    for (const auto& [name, value] : attributes) {
        g_hash_table_insert(table, const_cast<char*>(name.c_str()), const_cast<char*>(value.c_str()));
    }
    return table;
}

// Copies the strings, since the table is released on return. An item without a table gives an
// empty map, which the filter then judges like any other.
SecretService::Attributes attributesOf(SecretItem* item) {
    SecretService::Attributes attributes;
    OwnedTable table(secret_item_get_attributes(item));
    if (!table) return attributes;
    GHashTableIter iter;
    gpointer key = nullptr;
    gpointer value = nullptr;
    g_hash_table_iter_init(&iter, table.get());
    while (g_hash_table_iter_next(&iter, &key, &value)) {
        attributes.emplace(static_cast<const char*>(key), static_cast<const char*>(value));
    }
    return attributes;
}

}  // namespace

// The leading :: names libsecret's own type, as the plain name means our class here. The lock
// guards the service pointer; connect and forgetIfGone take it themselves, so neither may be
// called with it held.
struct SecretService::Impl {
    std::mutex lock;
    ::SecretService* service = nullptr;

    ~Impl() {
        if (service) g_object_unref(service);
    }

    // Returns a borrowed pointer; Impl keeps the reference. After a failure the member is still
    // null, so the next operation tries again.
    std::expected<::SecretService*, SecretServiceError> connect() {
        std::lock_guard hold(lock);
        if (service) return service;
        prepareBusTypes();
        ErrorHolder error;
        service = secret_service_get_sync(SECRET_SERVICE_OPEN_SESSION, nullptr, error.out());
        if (!service) {
            auto failure = errorFrom(error.error);
            // Whatever went wrong, no service was reached, so the kind is overridden and the
            // message kept for logs.
            failure.kind = SecretServiceError::Kind::unavailable;
            return std::unexpected(std::move(failure));
        }
        return service;
    }

    // A lost service is looked for afresh next time (it may have been started since).
    void forgetIfGone(const SecretServiceError& failure) {
        if (failure.kind != SecretServiceError::Kind::unavailable) return;
        std::lock_guard hold(lock);
        if (service) g_object_unref(service);
        service = nullptr;
    }

    // `extra`: SECRET_SEARCH_UNLOCK to unlock the matches, with SECRET_SEARCH_LOAD_SECRETS to
    // fetch their secrets too.
    std::expected<OwnedItems*, SecretServiceError> find(OwnedItems& out, const Attributes& match,
                                                        int extra) {
        auto connected = connect();
        if (!connected) return std::unexpected(connected.error());
        OwnedTable table(tableOf(match));
        // Without SECRET_SEARCH_ALL the service would give just the first match. If the filter
        // turned that one down, a fitting second item would never be seen.
        const int flags = SECRET_SEARCH_ALL | extra;
        ErrorHolder error;
        GList* found = secret_service_search_sync(*connected, nullptr, table.get(),
                                                  static_cast<SecretSearchFlags>(flags), nullptr, error.out());
        // The error is tested and not the list, because an empty result is also a null list. With
        // no error and no items the callers' loops simply do not run.
        if (error.error) {
            auto failure = errorFrom(error.error);
            forgetIfGone(failure);
            return std::unexpected(std::move(failure));
        }
        // The caller's owner takes over the list. It must be empty on entry, as plain assignment
        // does not release an earlier value.
        out.value = found;
        return &out;
    }

    // Translates a failed libsecret call and drops the proxy if the service is gone. The result
    // converts to the expected type of whichever method returns it.
    template <class T>
    std::unexpected<SecretServiceError> fail(GError* error) {
        auto failure = errorFrom(error);
        forgetIfGone(failure);
        return std::unexpected(std::move(failure));
    }
};

std::string SecretServiceError::description() const {
    switch (kind) {
        case Kind::unavailable:
            return "No keyring is available: no Secret Service answers in this desktop session. "
                   "Start your desktop's keyring (such as GNOME Keyring, KWallet or KeePassXC with its "
                   "Secret Service integration), then try again.";
        case Kind::locked:
            return "The keyring is locked and cannot ask for its password now. Unlock it, then try again.";
        case Kind::refused: return "The keyring refused access to the item.";
        case Kind::failed: break;
    }
    // Only the failed kind shows the service's own text; the kinds above have fixed sentences.
    return "The keyring failed: " + message;
}

// The literals join at compile time, so the build setting must itself be a string literal.
// Changing it changes the group that items are stored and looked up under.
std::string SecretService::accessGroup() { return CORVANE_TEAM_IDENTIFIER ".app.tandrel.corvane"; }

SecretService::SecretService() : impl_(std::make_unique<Impl>()) {}
// Defined here because unique_ptr needs the complete Impl to destroy it.
SecretService::~SecretService() = default;

std::expected<std::vector<SecretService::Item>, SecretServiceError> SecretService::search(
    const Attributes& match, const Filter& filter, bool loadSecrets) {
    OwnedItems items;
    // Without secrets nothing is unlocked, so a plain listing also returns locked items with their
    // attributes and label.
    const int extra = loadSecrets ? SECRET_SEARCH_UNLOCK | SECRET_SEARCH_LOAD_SECRETS : SECRET_SEARCH_NONE;
    if (auto found = impl_->find(items, match, extra); !found) return std::unexpected(found.error());
    std::vector<Item> result;
    for (GList* node = items.get(); node; node = node->next) {
        auto* item = static_cast<SecretItem*>(node->data);
        Item entry;
        entry.attributes = attributesOf(item);
        // Filtering comes before the lock check, so a locked item the caller does not want cannot
        // fail the search.
        if (filter && !filter(entry.attributes)) continue;
        // Still locked after the unlock request. One such item fails the whole search, and entries
        // gathered so far are dropped.
        if (loadSecrets && secret_item_get_locked(item)) {
            return std::unexpected(SecretServiceError{SecretServiceError::Kind::locked, "the item is locked"});
        }
        OwnedString label(secret_item_get_label(item));
        if (label) entry.label = label.get();
        if (loadSecrets) {
            OwnedValue value(secret_item_get_secret(item));
            if (value) {
                gsize length = 0;
                const gchar* bytes = secret_value_get(value.get(), &length);
                // Copied by length, so secrets holding zero bytes survive whole.
                entry.secret.assign(bytes, length);
            }
        }
        result.push_back(std::move(entry));
    }
    return result;
}

std::expected<bool, SecretServiceError> SecretService::update(const Attributes& match, const Filter& filter,
                                                              const Attributes& attributes,
                                                              const std::string& label,
                                                              const std::string& secret) {
    OwnedItems items;
    // Unlocked to be changed; the old secret is not needed.
    if (auto found = impl_->find(items, match, SECRET_SEARCH_UNLOCK); !found) {
        return std::unexpected(found.error());
    }
    for (GList* node = items.get(); node; node = node->next) {
        auto* item = static_cast<SecretItem*>(node->data);
        if (filter && !filter(attributesOf(item))) continue;
        if (secret_item_get_locked(item)) {
            return std::unexpected(SecretServiceError{SecretServiceError::Kind::locked, "the item is locked"});
        }
        ErrorHolder error;
        // The explicit size keeps zero bytes inside the secret; with -1 libsecret would stop at
        // the first one.
        OwnedValue value(secret_value_new(secret.data(), static_cast<gssize>(secret.size()), "text/plain"));
        if (!secret_item_set_secret_sync(item, value.get(), nullptr, error.out())) {
            return impl_->fail<bool>(error.error);
        }
        OwnedTable table(tableOf(attributes));
        // Secret, attributes and label are separate calls to the service; the first that fails
        // ends the update with its error.
        if (!secret_item_set_attributes_sync(item, schema(), table.get(), nullptr, error.out())) {
            return impl_->fail<bool>(error.error);
        }
        if (!secret_item_set_label_sync(item, label.c_str(), nullptr, error.out())) {
            return impl_->fail<bool>(error.error);
        }
        return true;
    }
    // No item passed, which is an answer and not an error; adding one is left to create.
    return false;
}

std::expected<void, SecretServiceError> SecretService::create(const Attributes& attributes,
                                                              const std::string& label,
                                                              const std::string& secret) {
    auto connected = impl_->connect();
    if (!connected) return std::unexpected(connected.error());
    ErrorHolder error;
    Owned<GObject, unrefObject> collection(G_OBJECT(secret_collection_for_alias_sync(
        *connected, SECRET_COLLECTION_DEFAULT, SECRET_COLLECTION_NONE, nullptr, error.out())));
    if (error.error) return impl_->fail<void>(error.error);
    // A null collection without an error means that no collection has the default alias.
    if (!collection) {
        return std::unexpected(SecretServiceError{SecretServiceError::Kind::failed, "there is no default keyring"});
    }
    auto* target = SECRET_COLLECTION(collection.get());
    if (secret_collection_get_locked(target)) {
        // A one-node list on the stack, enough for a call that only reads it, with nothing to free
        // afterwards.
        GList objects{target, nullptr, nullptr};
        secret_service_unlock_sync(*connected, &objects, nullptr, nullptr, error.out());
        if (error.error) return impl_->fail<void>(error.error);
        // The state is read again because a dismissed prompt need not set an error.
        if (secret_collection_get_locked(target)) {
            return std::unexpected(SecretServiceError{SecretServiceError::Kind::locked, "the keyring is locked"});
        }
    }
    OwnedTable table(tableOf(attributes));
    OwnedValue value(secret_value_new(secret.data(), static_cast<gssize>(secret.size()), "text/plain"));
    // SECRET_ITEM_CREATE_NONE adds an item even when one with the same attributes exists, so two
    // equal calls leave two items. To change an existing item, use update.
    Owned<GObject, unrefObject> created(G_OBJECT(secret_item_create_sync(
        target, schema(), table.get(), label.c_str(), value.get(), SECRET_ITEM_CREATE_NONE, nullptr, error.out())));
    if (!created) return impl_->fail<void>(error.error);
    return {};
}

std::expected<std::size_t, SecretServiceError> SecretService::remove(const Attributes& match, const Filter& filter) {
    OwnedItems items;
    if (auto found = impl_->find(items, match, SECRET_SEARCH_NONE); !found) {
        return std::unexpected(found.error());
    }
    std::size_t removed = 0;
    for (GList* node = items.get(); node; node = node->next) {
        auto* item = static_cast<SecretItem*>(node->data);
        if (filter && !filter(attributesOf(item))) continue;
        ErrorHolder error;
        // The first deletion that fails ends the loop and its error replaces the count; items
        // deleted before it stay deleted. With three matches and one filtered out, a full run
        // returns 2.
        if (!secret_item_delete_sync(item, nullptr, error.out())) return impl_->fail<std::size_t>(error.error);
        ++removed;
    }
    return removed;
}

}  // namespace corvane
