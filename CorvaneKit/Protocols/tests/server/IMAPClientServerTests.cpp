// The IMAP client against the harness's Dovecot (and Postfix for the IDLE test), over TLS and
// STARTTLS with the harness's CA as this process's trust anchor. Every test works in folders of
// its own, named uniquely, since the tests share the servers.
#include <gtest/gtest.h>
#include <asio/co_spawn.hpp>
#include <asio/detached.hpp>
#include <asio/io_context.hpp>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdlib>
#include <map>

#include "Accounts/ModifiedUTF7.h"
#include "mailserver/MailServerTestSupport.h"
#include "Protocols/EventLoopMailTransport.h"
#include "Protocols/FolderCountPlan.h"
#include "Protocols/IMAPClient.h"
#include "Support/Base64Strict.h"

namespace corvane {
namespace {

using namespace std::chrono_literals;
using fixtures::MailServerEnv;
using fixtures::harness;
using fixtures::need;
using fixtures::runCoroutine;
using fixtures::uniqueName;
template <class T>
using Result = IMAPClient::Result<T>;

// The flags without \Recent, which Dovecot adds on its own, sorted.
std::vector<std::string> flagsOf(const FetchResponse& fetched) {
    // A response without a FLAGS item gives the same empty list as one with no flags set.
    std::vector<std::string> flags;
    for (const std::string& flag : fetched.flags.value_or(std::vector<std::string>{})) {
        if (flag != "\\Recent") flags.push_back(flag);
    }
    // The order is by byte value, so "$Forwarded" comes before "\Flagged", which comes before
    // "\Seen". Expected lists have to be written in that order.
    std::sort(flags.begin(), flags.end());
    return flags;
}

// The chunk with the `hidden` names taken out of every capability list in it (CAPABILITY
// responses and codes alike), so the client meets a server that doesn't offer them.
std::string withoutCapabilities(const std::string& chunk, const std::vector<std::string>& hidden) {
    // Goes through the chunk line by line and copies lines without a capability list unchanged.
    // Each chunk is handled alone, so a capability line has to arrive whole for its names to be
    // matched.
    std::string result;
    for (std::size_t start = 0; start < chunk.size();) {
        const std::size_t newline = chunk.find('\n', start);
        // The newline stays with its line, and a last piece without one runs to the end of the
        // chunk. Joining the pieces therefore gives back the same bytes apart from the erased
        // names.
        const std::size_t end = newline == std::string::npos ? chunk.size() : newline + 1;
        std::string line = chunk.substr(start, end - start);
        start = end;
        // The trailing space is part of the match, which fits both "* CAPABILITY IMAP4rev1 ..."
        // and "[CAPABILITY IMAP4rev1 ...]".
        if (line.find("CAPABILITY ") != std::string::npos) {
            for (const std::string& name : hidden) {
                // The leading space is searched for and erased with the name, so "IMAP4rev1 MOVE
                // IDLE" becomes "IMAP4rev1 IDLE" with a single space left.
                const std::string word = " " + name;
                for (std::size_t at = line.find(word); at != std::string::npos; at = line.find(word, at)) {
                    const std::size_t after = at + word.size();
                    // The name must end here, or hiding "LITERAL" would cut into "LITERAL+". The
                    // closing bracket and the carriage return cover a name that is last in a
                    // response code or in a line.
                    if (after == line.size() || line[after] == ' ' || line[after] == ']' || line[after] == '\r') {
                        // After erasing, the search goes on from the same position, since the rest
                        // of the line has moved up to it. A longer word is stepped over instead,
                        // or the loop would find it again forever.
                        line.erase(at, word.size());
                    } else {
                        at = after;
                    }
                }
            }
        }
        result += line;
    }
    return result;
}

// Forwards to the real transport and records what the client wrote; hides the capabilities in
// `hidden` and calls `onReceive` with each chunk that arrives.
class RecordingTransport final : public MailTransport {
public:
    explicit RecordingTransport(std::shared_ptr<MailTransport> inner) : inner_(std::move(inner)) {}

    [[gnu::noinline]] asio::awaitable<std::expected<void, TransportError>> send(std::string bytes) override {
        // Recorded before forwarding, so an entry exists even if the send fails. There is one
        // entry for each call, which lets tests tell what the client wrote separately.
        sent.push_back(bytes);
        auto sending = inner_->send(std::move(bytes));
        // An asio::awaitable can't be copied and is consumed by awaiting it, hence the move out of
        // the local.
        co_return co_await std::move(sending);
    }
    [[gnu::noinline]] asio::awaitable<std::expected<std::string, TransportError>> receive() override {
        auto receiving = inner_->receive();
        auto chunk = co_await std::move(receiving);
        // Hiding comes before the callback, so onReceive sees the same text as the client. A
        // failed receive is passed on without either step.
        if (chunk && !hidden.empty()) *chunk = withoutCapabilities(*chunk, hidden);
        // Runs before the chunk is returned, so the callback can act on a server reply before the
        // client has seen it.
        if (chunk && onReceive) onReceive(*chunk);
        co_return chunk;
    }
    [[gnu::noinline]] asio::awaitable<std::expected<void, TransportError>> upgradeToTLS(std::string host) override {
        auto upgrading = inner_->upgradeToTLS(std::move(host));
        co_return co_await std::move(upgrading);
    }
    [[gnu::noinline]] asio::awaitable<std::expected<void, TransportError>> close() override {
        auto closing = inner_->close();
        co_return co_await std::move(closing);
    }

    // Holds the bytes as written, credentials included, and is not cleared here. Tests note its
    // size before a step and look only at what was added after.
    std::vector<std::string> sent;
    // Has to be filled before the first receive, because a greeting can already carry a capability
    // list.
    std::vector<std::string> hidden;
    // Empty unless a test sets it. A callback that captures a test's locals must be cleared before
    // those go out of scope.
    std::function<void(const std::string&)> onReceive;

private:
    std::shared_ptr<MailTransport> inner_;
};

// The transport is shared between the client, which reads and writes through it, and the test,
// which inspects it.
struct Session {
    std::shared_ptr<RecordingTransport> transport;
    std::unique_ptr<IMAPClient> client;
    std::vector<std::string> transcript;
};

// Connects, reads the greeting, upgrades with STARTTLS when asked, signs in as `user`; the client
// never sees the capabilities in `hidden`.
[[gnu::noinline]] asio::awaitable<std::unique_ptr<Session>> connectAs(const fixtures::MailServerUser& user, int port,
                                                                     ConnectionSecurity security,
                                                                     std::vector<std::string> hidden = {}) {
    // Being static, the clock lives until the process ends and so outlasts the connections made
    // with it.
    static SystemClock clock;
    const auto& env = harness();
    auto connecting = EventLoopMailTransport::connect(env.host(), port, security, 10s, 10s, clock);
    auto connected = co_await std::move(connecting);
    if (!connected) throw std::runtime_error("connect failed: " + connected.error().description());
    auto session = std::make_unique<Session>();
    session->transport = std::make_shared<RecordingTransport>(*connected);
    // Set before start() reads the greeting, so that a capability list in the greeting is filtered
    // too.
    session->transport->hidden = std::move(hidden);
    session->client = std::make_unique<IMAPClient>(session->transport);
    // The log callback keeps this raw pointer. It stays valid when the session is returned,
    // because moving a unique_ptr leaves the object where it is.
    Session* raw = session.get();
    // Installed before the first exchange, so the transcript covers the session from its start;
    // the IDLE test compares its length with the tag counter.
    session->client->setLog([raw](const std::string& line) { raw->transcript.push_back(line); });
    auto starting = session->client->start();
    need(co_await std::move(starting), "greeting");
    // The upgrade comes before the login, so on this path the name and password are sent only over
    // TLS.
    if (security == ConnectionSecurity::startTLS) {
        auto securing = session->client->startTLS(env.host());
        need(co_await std::move(securing), "STARTTLS");
    }
    // Asks only when the client holds no list at this point, after the greeting and any upgrade.
    // Tests can then rely on supports() as soon as they get the session.
    if (session->client->capabilities().empty()) {
        auto asking = session->client->capability();
        need(co_await std::move(asking), "CAPABILITY");
    }
    auto signingIn = session->client->login(user.name, user.password);
    need(co_await std::move(signingIn), "login");
    co_return session;
}

// The listings among a command's untagged responses, by wire name.
std::map<std::string, MailboxListing> listingsByName(const IMAPCommandResult& result) {
    std::map<std::string, MailboxListing> listings;
    for (const UntaggedResponse& untagged : result.untagged) {
        // Untagged responses of other kinds are skipped. If a name is listed twice, the later
        // listing replaces the earlier one.
        if (const auto* listing = untagged.as<MailboxListing>()) listings[listing->rawName] = *listing;
    }
    return listings;
}

bool hasAttribute(const MailboxListing& listing, const std::string& attribute) {
    // The comparison is exact, including case and the leading backslash, so callers pass "\\Sent"
    // and not "Sent".
    return std::ranges::find(listing.attributes, attribute) != listing.attributes.end();
}

// Builds a text part and a small base64 attachment. The subject goes in as raw UTF-8 without
// header encoding. The line break before a boundary belongs to the boundary, which is why section
// 1 is "Hello Bob" with no line ending. The message ends with a line break, as submit() needs for
// its closing dot.
std::string message(const std::string& subject, const std::string& messageID, const std::string& to = "bob@example.test") {
    return "From: Alice <alice@example.test>\r\nTo: " + to + "\r\nSubject: " + subject +
           "\r\nMessage-ID: <" + messageID + ">\r\nMIME-Version: 1.0\r\n"
           "Content-Type: multipart/mixed; boundary=\"b1\"\r\n\r\n"
           "--b1\r\nContent-Type: text/plain; charset=utf-8\r\n\r\nHello Bob\r\n"
           "--b1\r\nContent-Type: application/pdf; name=\"r.pdf\"\r\nContent-Disposition: attachment; "
           "filename=\"r.pdf\"\r\nContent-Transfer-Encoding: base64\r\n\r\nJVBERi0xLjQK\r\n--b1--\r\n";
}

// Names go to the server as given, so non-ASCII ones must already be in modified UTF-7. The vector
// is taken by value, which keeps it alive in the coroutine while it is suspended; the client is a
// reference and has to outlive it.
asio::awaitable<void> createFolders(IMAPClient& client, std::vector<std::string> names) {
    for (const std::string& name : names) {
        auto creating = client.command({IMAPArg::raw("CREATE"), IMAPArg::astring(name)});
        need(co_await std::move(creating), "CREATE");
    }
}

// The test's folders removed and the session ended. INBOX is examined first: Dovecot drops a
// session whose open mailbox is deleted.
asio::awaitable<void> deleteFoldersAndLogOut(IMAPClient& client, std::vector<std::string> names) {
    auto leaving = client.examine("INBOX");
    need(co_await std::move(leaving), "EXAMINE");
    for (const std::string& name : names) {
        auto removing = client.command({IMAPArg::raw("DELETE"), IMAPArg::astring(name)});
        need(co_await std::move(removing), "DELETE");
    }
    auto out = client.logout();
    need(co_await std::move(out), "LOGOUT");
}

TEST(IMAPClientServer, SignInBothWaysWithoutSecretsInTheTranscript) {
    const auto& env = harness();
    runCoroutine([&]() -> asio::awaitable<void> {
        auto tlsConnecting = connectAs(env.bob(), env.imapsPort(), ConnectionSecurity::tls);
        auto tls = co_await std::move(tlsConnecting);
        EXPECT_TRUE(tls->client->supports("IMAP4rev1"));
        // Fails only if the server offers PLAIN and forbids LOGIN at once; either one alone
        // passes.
        EXPECT_FALSE(tls->client->supports("AUTH=PLAIN") && tls->client->supports("LOGINDISABLED"));
        auto startTLSConnecting = connectAs(env.alice(), env.imapPort(), ConnectionSecurity::startTLS);
        auto startTLS = co_await std::move(startTLSConnecting);
        EXPECT_TRUE(startTLS->client->supports("IDLE"));

        // SASL PLAIN on a fresh connection.
        static SystemClock clock;
        auto connecting = EventLoopMailTransport::connect(env.host(), env.imapsPort(), ConnectionSecurity::tls, 10s, 10s, clock);
        auto transport = co_await std::move(connecting);
        // Uses the bare transport, since connectAs would already have signed in with LOGIN.
        IMAPClient plain(*transport);
        // Shared by this client and the one with the wrong password. The PLAIN client writes to it
        // first, which the check of entry 0 below depends on.
        std::vector<std::string> transcript;
        plain.setLog([&transcript](const std::string& line) { transcript.push_back(line); });
        auto starting = plain.start();
        need(co_await std::move(starting), "greeting");
        auto authenticating = plain.authenticatePlain(env.carol().name, env.carol().password);
        need(co_await std::move(authenticating), "PLAIN");
        auto listing = plain.list("", "INBOX");
        auto listingValue = need(co_await std::move(listing), "LIST");
        EXPECT_EQ(listingValue.size(), 1U);

        // A wrong password is a credentials failure.
        auto connectingAgain = EventLoopMailTransport::connect(env.host(), env.imapsPort(), ConnectionSecurity::tls, 10s, 10s, clock);
        auto transport2 = co_await std::move(connectingAgain);
        IMAPClient wrong(*transport2);
        wrong.setLog([&transcript](const std::string& line) { transcript.push_back(line); });
        auto starting2 = wrong.start();
        need(co_await std::move(starting2), "greeting");
        // The wrong password contains the right one, so the search of the transcripts below would
        // also catch the refused attempt being logged.
        auto refused = wrong.login(env.carol().name, "not-" + env.carol().password);
        auto outcome = co_await std::move(refused);
        REQUIRE(!(outcome));
        const MailError* error = mailErrorOf(outcome.error());
        // The error may be of another kind, in which case the pointer is null, so it is checked
        // before use.
        REQUIRE((error) != (nullptr));
        EXPECT_TRUE(error->is<MailError::AuthenticationFailed>()) << error->errorDescription();

        // Every transcript is searched for the credentials of all the harness's users, not just
        // those of the user who signed in.
        for (const auto* lines : {&tls->transcript, &startTLS->transcript, &transcript}) {
            for (const std::string& line : *lines) {
                for (const auto& user : env.users()) {
                    EXPECT_EQ(line.find(user.password), std::string::npos) << line;
                    EXPECT_EQ(line.find(user.name), std::string::npos) << line;
                }
                // PLAIN sends base64, which the plain-text searches can't see. Six base64
                // characters cover 36 bits: the leading NUL, three characters of the name and half
                // of the next. That prefix doesn't depend on what follows, so it matches whatever
                // password comes after a name of four characters or more.
                EXPECT_EQ(line.find(Base64Strict::encode(std::string(1, '\0') + env.carol().name).substr(0, 6)),
                          std::string::npos);
            }
        }
        // The first tagged command is the sign-in itself, and the logged line stops at the
        // mechanism's name with no credentials after it.
        EXPECT_EQ(transcript[0], "C: A0001 AUTHENTICATE PLAIN");
        auto plainOut = plain.logout();
        need(co_await std::move(plainOut), "LOGOUT");
        auto wrongOut = wrong.logout();
        need(co_await std::move(wrongOut), "LOGOUT");
        auto out = tls->client->logout();
        need(co_await std::move(out), "LOGOUT");
    });
}

TEST(IMAPClientServer, FoldersWithNonASCIINamesAndCounts) {
    const auto& env = harness();
    runCoroutine([&]() -> asio::awaitable<void> {
        auto sConnecting = connectAs(env.alice(), env.imapsPort(), ConnectionSecurity::tls);
        auto s = co_await std::move(sConnecting);
        IMAPClient& client = *s->client;
        // The umlaut and the dash need modified UTF-7, and the double quotes need escaping or a
        // literal in the command, so one name exercises both.
        const std::string display = uniqueName("Entw\xC3\xBCrfe \xE2\x80\x94 \"alt\"");
        const std::string wire = ModifiedUTF7::encode(display);
        auto creating = client.command({IMAPArg::raw("CREATE"), IMAPArg::astring(wire)});
        need(co_await std::move(creating), "CREATE");

        auto listing = client.list("", "*");
        const auto listed = need(co_await std::move(listing), "LIST");
        bool foundNew = false, foundSent = false;
        for (const MailboxListing& entry : listed) {
            // Looks the folder up by its wire name and then checks that decoding gives the display
            // name back. A wrong decoding leaves the flag false, as a missing folder does.
            if (entry.rawName == wire) foundNew = entry.name() == display;
            for (const auto& attribute : entry.attributes) foundSent |= attribute == "\\Sent" && entry.rawName == "Sent";
        }
        EXPECT_TRUE(foundNew);
        EXPECT_TRUE(foundSent);

        // Once subscribed, LSUB lists the folder under its wire name with the server's delimiter;
        // once unsubscribed, no longer.
        auto subscribing = client.command({IMAPArg::raw("SUBSCRIBE"), IMAPArg::astring(wire)});
        need(co_await std::move(subscribing), "SUBSCRIBE");
        // Sent as a generic command, so the listings have to be picked out of the untagged
        // responses by listingsByName.
        auto lsub = client.command({IMAPArg::raw("LSUB"), IMAPArg::astring(""), IMAPArg::astring("*")});
        const auto lsubValue = need(co_await std::move(lsub), "LSUB");
        const auto subscribed = listingsByName(lsubValue);
        REQUIRE(subscribed.contains(wire));
        EXPECT_EQ(subscribed.at(wire).name(), display);
        EXPECT_EQ(subscribed.at(wire).delimiter, "/");
        auto unsubscribing = client.command({IMAPArg::raw("UNSUBSCRIBE"), IMAPArg::astring(wire)});
        need(co_await std::move(unsubscribing), "UNSUBSCRIBE");
        auto lsubAgain = client.command({IMAPArg::raw("LSUB"), IMAPArg::astring(""), IMAPArg::astring("*")});
        const auto lsubAgainValue = need(co_await std::move(lsubAgain), "LSUB");
        EXPECT_FALSE(listingsByName(lsubAgainValue).contains(wire));

        // One message is appended as read and one as unread, so that the total and the unread
        // count differ and can't be mistaken for each other.
        auto appending = client.append(wire, {"\\Seen"}, message("counted", uniqueName("c") + "@example.test"));
        need(co_await std::move(appending), "APPEND");
        auto appending2 = client.append(wire, {}, message("unread", uniqueName("u") + "@example.test"));
        const auto second = need(co_await std::move(appending2), "APPEND");
        REQUIRE(second.has_value());

        auto counting = client.status(wire);
        const auto counts = need(co_await std::move(counting), "STATUS");
        // Two messages, one of them unread, and a next UID right after the second append: if that
        // got UID 2, the value is 3. This holds because nothing else delivers to the uniquely
        // named folder.
        EXPECT_EQ(counts, (MailboxStatusInfo{2, 1, *second + 1}));

        REQUIRE(client.supportsListStatus());
        auto listingWithStatus = client.listWithStatus("", "*");
        const auto withStatus = need(co_await std::move(listingWithStatus), "LIST-STATUS");
        REQUIRE(withStatus.statuses.contains(wire));
        // The combined listing must give the same counts as the single STATUS, under the same wire
        // name.
        EXPECT_EQ(withStatus.statuses.at(wire), counts);
        EXPECT_TRUE(withStatus.statuses.contains("INBOX"));

        // The longer display name is encoded as a whole instead of adding encoded text to the old
        // wire name.
        const std::string renamed = ModifiedUTF7::encode(display + " \xC3\xA9t\xC3\xA9");
        auto renaming = client.command({IMAPArg::raw("RENAME"), IMAPArg::astring(wire), IMAPArg::astring(renamed)});
        need(co_await std::move(renaming), "RENAME");
        auto examining = client.examine(renamed);
        auto examiningValue = need(co_await std::move(examining), "EXAMINE");
        // Both messages must still be there under the new name.
        EXPECT_EQ(examiningValue.exists, 2);
        auto leaving = client.examine("INBOX");  // Dovecot drops a session whose open mailbox is deleted
        need(co_await std::move(leaving), "EXAMINE");
        auto deleting = client.command({IMAPArg::raw("DELETE"), IMAPArg::astring(renamed)});
        need(co_await std::move(deleting), "DELETE");
        // Asking for a deleted folder must come back as a refused command, not as some other
        // failure such as a lost connection.
        auto gone = client.status(renamed);
        auto goneResult = co_await std::move(gone);
        REQUIRE(!(goneResult));
        REQUIRE((mailErrorOf(goneResult.error())) != (nullptr));
        EXPECT_TRUE(mailErrorOf(goneResult.error())->is<MailError::CommandFailed>());
        auto out = client.logout();
        need(co_await std::move(out), "LOGOUT");
    });
}

// The harness gives every user Archive, Sent, Drafts, Trash and Junk as special-use folders,
// subscribed from the start.
TEST(IMAPClientServer, SpecialUseFoldersInListAndLsub) {
    const auto& env = harness();
    runCoroutine([&]() -> asio::awaitable<void> {
        auto sConnecting = connectAs(env.bob(), env.imapsPort(), ConnectionSecurity::tls);
        auto s = co_await std::move(sConnecting);
        IMAPClient& client = *s->client;
        const std::map<std::string, std::string> specialUse = {
            {"Archive", "\\Archive"}, {"Drafts", "\\Drafts"}, {"Junk", "\\Junk"},
            {"Sent", "\\Sent"},       {"Trash", "\\Trash"},
        };
        REQUIRE(client.supports("SPECIAL-USE"));

        auto listing = client.list("", "*");
        std::map<std::string, MailboxListing> listed;
        auto listingValue = need(co_await std::move(listing), "LIST");
        for (MailboxListing& entry : listingValue) listed[entry.rawName] = std::move(entry);
        for (const auto& [name, attribute] : specialUse) {
            REQUIRE(listed.contains(name));
            EXPECT_TRUE(hasAttribute(listed.at(name), attribute)) << name;
            EXPECT_EQ(listed.at(name).delimiter, "/") << name;
        }
        REQUIRE(listed.contains("INBOX"));
        // The counterpart of the loop above: it would fail if the special-use attributes were
        // attached to every listing.
        for (const auto& [name, attribute] : specialUse) EXPECT_FALSE(hasAttribute(listed.at("INBOX"), attribute));

        // The SPECIAL-USE selection option lists these folders and no others.
        auto selecting = client.command({IMAPArg::raw("LIST (SPECIAL-USE)"), IMAPArg::astring(""), IMAPArg::astring("*")});
        const auto selectingValue = need(co_await std::move(selecting), "LIST (SPECIAL-USE)");
        const auto selected = listingsByName(selectingValue);
        std::vector<std::string> selectedNames;
        for (const auto& [name, entry] : selected) {
            selectedNames.push_back(name);
            EXPECT_TRUE(specialUse.contains(name) && hasAttribute(entry, specialUse.at(name))) << name;
        }
        // The map iterates in key order, so the names come out sorted whatever order the server
        // used, and they can be compared with a fixed list.
        EXPECT_EQ(selectedNames, (std::vector<std::string>{"Archive", "Drafts", "Junk", "Sent", "Trash"}));

        auto lsub = client.command({IMAPArg::raw("LSUB"), IMAPArg::astring(""), IMAPArg::astring("*")});
        const auto lsubValue = need(co_await std::move(lsub), "LSUB");
        const auto subscribed = listingsByName(lsubValue);
        for (const auto& [name, attribute] : specialUse) {
            REQUIRE(subscribed.contains(name));
            // The attributes are expected in LSUB's answer too, not only in LIST's.
            EXPECT_TRUE(hasAttribute(subscribed.at(name), attribute)) << name;
            EXPECT_EQ(subscribed.at(name).delimiter, "/") << name;
        }
        auto out = client.logout();
        need(co_await std::move(out), "LOGOUT");
    });
}

TEST(IMAPClientServer, MessageCommands) {
    const auto& env = harness();
    runCoroutine([&]() -> asio::awaitable<void> {
        auto sConnecting = connectAs(env.bob(), env.imapsPort(), ConnectionSecurity::tls);
        auto s = co_await std::move(sConnecting);
        IMAPClient& client = *s->client;
        const std::string folder = uniqueName("Work");
        const std::string target = uniqueName("Done");
        auto creatingFolders = createFolders(client, {folder, target});
        co_await std::move(creatingFolders);
        const std::string id = uniqueName("msg") + "@example.test";
        // The literal is split before "e", which is a hex digit and would otherwise be taken into
        // the escape before it.
        const std::string subject = uniqueName("Gr\xC3\xBC\xC3\x9F" "e");
        // "bad flag" contains a space and so can't be a single IMAP keyword. The later check finds
        // "$Forwarded" alone, so the invalid one must be left out without failing the append.
        auto appending = client.append(folder, {"$Forwarded", "bad flag"}, message(subject, id));
        const auto appended = need(co_await std::move(appending), "APPEND");
        REQUIRE(appended.has_value());
        auto appending2 = client.append(folder, {}, message("other", uniqueName("o") + "@example.test"));
        const auto other = need(co_await std::move(appending2), "APPEND");
        // Repeating an APPEND would store a second copy, so the client has to remember having sent
        // one.
        EXPECT_TRUE(client.sentNonIdempotentCommand());

        auto selecting = client.select(folder);
        const auto selected = need(co_await std::move(selecting), "SELECT");
        EXPECT_EQ(selected.exists, 2);
        EXPECT_NE(selected.uidValidity, 0U);
        // The second append took the highest UID in this new folder, so the next one is that plus
        // one.
        EXPECT_EQ(selected.uidNext, *other + 1);
        EXPECT_EQ(client.selectedMailbox(), folder);

        // The UTF-8 search term goes as a literal.
        auto searching = client.uidSearch(std::vector<IMAPArg>{IMAPArg::raw("CHARSET UTF-8 SUBJECT"), IMAPArg::astring(subject)});
        auto searchingValue = need(co_await std::move(searching), "SEARCH");
        // The unique part of the subject keeps the other message out of the result.
        EXPECT_EQ(searchingValue, std::vector<std::uint32_t>{*appended});

        // BODY.PEEK reads the section without setting \Seen; a plain BODY[1] would add that flag
        // and upset the flag check below and the one after the STORE.
        auto fetching = client.uidFetch({*appended, *other},
                                        "(UID FLAGS INTERNALDATE RFC822.SIZE ENVELOPE BODYSTRUCTURE BODY.PEEK[1])");
        const auto fetched = need(co_await std::move(fetching), "FETCH");
        REQUIRE((fetched.size()) == (2U));
        // The server may answer in any order, so the message is picked by UID and not by position.
        const FetchResponse& first = fetched[0].uid == *appended ? fetched[0] : fetched[1];
        REQUIRE(first.envelope);
        EXPECT_EQ(first.envelope->subject, subject);
        EXPECT_EQ(first.envelope->messageID, "<" + id + ">");
        EXPECT_EQ(flagsOf(first), std::vector<std::string>{"$Forwarded"});
        REQUIRE(first.bodyStructure);
        EXPECT_TRUE(first.bodyStructure->hasAttachment());
        EXPECT_EQ(first.bodyStructure->attachmentNames(), std::vector<std::string>{"r.pdf"});
        EXPECT_EQ(first.sections.at("1"), "Hello Bob");
        EXPECT_TRUE(first.internalDate.has_value());
        // A missing size counts as 0 and fails the check.
        EXPECT_GT(first.size.value_or(0), 0);

        auto storing = client.uidStore({*appended}, true, {"\\Seen", "\\Flagged"});
        need(co_await std::move(storing), "STORE");
        auto flagsFetch = client.uidFetch({*appended}, "(UID FLAGS)");
        const auto flags = flagsOf(need(co_await std::move(flagsFetch), "FETCH").at(0));
        // "$Forwarded" is still there, so the STORE added its flags to the existing ones and
        // didn't replace them.
        EXPECT_EQ(flags, (std::vector<std::string>{"$Forwarded", "\\Flagged", "\\Seen"}));

        auto missing = client.uidCopy({*appended}, uniqueName("Missing"));
        auto refused = co_await std::move(missing);
        REQUIRE(!(refused));
        const auto* failed = mailErrorOf(refused.error())->as<MailError::CommandFailed>();
        REQUIRE((failed) != (nullptr));
        // The error keeps the server's reply from the status word on, without the tag. TRYCREATE
        // is the code by which a server says that the target folder doesn't exist.
        EXPECT_TRUE(failed->response.starts_with("NO [TRYCREATE]")) << failed->response;
        auto copying = client.uidCopy({*appended}, target);
        need(co_await std::move(copying), "COPY");
        auto moving = client.uidMove({*other}, target);
        auto movingValue = need(co_await std::move(moving), "MOVE");
        EXPECT_EQ(movingValue, RemovalOutcome::removed);
        // UID EXPUNGE removes only messages that are in its set and also flagged \Deleted, so the
        // flag has to be stored first.
        auto deleting = client.uidStore({*appended}, true, {"\\Deleted"});
        need(co_await std::move(deleting), "STORE");
        auto expunging = client.uidExpunge({*appended});
        auto expungingValue = need(co_await std::move(expunging), "EXPUNGE");
        EXPECT_EQ(expungingValue, RemovalOutcome::removed);

        auto remaining = client.uidSearch("ALL");
        auto remainingValue = need(co_await std::move(remaining), "SEARCH");
        // The source is empty because one message was moved and the other copied, flagged and
        // expunged. The target then holds two: the copy and the moved message.
        EXPECT_TRUE(remainingValue.empty());
        auto counting = client.status(target);
        auto countingValue = need(co_await std::move(counting), "STATUS");
        EXPECT_EQ(countingValue.messages, 2);


        auto finishing = deleteFoldersAndLogOut(client, {folder, target});
        co_await std::move(finishing);
    });
}

TEST(IMAPClientServer, WithoutMoveAndUIDPlusTheFallbackLeavesMessagesFlagged) {
    const auto& env = harness();
    runCoroutine([&]() -> asio::awaitable<void> {
        auto sConnecting = connectAs(env.carol(), env.nocapsImapPort(), ConnectionSecurity::startTLS);
        auto s = co_await std::move(sConnecting);
        IMAPClient& client = *s->client;
        EXPECT_FALSE(client.supports("MOVE"));
        EXPECT_FALSE(client.supportsUIDPlus());
        EXPECT_FALSE(client.supports("IDLE"));
        const std::string folder = uniqueName("Src");
        const std::string target = uniqueName("Dst");
        auto creatingFolders = createFolders(client, {folder, target});
        co_await std::move(creatingFolders);
        auto appending = client.append(folder, {}, message("fallback", uniqueName("f") + "@example.test"));
        need(co_await std::move(appending), "APPEND");
        auto selecting = client.select(folder);
        need(co_await std::move(selecting), "SELECT");
        auto searching = client.uidSearch("ALL");
        // The folder is new and holds only the appended message, so searching for everything gives
        // its UID.
        const auto uids = need(co_await std::move(searching), "SEARCH");
        REQUIRE((uids.size()) == (1U));

        const std::size_t before = s->transport->sent.size();
        auto moving = client.uidMove(uids, target);
        auto movingValue = need(co_await std::move(moving), "MOVE");
        // Without UID EXPUNGE the client could only send a plain EXPUNGE, which would also remove
        // messages that others had flagged. It stops after flagging and says so in the outcome.
        EXPECT_EQ(movingValue, RemovalOutcome::markedDeleted);
        // Exactly two sends, the copy and the flagging, shows that no EXPUNGE of either kind
        // followed.
        REQUIRE((s->transport->sent.size()) == (before + 2));
        EXPECT_TRUE(s->transport->sent[before].find(" UID COPY ") != std::string::npos);
        EXPECT_TRUE(s->transport->sent[before + 1].find(" UID STORE ") != std::string::npos);

        auto fetching = client.uidFetch(uids, "(UID FLAGS)");
        auto fetchingValue = need(co_await std::move(fetching), "FETCH");
        // The original is still in the source folder, carrying only the \Deleted flag, while the
        // target already has its copy.
        EXPECT_EQ(flagsOf(fetchingValue.at(0)), std::vector<std::string>{"\\Deleted"});
        auto counting = client.status(target);
        auto countingValue = need(co_await std::move(counting), "STATUS");
        EXPECT_EQ(countingValue.messages, 1);

        // The callback asks to stop at once, so the test wouldn't hang if IDLE did start. The
        // expected result is an error raised for the missing capability.
        auto idling = client.idle([] { return true; });
        auto idled = co_await std::move(idling);
        REQUIRE(!(idled));
        EXPECT_EQ(*mailErrorOf(idled.error()), MailError::commandFailed("IDLE", "not supported"));

        auto finishing = deleteFoldersAndLogOut(client, {folder, target});
        co_await std::move(finishing);
    });
}

TEST(IMAPClientServer, WithUIDPlusButNoMoveTheFallbackRemovesOnlyTheMovedMessages) {
    const auto& env = harness();
    runCoroutine([&]() -> asio::awaitable<void> {
        // This server does offer MOVE. Hiding the word makes the client take its fallback against
        // a server that has UIDPLUS.
        auto sConnecting = connectAs(env.alice(), env.imapsPort(), ConnectionSecurity::tls, {"MOVE"});
        auto s = co_await std::move(sConnecting);
        IMAPClient& client = *s->client;
        REQUIRE(!client.supports("MOVE"));
        REQUIRE(client.supportsUIDPlus());
        const std::string folder = uniqueName("Src");
        const std::string target = uniqueName("Dst");
        auto creatingFolders = createFolders(client, {folder, target});
        co_await std::move(creatingFolders);
        // Two to move; one to keep; one to keep that another client already flagged \Deleted,
        // which only a plain EXPUNGE would take.
        std::vector<std::string> ids;
        std::vector<std::uint32_t> uids;
        // The order fixes the indexes used below: 0 and 2 have no flags and are moved, 1 is read
        // and 3 is already flagged \Deleted, and both stay.
        for (const std::vector<std::string>& flags : {std::vector<std::string>{}, {"\\Seen"}, {}, {"\\Deleted"}}) {
            ids.push_back(uniqueName("m") + "@example.test");
            auto appending = client.append(folder, flags, message("fallback " + ids.back(), ids.back()));
            const auto uid = need(co_await std::move(appending), "APPEND");
            REQUIRE(uid.has_value());
            uids.push_back(*uid);
        }
        auto selecting = client.select(folder);
        need(co_await std::move(selecting), "SELECT");

        const std::size_t before = s->transport->sent.size();
        // The two UIDs aren't neighbours. With UIDs 1 to 4 the set must be sent as 1 and 3; a
        // range 1:3 would take the read message along.
        auto moving = client.uidMove(std::vector<std::uint32_t>{uids[0], uids[2]}, target);
        const auto movingValue = need(co_await std::move(moving), "MOVE");
        EXPECT_EQ(movingValue, RemovalOutcome::removed);
        const std::vector<std::string> sent(s->transport->sent.begin() + static_cast<std::ptrdiff_t>(before),
                                            s->transport->sent.end());
        REQUIRE((sent.size()) == (3U));
        // The order matters. Copying first means that the copies don't inherit \Deleted and that
        // nothing is flagged until they exist; expunging last needs the flag to be set.
        EXPECT_NE(sent[0].find(" UID COPY "), std::string::npos) << sent[0];
        EXPECT_NE(sent[1].find(" UID STORE "), std::string::npos) << sent[1];
        EXPECT_NE(sent[2].find(" UID EXPUNGE "), std::string::npos) << sent[2];

        // The source keeps the other two, flags untouched.
        auto remaining = client.uidSearch("ALL");
        const auto remainingValue = need(co_await std::move(remaining), "SEARCH");
        EXPECT_EQ(remainingValue, (std::vector<std::uint32_t>{uids[1], uids[3]}));
        auto keptFetch = client.uidFetch(std::vector<std::uint32_t>{uids[1], uids[3]}, "(UID FLAGS)");
        const auto kept = need(co_await std::move(keptFetch), "FETCH");
        REQUIRE((kept.size()) == (2U));
        for (const FetchResponse& fetched : kept) {
            // The read message keeps \Seen and the other one keeps \Deleted. Each list must hold
            // that single flag, so one added by the fallback would show up here.
            EXPECT_EQ(flagsOf(fetched), (std::vector<std::string>{fetched.uid == uids[1] ? "\\Seen" : "\\Deleted"}));
        }

        // The target holds the moved two, not flagged \Deleted.
        auto examining = client.examine(target);
        const auto examiningValue = need(co_await std::move(examining), "EXAMINE");
        EXPECT_EQ(examiningValue.exists, 2);
        auto arrivedSearch = client.uidSearch("ALL");
        const auto arrivedUIDs = need(co_await std::move(arrivedSearch), "SEARCH");
        auto arrivedFetch = client.uidFetch(arrivedUIDs, "(UID FLAGS ENVELOPE)");
        const auto arrived = need(co_await std::move(arrivedFetch), "FETCH");
        std::vector<std::string> arrivedIDs;
        // Copies get new UIDs in the target folder, so the messages are recognised by their
        // Message-ID, which the envelope gives in angle brackets.
        for (const FetchResponse& fetched : arrived) {
            REQUIRE(fetched.envelope && fetched.envelope->messageID);
            arrivedIDs.push_back(*fetched.envelope->messageID);
            EXPECT_TRUE(flagsOf(fetched).empty()) << *fetched.envelope->messageID;
        }
        // Both lists are sorted because the names are unique per run and the server's order says
        // nothing about theirs.
        std::ranges::sort(arrivedIDs);
        std::vector<std::string> movedIDs = {"<" + ids[0] + ">", "<" + ids[2] + ">"};
        std::ranges::sort(movedIDs);
        EXPECT_EQ(arrivedIDs, movedIDs);

        auto finishing = deleteFoldersAndLogOut(client, {folder, target});
        co_await std::move(finishing);
    });
}

TEST(IMAPClientServer, WithoutLiteralPlusLiteralsWaitForTheGoAhead) {
    const auto& env = harness();
    runCoroutine([&]() -> asio::awaitable<void> {
        // The fallback instance offers neither LITERAL+ nor LITERAL-.
        auto sConnecting = connectAs(env.alice(), env.nocapsImapsPort(), ConnectionSecurity::tls);
        auto s = co_await std::move(sConnecting);
        IMAPClient& client = *s->client;
        REQUIRE(!client.supports("LITERAL+") && !client.supports("LITERAL-"));

        const std::string folder = ModifiedUTF7::encode(uniqueName("Lit\xC3\xA9ral"));
        auto creating = client.command({IMAPArg::raw("CREATE"), IMAPArg::astring(folder)});
        need(co_await std::move(creating), "CREATE");
        const std::string body = message("sync literal", uniqueName("l") + "@example.test");
        auto appending = client.append(folder, {}, body);
        auto appendingValue = need(co_await std::move(appending), "APPEND");
        REQUIRE(appendingValue.has_value());
        const auto& sent = s->transport->sent;
        // A literal that waits is announced as {310}, one that doesn't as {310+}, for a body of
        // 310 bytes. Matching the exact size and the closing brace accepts only the waiting form.
        const auto announced = std::find_if(sent.begin(), sent.end(), [&](const std::string& piece) {
            return piece.ends_with("{" + std::to_string(body.size()) + "}\r\n");
        });
        REQUIRE((announced) != (sent.end()));
        // The body must come as the next send, on its own. The iterator is used before another
        // command is sent, since a growing vector would invalidate it.
        REQUIRE((announced + 1) != (sent.end()));
        EXPECT_EQ(*(announced + 1), body);

        auto searching = client.select(folder);
        need(co_await std::move(searching), "SELECT");
        // The literal is split because "b" is a hex digit. The message says "Bob" without the
        // umlaut, so an empty result from a successful search is expected, and the non-ASCII term
        // has to be sent as a waiting literal again.
        auto found = client.uidSearch(std::vector<IMAPArg>{IMAPArg::raw("CHARSET UTF-8 TEXT"), IMAPArg::astring("Hello B\xC3\xB6" "b")});
        auto foundValue = need(co_await std::move(found), "SEARCH");
        EXPECT_TRUE(foundValue.empty());
        auto finishing = deleteFoldersAndLogOut(client, {folder});
        co_await std::move(finishing);
    });
}

// A raw SMTP submission over implicit TLS: enough to have Postfix deliver one message.
[[gnu::noinline]] asio::awaitable<void> submit(std::string body, std::atomic<bool>& delivered) {
    static SystemClock clock;
    const auto& env = harness();
    auto connecting = EventLoopMailTransport::connect(env.host(), env.smtpsPort(), ConnectionSecurity::tls, 10s, 10s, clock);
    auto connected = co_await std::move(connecting);
    if (!connected) co_return;
    auto& transport = **connected;
    // Kept between replies, since one chunk can hold several lines or end in the middle of one.
    std::string buffer;
    // Reads until a final reply line (code and space).
    const auto reply = [&]() -> asio::awaitable<std::string> {
        for (;;) {
            for (auto end = buffer.find("\r\n"); end != std::string::npos; end = buffer.find("\r\n")) {
                std::string line = buffer.substr(0, end);
                buffer.erase(0, end + 2);
                // With "250-SIZE" and then "250 HELP", the dash in the fourth position marks a
                // line to skip and the space marks the last one, so "250 HELP" is returned.
                if (line.size() >= 4 && line[3] == ' ') co_return line;
            }
            auto receiving = transport.receive();
            auto chunk = co_await std::move(receiving);
            // The made-up code starts with neither 2 nor 3, so a closed connection is reported
            // like a refused command.
            if (!chunk || chunk->empty()) co_return std::string("000 closed");
            buffer += *chunk;
        }
    };
    const auto& alice = env.alice();
    // The PLAIN text is NUL, name, NUL, password; the first NUL is built as a one-character string
    // because a literal starting with NUL would count as empty. The body must end with a line
    // break so that the added dot stands alone on its line. Dots at the start of lines aren't
    // doubled, so the body mustn't have such lines.
    const std::vector<std::string> commands = {
        "EHLO client.example.test\r\n",
        "AUTH PLAIN " + Base64Strict::encode(std::string(1, '\0') + alice.name + '\0' + alice.password) + "\r\n",
        "MAIL FROM:<" + alice.address + ">\r\n",
        "RCPT TO:<" + env.bob().address + ">\r\n",
        "DATA\r\n",
        body + ".\r\n",
        "QUIT\r\n"};
    auto greeting = reply();
    (void)co_await std::move(greeting);
    // Each command waits for its reply before the next is sent. DATA is answered with a 3xx code,
    // which is why the check below accepts 3 as well as 2.
    for (const std::string& command : commands) {
        auto sending = transport.send(command);
        (void)co_await std::move(sending);
        auto reading = reply();
        const std::string line = co_await std::move(reading);
        // The message has been handed over by now, so whatever QUIT is answered with doesn't
        // matter.
        if (command.starts_with("QUIT")) break;
        // Only the body ends with a dot and a line break, so a 250 to an earlier command doesn't
        // set the flag.
        if (line.starts_with("250") && command.ends_with(".\r\n")) delivered = true;
        if (!(line.starts_with("2") || line.starts_with("3"))) {
            // Four characters are enough to name the command and keep the credentials of the AUTH
            // line out of the test output.
            ADD_FAILURE() << "SMTP " << command.substr(0, 4) << ": " << line;
            break;
        }
    }
    auto closing = transport.close();
    (void)co_await std::move(closing);
}

TEST(IMAPClientServer, IdleSeesAMessageThatPostfixDelivers) {
    const auto& env = harness();
    runCoroutine([&]() -> asio::awaitable<void> {
        auto sConnecting = connectAs(env.bob(), env.imapsPort(), ConnectionSecurity::tls);
        auto s = co_await std::move(sConnecting);
        IMAPClient& client = *s->client;
        // EXAMINE opens the shared INBOX read-only, so this test doesn't change its messages'
        // flags.
        auto examining = client.examine("INBOX");
        need(co_await std::move(examining), "EXAMINE");

        // The submission starts once the server has granted IDLE, so its EXISTS counts.
        std::atomic<bool> delivered = false;
        bool submitted = false;
        const std::string id = uniqueName("idle") + "@example.test";
        const auto executor = co_await asio::this_coro::executor;
        s->transport->onReceive = [&](const std::string& chunk) {
            // "+ " is the server's go-ahead for IDLE. Later chunks may contain it too, so the flag
            // makes sure that only one message is submitted.
            if (submitted || chunk.find("+ ") == std::string::npos) return;
            submitted = true;
            // Runs on the same executor as the test, so the submission makes progress while the
            // client is waiting in IDLE.
            asio::co_spawn(executor, submit(message("idle", id), delivered), asio::detached);
        };
        // One limit of 60 seconds covers all the waiting in this test, the first IDLE and the
        // later ones together, so repeated wake-ups can't extend it.
        const auto deadline = std::chrono::steady_clock::now() + 60s;
        auto idling = client.idle([deadline] { return std::chrono::steady_clock::now() >= deadline; });
        const auto change = need(co_await std::move(idling), "IDLE");
        // The callback refers to locals of this coroutine and has done its work once IDLE has
        // returned.
        s->transport->onReceive = nullptr;
        EXPECT_TRUE(submitted);
        EXPECT_EQ(change, IdleChange::messages);

        // Other tests deliver to the same INBOX, and their message can wake IDLE before ours
        // arrives: then wait in IDLE for ours too.
        std::vector<std::uint32_t> found;
        // Searching comes before waiting, because the first wake-up may already have been for our
        // message, and another IDLE would then wait for nothing. After the deadline the last
        // search result is the one that counts.
        for (;;) {
            auto searching =
                client.uidSearch(std::vector<IMAPArg>{IMAPArg::raw("HEADER Message-ID"), IMAPArg::astring(id)});
            found = need(co_await std::move(searching), "SEARCH");
            if (!found.empty() || std::chrono::steady_clock::now() >= deadline) break;
            auto waiting = client.idle([deadline] { return std::chrono::steady_clock::now() >= deadline; });
            need(co_await std::move(waiting), "IDLE");
        }
        // The Message-ID is unique to this run, so other tests' mail in INBOX can't match.
        EXPECT_EQ(found.size(), 1U);
        // The transcript has one line for each tagged command, however many times IDLE was
        // entered; a line for ending IDLE would break the match.
        EXPECT_EQ(s->transcript.size(), s->client->tagCounter());
        auto out = client.logout();
        need(co_await std::move(out), "LOGOUT");
    });
}

}  // namespace
}  // namespace corvane
