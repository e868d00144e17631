/*
 * Runs a private session-bus connection on its own thread and turns incoming search calls into
 * calls on the caller's handlers. The constructor starts the thread, which registers two
 * interfaces at one object path, asks for the bus name, and then runs a GLib main loop until the
 * destructor ends it. Calls reach the static `call`, which answers the GNOME methods itself and
 * passes KRunner's to `runnerCall`; both use the same handlers and reply before returning. The
 * thread writes the shared state during set-up, and `settled` tells other threads when `owned` may
 * be read.
 */
#include "Platform/DBusSearchProvider.h"

#include <algorithm>

#include <gio/gio.h>

#include <future>
#include <string_view>
#include <thread>

#include "Platform/Logger.h"
#include "Platform/PrivateBusConnection.h"

namespace corvane {

namespace {

// `setUp` picks the interfaces by position, GNOME's as 0 and KRunner's as 1, so their order here
// matters. GDBus checks arguments and replies against these signatures, so a changed type must
// also change in the code that unpacks or builds that value.
constexpr const char* kIntrospection = R"xml(<node>
  <interface name="org.gnome.Shell.SearchProvider2">
    <method name="GetInitialResultSet">
      <arg type="as" name="terms" direction="in"/>
      <arg type="as" name="results" direction="out"/>
    </method>
    <method name="GetSubsearchResultSet">
      <arg type="as" name="previous_results" direction="in"/>
      <arg type="as" name="terms" direction="in"/>
      <arg type="as" name="results" direction="out"/>
    </method>
    <method name="GetResultMetas">
      <arg type="as" name="identifiers" direction="in"/>
      <arg type="aa{sv}" name="metas" direction="out"/>
    </method>
    <method name="ActivateResult">
      <arg type="s" name="identifier" direction="in"/>
      <arg type="as" name="terms" direction="in"/>
      <arg type="u" name="timestamp" direction="in"/>
    </method>
    <method name="LaunchSearch">
      <arg type="as" name="terms" direction="in"/>
      <arg type="u" name="timestamp" direction="in"/>
    </method>
  </interface>
  <interface name="org.kde.krunner1">
    <method name="Actions">
      <arg type="a(sss)" name="matches" direction="out"/>
    </method>
    <method name="Match">
      <arg type="s" name="query" direction="in"/>
      <arg type="a(sssida{sv})" name="matches" direction="out"/>
    </method>
    <method name="Run">
      <arg type="s" name="matchId" direction="in"/>
      <arg type="s" name="actionId" direction="in"/>
    </method>
  </interface>
</node>)xml";

// KRunner's match type for a result that may be what was looked for.
constexpr int kPossibleMatch = 30;
constexpr const char* kIconName = "app.tandrel.corvane";

// DBUS_NAME_FLAG_DO_NOT_QUEUE; the answer DBUS_REQUEST_NAME_REPLY_PRIMARY_OWNER.
constexpr guint32 kDoNotQueue = 4;
constexpr guint32 kPrimaryOwner = 1;
constexpr int kCallTimeoutMs = 5000;

// Reads an "as" array. "&s" lends a pointer into the variant's own data, so each item is copied
// into a std::string before the caller drops its reference to the array.
std::vector<std::string> strings(GVariant* array) {
    std::vector<std::string> out;
    GVariantIter iter;
    const gchar* item = nullptr;
    g_variant_iter_init(&iter, array);
    while (g_variant_iter_next(&iter, "&s", &item)) out.emplace_back(item);
    return out;
}

// The result is a floating reference, which the "@as" in the callers' g_variant_new takes over, so
// no caller unrefs it. The builder is given the type up front, so an empty list still gives a
// valid empty "as".
GVariant* stringArray(const std::vector<std::string>& items) {
    GVariantBuilder builder;
    g_variant_builder_init(&builder, G_VARIANT_TYPE("as"));
    for (const auto& item : items) g_variant_builder_add(&builder, "s", item.c_str());
    return g_variant_builder_end(&builder);
}

}  // namespace

// The thread is started in the constructor's body, not in the initialiser list, so that each
// member exists before the thread uses it, including `log`, which is declared after `thread`.
// `context` must stay declared before `loop`, whose initialiser uses it.
struct DBusSearchProvider::Impl {
    std::string busName;
    std::string objectPath;
    Handlers handlers;
    GMainContext* context = g_main_context_new();
    GMainLoop* loop = g_main_loop_new(context, FALSE);
    GDBusConnection* connection = nullptr;
    GDBusNodeInfo* node = nullptr;
    // GDBus never gives 0 as a registration id, so 0 means "not registered", and `tearDown` goes
    // by that.
    guint registration = 0;
    guint runnerRegistration = 0;
    bool owned = false;
    // Set once the connection, the object and the name are settled (or have failed); `owned` is
    // only read after it.
    std::shared_future<void> settled;
    std::thread thread;
    Logger log{"Search"};

    Impl(std::string name, std::string path, Handlers given)
        : busName(std::move(name)), objectPath(std::move(path)), handlers(std::move(given)) {
        // Finding the bus may start one (tens of milliseconds): the caller doesn't wait for it.
        std::promise<void> ready;
        // The future is taken before the promise moves into the thread, so `serving` has something
        // to wait on as soon as the constructor returns.
        settled = ready.get_future().share();
        thread = std::thread([this, ready = std::move(ready)]() mutable {
            // GDBus delivers an object's calls to the context that was the thread's default when
            // the object was registered. This must therefore come before `setUp`; otherwise the
            // calls would go to the global default context and not to `loop`.
            g_main_context_push_thread_default(context);
            setUp();
            // `setUp` returns normally on its failure paths too, so waiters are released whether
            // or not the name was taken. Calls that arrive before the loop runs wait in the
            // context.
            ready.set_value();
            g_main_loop_run(loop);
            tearDown();
            g_main_context_pop_thread_default(context);
        });
    }

    ~Impl() {
        g_main_context_invoke(
            context, +[](gpointer data) -> gboolean {
                g_main_loop_quit(static_cast<Impl*>(data)->loop);
                return G_SOURCE_REMOVE;
            },
            this);
        // The thread uses the loop, the context and the handlers until its last step, `tearDown`
        // included. The join must come before the unrefs and before the members are destroyed.
        thread.join();
        g_main_loop_unref(loop);
        g_main_context_unref(context);
    }

    // Each early return leaves `owned` false, and whatever was made up to then stays in the
    // members for `tearDown` to release. The objects are registered before the name is requested,
    // so a program that finds the name also finds the objects behind it.
    void setUp() {
        auto opened = openPrivateBusConnection(G_BUS_TYPE_SESSION);
        if (!opened) {
            log.error("no session bus for desktop search: " + opened.error());
            return;
        }
        connection = *opened;
        GError* error = nullptr;
        node = g_dbus_node_info_new_for_xml(kIntrospection, &error);
        static const GDBusInterfaceVTable vtable{&Impl::call, nullptr, nullptr, {}};
        registration = g_dbus_connection_register_object(connection, objectPath.c_str(), node->interfaces[0], &vtable,
                                                         this, nullptr, &error);
        if (!registration) {
            log.error(std::string("couldn't offer desktop search: ") + error->message);
            g_error_free(error);
            return;
        }
        // The same records for KRunner, at the same path.
        runnerRegistration = g_dbus_connection_register_object(connection, objectPath.c_str(), node->interfaces[1],
                                                               &vtable, this, nullptr, &error);
        // Failure here isn't fatal: GNOME's interface is still served. The error is cleared, not
        // just freed, because the same variable goes to the next call and GLib requires it to be
        // null then.
        if (!runnerRegistration) {
            log.error(std::string("couldn't offer KRunner's search: ") + error->message);
            g_clear_error(&error);
        }
        GVariant* reply = g_dbus_connection_call_sync(
            connection, "org.freedesktop.DBus", "/org/freedesktop/DBus", "org.freedesktop.DBus", "RequestName",
            g_variant_new("(su)", busName.c_str(), kDoNotQueue), G_VARIANT_TYPE("(u)"), G_DBUS_CALL_FLAGS_NONE,
            kCallTimeoutMs, nullptr, &error);
        if (!reply) {
            log.error(std::string("couldn't take the desktop search name: ") + error->message);
            g_error_free(error);
            return;
        }
        guint32 answer = 0;
        g_variant_get(reply, "(u)", &answer);
        g_variant_unref(reply);
        owned = answer == kPrimaryOwner;
        if (!owned) log.error("the desktop search name " + busName + " belongs to another program");
    }

    // Runs on the provider's thread after the loop has ended, so no handler is being called
    // meanwhile. With no connection nothing else was made either, hence the early return.
    void tearDown() {
        if (!connection) return;
        if (registration) g_dbus_connection_unregister_object(connection, registration);
        if (runnerRegistration) g_dbus_connection_unregister_object(connection, runnerRegistration);
        // The name is never released explicitly: the bus drops a connection's names when the
        // connection closes.
        g_dbus_connection_close_sync(connection, nullptr, nullptr);
        g_object_unref(connection);
        connection = nullptr;
        if (node) g_dbus_node_info_unref(node);
    }

    // KRunner: the query's words are the terms; each result carries its sender as subtext.
    void runnerCall(std::string_view name, GVariant* parameters, GDBusMethodInvocation* invocation) {
        if (name == "Actions") {
            // An empty array has no element to take its type from, so the type is given
            // explicitly.
            g_dbus_method_invocation_return_value(invocation, g_variant_new("(@a(sss))", g_variant_new_array(G_VARIANT_TYPE("(sss)"), nullptr, 0)));
        } else if (name == "Match") {
            const gchar* query = nullptr;
            g_variant_get_child(parameters, 0, "&s", &query);
            std::vector<std::string> terms;
            std::string_view rest(query ? query : "");
            // Splits at spaces and tabs and drops the empty pieces between them. For "tax  2024"
            // the first turn takes "tax" and leaves " 2024", the second finds a blank at 0 and
            // adds nothing, and the third finds no blank, takes "2024" and stops.
            while (!rest.empty()) {
                const auto space = rest.find_first_of(" \t");
                if (space != 0) terms.emplace_back(rest.substr(0, space));
                if (space == std::string_view::npos) break;
                rest.remove_prefix(space + 1);
            }
            // A query that is empty or all blanks has no terms, and gives no results without the
            // search handler being called.
            const auto found = terms.empty() || !handlers.search ? std::vector<std::string>{} : handlers.search(terms);
            const auto metas = handlers.metas ? handlers.metas(found) : std::vector<Meta>{};
            GVariantBuilder builder;
            g_variant_builder_init(&builder, G_VARIANT_TYPE("a(sssida{sv})"));
            double relevance = 1.0;
            // KRunner gets everything in one reply, where GNOME asks for identifiers and details
            // in two calls. Relevance falls with position, 1.0, 0.99, 0.98 and so on, to keep the
            // handler's order; from about the ninetieth match on it stays at 0.1.
            for (const auto& meta : metas) {
                GVariantBuilder properties;
                g_variant_builder_init(&properties, G_VARIANT_TYPE("a{sv}"));
                g_variant_builder_add(&properties, "{sv}", "subtext", g_variant_new_string(meta.description.c_str()));
                g_variant_builder_add(&builder, "(sssida{sv})", meta.identifier.c_str(), meta.name.c_str(), kIconName,
                                      kPossibleMatch, relevance, &properties);
                relevance = std::max(0.1, relevance - 0.01);  // newest first
            }
            g_dbus_method_invocation_return_value(invocation, g_variant_new("(a(sssida{sv}))", &builder));
        } else if (name == "Run") {
            const gchar* identifier = nullptr;
            g_variant_get_child(parameters, 0, "&s", &identifier);
            if (handlers.activate && identifier) handlers.activate(identifier);
            g_dbus_method_invocation_return_value(invocation, nullptr);
        } else {
            // A string_view need not end in a zero byte, which "%s" needs, hence the copy.
            g_dbus_method_invocation_return_error(invocation, G_DBUS_ERROR, G_DBUS_ERROR_UNKNOWN_METHOD,
                                                  "No such method: %s", std::string(name).c_str());
        }
    }

    // Static because GDBus takes a plain function pointer; `data` is the `this` given at
    // registration. Each branch answers the invocation exactly once, which also gives up the
    // reference to it. Handlers run inside the call, so a slow one delays the calls queued behind
    // it. An unset handler gives an empty result or does nothing.
    static void call(GDBusConnection*, const gchar*, const gchar*, const gchar* interface, const gchar* method,
                     GVariant* parameters, GDBusMethodInvocation* invocation, gpointer data) {
        auto& self = *static_cast<Impl*>(data);
        const std::string_view name(method);
        if (interface && std::string_view(interface) == "org.kde.krunner1") return self.runnerCall(name, parameters, invocation);
        const Handlers& h = self.handlers;
        if (name == "GetInitialResultSet") {
            // Unlike the "&s" reads, which borrow from `parameters`, g_variant_get_child_value
            // returns a new reference, which is released once the handler has its copies.
            GVariant* terms = g_variant_get_child_value(parameters, 0);
            const auto results = h.search ? h.search(strings(terms)) : std::vector<std::string>{};
            g_variant_unref(terms);
            g_dbus_method_invocation_return_value(invocation, g_variant_new("(@as)", stringArray(results)));
        } else if (name == "GetSubsearchResultSet") {
            GVariant* previous = g_variant_get_child_value(parameters, 0);
            GVariant* terms = g_variant_get_child_value(parameters, 1);
            const auto results = h.narrow ? h.narrow(strings(previous), strings(terms)) : std::vector<std::string>{};
            g_variant_unref(previous);
            g_variant_unref(terms);
            g_dbus_method_invocation_return_value(invocation, g_variant_new("(@as)", stringArray(results)));
        } else if (name == "GetResultMetas") {
            GVariant* identifiers = g_variant_get_child_value(parameters, 0);
            const auto metas = h.metas ? h.metas(strings(identifiers)) : std::vector<Meta>{};
            g_variant_unref(identifiers);
            GVariantBuilder builder;
            g_variant_builder_init(&builder, G_VARIANT_TYPE("aa{sv}"));
            for (const auto& meta : metas) {
                // Open and close wrap one dictionary per result inside the outer array, in the
                // order the handler returned them.
                g_variant_builder_open(&builder, G_VARIANT_TYPE("a{sv}"));
                g_variant_builder_add(&builder, "{sv}", "id", g_variant_new_string(meta.identifier.c_str()));
                g_variant_builder_add(&builder, "{sv}", "name", g_variant_new_string(meta.name.c_str()));
                g_variant_builder_add(&builder, "{sv}", "description", g_variant_new_string(meta.description.c_str()));
                g_variant_builder_close(&builder);
            }
            g_dbus_method_invocation_return_value(invocation, g_variant_new("(aa{sv})", &builder));
        } else if (name == "ActivateResult") {
            // The pointer belongs to `parameters`; the handler gets a std::string made from it.
            const gchar* identifier = nullptr;
            g_variant_get_child(parameters, 0, "&s", &identifier);
            if (h.activate) h.activate(identifier);
            g_dbus_method_invocation_return_value(invocation, nullptr);
        } else if (name == "LaunchSearch") {
            GVariant* terms = g_variant_get_child_value(parameters, 0);
            if (h.launch) h.launch(strings(terms));
            g_variant_unref(terms);
            g_dbus_method_invocation_return_value(invocation, nullptr);
        } else {
            g_dbus_method_invocation_return_error(invocation, G_DBUS_ERROR, G_DBUS_ERROR_UNKNOWN_METHOD,
                                                  "No such method: %s", method);
        }
    }
};

DBusSearchProvider::DBusSearchProvider(std::string busName, std::string objectPath, Handlers handlers)
    : impl_(std::make_unique<Impl>(std::move(busName), std::move(objectPath), std::move(handlers))) {}

// Defined here because destroying the unique_ptr needs the complete `Impl`.
DBusSearchProvider::~DBusSearchProvider() = default;

bool DBusSearchProvider::serving() const {
    // Blocks only until set-up ends; later calls return at once. The wait also makes the thread's
    // write to `owned` visible here, so no lock is needed.
    impl_->settled.wait();
    return impl_->owned;
}

}  // namespace corvane
