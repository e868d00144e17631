// The search provider on the desktop fixture's private session bus, fed by the search feed from a
// store in virtual time, asked the way the desktop asks.
#include <gio/gio.h>
#include <gtest/gtest.h>

#include <mutex>

#include "MailStore/tests/StoreHarness.h"
#include "Surfaces/CorvaneLink.h"
#include "System/core/DesktopSearch.h"
#include "System/core/DesktopSearchIndex.h"
#include "System/core/SystemIntegration.h"
#include "desktop/DesktopEnv.h"

namespace corvane::testing {
namespace {

using namespace std::chrono_literals;

// Two clocks meet here: the feed runs in virtual time and moves with advance(), while the bus
// calls are real and take real time.
class DesktopSearchTest : public StoreHarness {
protected:
    void SetUp() override {
        // Has to come before the connection is made: GLib connects to the session bus set at that
        // moment and then shares the one connection across the process.
        fixtures::DesktopEnv::load().useBus();
        GError* error = nullptr;
        bus = g_bus_get_sync(G_BUS_TYPE_SESSION, nullptr, &error);
        ASSERT_TRUE(bus) << error->message;
    }
    ~DesktopSearchTest() override {
        // Null when SetUp could not connect. The connection is shared, so this gives back just the
        // fixture's own reference.
        if (bus) g_object_unref(bus);
    }

    // The reply of one method of the provider, or null with the error's text in `failure`.
    GVariant* ask(const char* method, GVariant* arguments, const char* replyType,
                  const char* interface = DBusSearchProvider::interfaceName) {
        GError* error = nullptr;
        // Blocks for up to 5 seconds. The call takes over the floating `arguments`, a reply of
        // another type than `replyType` counts as an error, and the caller must unref the reply it
        // gets.
        GVariant* reply = g_dbus_connection_call_sync(bus, name.c_str(), DesktopSearch::objectPath,
                                                      interface, method, arguments,
                                                      G_VARIANT_TYPE(replyType), G_DBUS_CALL_FLAGS_NONE, 5000, nullptr,
                                                      &error);
        if (!reply) {
            failure = error->message;
            g_error_free(error);
        }
        return reply;
    }
    std::vector<std::string> results(const std::vector<std::string>& terms) {
        GVariantBuilder builder;
        g_variant_builder_init(&builder, G_VARIANT_TYPE("as"));
        for (const auto& term : terms) g_variant_builder_add(&builder, "s", term.c_str());
        GVariant* reply = ask("GetInitialResultSet", g_variant_new("(as)", &builder), "(as)");
        std::vector<std::string> out;
        // A failed call looks like an empty result here; the reason is in `failure`, which the
        // first check prints.
        if (!reply) return out;
        GVariantIter* iter = nullptr;
        const gchar* item = nullptr;
        // The items read with "&s" point into the reply, so they are copied into `out` before the
        // reply is released.
        g_variant_get(reply, "(as)", &iter);
        while (g_variant_iter_next(iter, "&s", &item)) out.emplace_back(item);
        g_variant_iter_free(iter);
        g_variant_unref(reply);
        return out;
    }

    GDBusConnection* bus = nullptr;
    // The process id keeps test programs that run at the same time from claiming the same bus
    // name.
    std::string name = "app.tandrel.corvane.SearchProvider.t" + std::to_string(::getpid());
    std::string failure;
};

TEST_F(DesktopSearchTest, TheDesktopFindsInboxMessagesAndOpensThePickedOne) {
    auto account = makeAccount("me@example.test");
    writeAccounts({account});
    start();
    // The third message matches "budget" but is deleted, so it must not turn up in any answer
    // below.
    store->setInboxLists(account.id, {message(1, "INBOX", account.id, {}, "Quarterly budget"),
                                      message(2, "INBOX", account.id, {"\\Seen"}, "Lunch plans"),
                                      message(3, "INBOX", account.id, {"\\Deleted"}, "Budget draft")});
    ASSERT_TRUE(defaults->set("spotlightIndexing", true));
    // The one object both sides share: the feed fills it and the provider answers from it.
    auto index = std::make_shared<DesktopSearchIndex>();
    auto integration = SystemIntegration::create({.container = root / "Shared", .index = index, .writeSnapshot = {}});
    integration->start(*store);
    // The feed waits half a second before it fills the index; asked sooner, the provider would
    // have no records.
    advance(500ms);

    // The test's thread is blocked inside ask() while a request is served, so the callback runs on
    // another thread and `opened` needs the lock.
    std::mutex lock;
    std::vector<std::optional<CorvaneLink>> opened;
    DesktopSearch search(index, [&](std::optional<CorvaneLink> link) {
        std::lock_guard hold(lock);
        opened.push_back(std::move(link));
    }, name);
    ASSERT_TRUE(search.serving());

    const auto budget = CorvaneLink::message(account.id, "INBOX", 1).url().string();
    const auto lunch = CorvaneLink::message(account.id, "INBOX", 2).url().string();
    // Case is ignored.
    EXPECT_EQ(results({"BUDGET"}), std::vector<std::string>{budget}) << failure;
    // Every term must match, but not in the same field: "sender" is found in the sender's name and
    // "lunch" in the subject.
    EXPECT_EQ(results({"sender", "lunch"}), std::vector<std::string>{lunch});
    // Each term matches a message, but no message has both.
    EXPECT_EQ(results({"budget", "lunch"}), std::vector<std::string>{});

    // "^as" reads a C array of strings up to a null pointer, hence the closing null. GLib copies
    // the strings, so the temporary array may go after the call.
    GVariant* metas = ask("GetResultMetas", g_variant_new("(^as)", std::array{budget.c_str(), (const char*)nullptr}.data()),
                          "(aa{sv})");
    ASSERT_TRUE(metas) << failure;
    GVariant* list = g_variant_get_child_value(metas, 0);
    ASSERT_EQ(g_variant_n_children(list), 1u);
    GVariant* first = g_variant_get_child_value(list, 0);
    const gchar* title = nullptr;
    const gchar* description = nullptr;
    // Both texts are borrowed from `first`, so they are compared before it is released.
    ASSERT_TRUE(g_variant_lookup(first, "name", "&s", &title));
    ASSERT_TRUE(g_variant_lookup(first, "description", "&s", &description));
    EXPECT_STREQ(title, "Quarterly budget");
    EXPECT_STREQ(description, "Sender With A Long Name");
    g_variant_unref(first);
    g_variant_unref(list);
    g_variant_unref(metas);

    // Picking a result opens its message; an identifier the index never gave opens nothing.
    const auto stranger = CorvaneLink::message(account.id, "INBOX", 99).url().string();
    // The second identifier is a well-formed link to uid 99, which was never indexed. Both calls
    // succeed, yet one message opens.
    for (const auto& picked : {budget, stranger}) {
        GVariant* none = ask("ActivateResult", g_variant_new("(s^asu)", picked.c_str(),
                                                             std::array{(const char*)nullptr}.data(), 0u), "()");
        ASSERT_TRUE(none) << failure;
        g_variant_unref(none);
    }
    {
        std::lock_guard hold(lock);
        ASSERT_EQ(opened.size(), 1u);
        EXPECT_EQ(opened[0], CorvaneLink::message(account.id, "INBOX", 1));
    }

    // KRunner asks the same records with the typed words, and runs the picked one.
    GVariant* matches = ask("Match", g_variant_new("(s)", "quarterly  BUDGET"), "(a(sssida{sv}))", "org.kde.krunner1");
    ASSERT_TRUE(matches) << failure;
    GVariant* matchList = g_variant_get_child_value(matches, 0);
    ASSERT_EQ(g_variant_n_children(matchList), 1u);
    const gchar* matchID = nullptr;
    const gchar* matchText = nullptr;
    // A null pointer skips a field: the icon, type, relevance and properties are not needed.
    g_variant_get_child(matchList, 0, "(&s&s&sida{sv})", &matchID, &matchText, nullptr, nullptr, nullptr, nullptr);
    EXPECT_EQ(std::string(matchID), budget);
    EXPECT_STREQ(matchText, "Quarterly budget");
    g_variant_unref(matchList);
    g_variant_unref(matches);
    GVariant* ran = ask("Run", g_variant_new("(ss)", budget.c_str(), ""), "()", "org.kde.krunner1");
    ASSERT_TRUE(ran) << failure;
    g_variant_unref(ran);
    {
        std::lock_guard hold(lock);
        ASSERT_EQ(opened.size(), 2u);
        EXPECT_EQ(opened[1], CorvaneLink::message(account.id, "INBOX", 1));
        // Leaves one entry, so the check under the lock can tell an opened message (two entries)
        // from none.
        opened.pop_back();
    }

    // While the app is locked, nothing leaves it and nothing opens.
    search.setLocked(true);
    EXPECT_EQ(results({"budget"}), std::vector<std::string>{});
    GVariant* lockedMetas = ask("GetResultMetas", g_variant_new("(^as)", std::array{budget.c_str(), (const char*)nullptr}.data()),
                                "(aa{sv})");
    // Locked, the provider still replies, with an empty list and not an error.
    ASSERT_TRUE(lockedMetas) << failure;
    GVariant* lockedList = g_variant_get_child_value(lockedMetas, 0);
    EXPECT_EQ(g_variant_n_children(lockedList), 0u);
    g_variant_unref(lockedList);
    g_variant_unref(lockedMetas);
    GVariant* lockedPick = ask("ActivateResult", g_variant_new("(s^asu)", budget.c_str(),
                                                               std::array{(const char*)nullptr}.data(), 0u), "()");
    // The pick is answered as usual too, though nothing opens.
    ASSERT_TRUE(lockedPick) << failure;
    g_variant_unref(lockedPick);
    {
        std::lock_guard hold(lock);
        EXPECT_EQ(opened.size(), 1u);
    }
    search.setLocked(false);
    // The lock hides the records without dropping them: they are back at once, with no refresh in
    // between.
    EXPECT_EQ(results({"budget"}), std::vector<std::string>{budget});

    // Switched off, the provider answers nothing.
    ASSERT_TRUE(defaults->set("spotlightIndexing", false));
    integration->defaultsChanged();
    // Longer than the search feed's interval, so a refresh still pending has run as well.
    advance(60s);
    EXPECT_EQ(results({"budget"}), std::vector<std::string>{});
    integration.reset();
}

}  // namespace
}  // namespace corvane::testing
