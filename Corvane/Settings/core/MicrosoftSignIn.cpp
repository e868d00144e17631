/*
 * Runs an OAuth authorisation-code sign-in through the system browser. run() opens a loopback
 * listener, sends the browser to the authorisation URL and waits in Listener::receive, which
 * starts a serve coroutine for each accepted connection. The first request target with a query is
 * stored as the redirect and closes the acceptor, which wakes receive; run() then exchanges the
 * code for tokens. cancel() ends the wait by closing the same listener. The listener's state has
 * no lock, so these calls and coroutines must not run at the same time on different threads.
 */
#include "Settings/core/MicrosoftSignIn.h"

#include <algorithm>
#include <cctype>
#include <map>

#include <asio/co_spawn.hpp>
#include <asio/detached.hpp>
#include <asio/ip/tcp.hpp>
#include <asio/read_until.hpp>
#include <asio/redirect_error.hpp>
#include <asio/streambuf.hpp>
#include <asio/this_coro.hpp>
#include <asio/use_awaitable.hpp>
#include <asio/write.hpp>
#include <nlohmann/json.hpp>

#include "SignIn/OAuthCallback.h"
#include "SignIn/OAuthTokenResponse.h"
#include "SignIn/PKCE.h"
#include "Support/Base64Strict.h"
#include "Support/Clock.h"
#include "Support/Text.h"

namespace corvane {

namespace {

// A request head that passes 16384 bytes without its blank line makes the read fail, and the
// connection is dropped without an answer.
constexpr std::size_t redirectRequestLimit = 16 * 1024;

// There is no Content-Length, so the page ends when the socket closes. It is sent before the code
// is checked or exchanged, and so doesn't prove that the sign-in succeeded.
constexpr std::string_view signedInPage =
    "HTTP/1.1 200 OK\r\nContent-Type: text/html; charset=utf-8\r\nConnection: close\r\nCache-Control: no-store\r\n\r\n"
    "<!doctype html><meta charset=\"utf-8\"><title>Corvane</title>"
    "<p style=\"font-family:sans-serif\">You can close this window and return to Corvane.</p>";
constexpr std::string_view notFoundPage = "HTTP/1.1 404 Not Found\r\nConnection: close\r\nContent-Length: 0\r\n\r\n";

// The request target of "GET <target> HTTP/1.x", or none.
std::optional<std::string> requestTarget(std::string_view head) {
    const auto lineEnd = head.find("\r\n");
    const std::string_view line = head.substr(0, lineEnd);
    if (!line.starts_with("GET /")) return std::nullopt;
    // The search starts at the slash, index 4. In "GET /?code=a HTTP/1.1" the next space is at 12,
    // so the target is the 8 characters "/?code=a".
    const auto end = line.find(' ', 4);
    if (end == std::string_view::npos) return std::nullopt;
    return std::string(line.substr(4, end - 4));
}

}  // namespace

// The shared state of one sign-in attempt. The redirect is set at most once and counts only while
// cancelled is false. A listener that closes without a redirect also reads as cancelled.
struct MicrosoftSignIn::Listener {
    Listener(const asio::any_io_executor& executor, std::shared_ptr<Clock> clock)
        : acceptor(executor), clock(std::move(clock)) {}
    asio::ip::tcp::acceptor acceptor;
    std::shared_ptr<Clock> clock;
    bool cancelled = false;
    // The redirect's URL, once a connection delivered it.
    std::optional<std::string> redirect;
    // The connections being read, each on its own and by its number, so that Cancel and the time
    // limit end them too: local processes that connect and send nothing must not hold the
    // sign-in open, nor keep the browser's redirect waiting.
    std::map<std::uint64_t, std::shared_ptr<asio::ip::tcp::socket>> open;
    // Numbers start at 1 and aren't reused, so a deadline watch that wakes late can't close a
    // newer connection by mistake.
    std::uint64_t connections = 0;

    // Closing makes the pending accept and reads complete with an error, which lets their
    // coroutines end. Map entries stay until each serve erases its own. Errors are ignored because
    // the listener may be closed more than once.
    void close() {
        std::error_code ignored;
        acceptor.close(ignored);
        for (const auto& [number, socket] : open) socket->close(ignored);
    }

    // Closes connection number `number` once its deadline passes, unless it has been served.
    // The arguments are the coroutine's own copies: nothing here outlives the call otherwise.
    static asio::awaitable<void> connectionDeadlineWatch(std::weak_ptr<Listener> self, std::uint64_t number,
                                                         std::shared_ptr<Clock> sleeping) {
        // Only a weak pointer is held across the sleep, so a waiting watch doesn't keep a finished
        // listener alive. A connection already served has left the map and is not found.
        co_await sleeping->sleep(connectionDeadline);
        const auto alive = self.lock();
        if (!alive) co_return;
        const auto found = alive->open.find(number);
        if (found == alive->open.end()) co_return;
        std::error_code ignored;
        found->second->close(ignored);
    }

    // Reads one connection's request and answers it; a redirect ends the listening.
    static asio::awaitable<void> serve(std::weak_ptr<Listener> self, std::shared_ptr<asio::ip::tcp::socket> socket,
                                       std::uint64_t number, std::uint16_t port) {
        std::error_code error;
        asio::streambuf buffer(redirectRequestLimit);
        const std::string delimiter = "\r\n\r\n";
        // Reading stops at the blank line after the headers, not at the end of the stream, because
        // a browser keeps the connection open while it waits for the answer.
        co_await asio::async_read_until(*socket, buffer, delimiter, asio::redirect_error(asio::use_awaitable, error));
        std::optional<std::string> target;
        if (!error) {
            const std::string head(asio::buffers_begin(buffer.data()), asio::buffers_end(buffer.data()));
            target = requestTarget(head);
            // Browsers also ask for icons; only a target with a query can be the redirect.
            if (target && target->find('?') == std::string::npos) target.reset();
            const std::string_view answer = target ? signedInPage : notFoundPage;
            // A failed write doesn't lose the redirect: the error isn't looked at again, and the
            // target alone decides below.
            co_await asio::async_write(*socket, asio::buffer(answer), asio::redirect_error(asio::use_awaitable, error));
        }
        // The listener may have gone during the awaits above, which use only this coroutine's own
        // socket and buffer. Its state may be touched only after this lock succeeds.
        const auto alive = self.lock();
        if (!alive) co_return;
        alive->open.erase(number);
        // The first redirect wins. A later one still gets the page, but its target is dropped.
        if (!target || alive->redirect || alive->cancelled) co_return;
        alive->redirect = "http://localhost:" + std::to_string(port) + *target;
        std::error_code ignored;
        alive->acceptor.close(ignored);
    }

    // The redirect's URL as the browser asked for it, or cancelled once closed.
    asio::awaitable<std::expected<std::string, OAuthError>> receive(std::weak_ptr<Listener> self) {
        // The port is read once, up front, because asking a closed acceptor for its endpoint
        // throws.
        const auto port = acceptor.local_endpoint().port();
        while (acceptor.is_open()) {
            std::error_code error;
            auto socket = std::make_shared<asio::ip::tcp::socket>(
                co_await acceptor.async_accept(asio::redirect_error(asio::use_awaitable, error)));
            if (error || cancelled) break;
            const auto peer = socket->remote_endpoint(error);
            // Skipping a peer drops the only pointer to its socket, which closes the connection
            // unanswered.
            if (error || !acceptsPeer(peer.address())) continue;
            const std::uint64_t number = ++connections;
            // The map gets its own copy of the pointer before either coroutine starts, so close()
            // and the deadline watch can reach the socket while serve is reading from it.
            open.emplace(number, socket);
            if (clock) asio::co_spawn(acceptor.get_executor(), connectionDeadlineWatch(self, number, clock), asio::detached);
            asio::co_spawn(acceptor.get_executor(), serve(self, std::move(socket), number, port), asio::detached);
        }
        // A cancel that arrives after the redirect but before this line still wins.
        if (redirect && !cancelled) co_return *redirect;
        co_return std::unexpected(OAuthError::cancelled());
    }
};

MicrosoftSignIn::MicrosoftSignIn(Ports ports) : ports_(std::move(ports)) {}

MicrosoftSignIn::~MicrosoftSignIn() { cancel(); }

// The flag is set before closing, so that receive, once woken, sees a cancel even if a redirect
// was stored. Without a listener there is nothing to do, and calling it twice is harmless.
void MicrosoftSignIn::cancel() {
    if (!listener_) return;
    listener_->cancelled = true;
    listener_->close();
}

bool MicrosoftSignIn::acceptsPeer(const asio::ip::address& peer) {
    if (peer.is_v6() && peer.to_v6().is_v4_mapped())
        return asio::ip::make_address_v4(asio::ip::v4_mapped, peer.to_v6()).is_loopback();
    return peer.is_loopback();
}

std::optional<std::string> MicrosoftSignIn::errorMessage(const OAuthTokenManager::Error& error) {
    if (const auto* oauth = std::get_if<OAuthError>(&error)) {
        if (oauth->kind == OAuthError::Kind::cancelled) return std::nullopt;
        return oauth->errorDescription();
    }
    // The error holds one of two types; after OAuthError is ruled out it must be an error_code, or
    // std::get would throw.
    return std::get<std::error_code>(error).message();
}

std::optional<std::string> MicrosoftSignIn::accountInTokenAnswer(std::string_view body) {
    // With exceptions off, malformed JSON gives a discarded value, which is_object() rejects along
    // with arrays and plain values.
    const auto answer = nlohmann::json::parse(body, nullptr, /*allow_exceptions=*/false);
    if (!answer.is_object()) return std::nullopt;
    const auto token = answer.find("id_token");
    if (token == answer.end() || !token->is_string()) return std::nullopt;
    // header.payload.signature, each base64url without padding.
    const std::string& text = token->get_ref<const std::string&>();
    // In "a.b.c" the dots are at 1 and 3, so the payload is the one character from index 2. Fewer
    // than two dots gives none.
    const auto first = text.find('.');
    const auto second = first == std::string::npos ? first : text.find('.', first + 1);
    if (second == std::string::npos) return std::nullopt;
    std::string payload = text.substr(first + 1, second - first - 1);
    // Turns base64url into padded standard base64: "-" becomes "+", "_" becomes "/", and a payload
    // of 6 characters gets two "=".
    for (char& c : payload) {
        if (c == '-') c = '+';
        else if (c == '_') c = '/';
    }
    while (payload.size() % 4 != 0) payload.push_back('=');
    const auto json = Base64Strict::decode(payload);
    if (!json) return std::nullopt;
    const auto claims = nlohmann::json::parse(*json, nullptr, /*allow_exceptions=*/false);
    if (!claims.is_object()) return std::nullopt;
    // The order is the preference. A claim that is missing, empty or not a string falls through to
    // the next.
    for (const char* claim : {"preferred_username", "email"}) {
        const auto found = claims.find(claim);
        if (found != claims.end() && found->is_string() && !found->get_ref<const std::string&>().empty())
            return found->get<std::string>();
    }
    return std::nullopt;
}

std::optional<std::string> MicrosoftSignIn::otherAccountWarning(const std::optional<OAuthTokenSet>& tokens,
                                                                const std::optional<std::string>& signedInAs,
                                                                std::string_view typedAddress) {
    if (!tokens || !signedInAs) return std::nullopt;
    const std::string_view typed = text::trimSpacesAndTabs(typedAddress);
    const std::string_view used = text::trimSpacesAndTabs(*signedInAs);
    const bool same = typed.size() == used.size() &&
                      std::equal(typed.begin(), typed.end(), used.begin(), [](unsigned char a, unsigned char b) {
                          return std::tolower(a) == std::tolower(b);
                      });
    if (same || used.empty()) return std::nullopt;
    return "Microsoft signed you in as " + std::string(used) + ", not " + std::string(typed) +
           ". Sign in again with " + std::string(typed) + ", or change the address to the account you signed in with.";
}

std::string MicrosoftSignIn::signInUnavailableExplanation(std::string_view presetID) {
    // Any preset other than this one gets the text for personal accounts.
    if (presetID == "microsoft365")
        return "Some organisations still allow a password for mail apps; ask your administrator, or try an "
               "app password.";
    return "Outlook.com, Hotmail and Live accounts no longer accept passwords for mail apps (Microsoft "
           "switched them off in September 2024), so they can't be added with this build.";
}

asio::awaitable<MicrosoftSignIn::Result> MicrosoftSignIn::run(std::optional<std::string> loginHint) {
    // Cleared at the start, so a failed attempt doesn't leave the previous account's name behind.
    signedInAccount_.reset();
    // Port 0 only asks whether a configuration exists at all, before a socket is opened. The real
    // one is made below, once the port is known.
    if (!ports_.configuration || !ports_.configuration(0)) co_return std::unexpected(OAuthError::notConfigured());
    const auto executor = co_await asio::this_coro::executor;
    auto listener = std::make_shared<Listener>(executor, ports_.clock);
    std::error_code error;
    // Each step runs only if the one before succeeded. Binding to port 0 lets the system choose a
    // free port, which must be known before the authorisation URL is built.
    listener->acceptor.open(asio::ip::tcp::v4(), error);
    if (!error) listener->acceptor.bind({asio::ip::address_v4::loopback(), 0}, error);
    if (!error) listener->acceptor.listen(asio::socket_base::max_listen_connections, error);
    if (error) co_return std::unexpected(OAuthError::temporary("The sign-in window couldn't open."));
    // From here on cancel() can reach this attempt.
    listener_ = listener;
    const auto configuration = ports_.configuration(listener->acceptor.local_endpoint().port());
    if (!configuration) co_return std::unexpected(OAuthError::notConfigured());

    // The verifier and the state belong to this attempt: the same state is handed to the
    // redirect's parser, and the same PKCE values go into the token request.
    const PKCE pkce = PKCE::generate();
    const std::string state = PKCE::makeState();
    const std::string url = configuration->authorizationURL(pkce, state, loginHint);
    if (!ports_.openBrowser || !ports_.openBrowser(url)) {
        listener->close();
        co_return std::unexpected(OAuthError::temporary("The sign-in window couldn't open."));
    }
    // The time limit closes the listener, as Cancel does.
    std::weak_ptr<Listener> watched = listener;
    auto clock = ports_.clock;
    auto limit = [watched, clock]() -> asio::awaitable<void> {
        co_await clock->sleep(timeLimit);
        if (const auto alive = watched.lock()) alive->close();
    };
    if (clock) asio::co_spawn(executor, limit(), asio::detached);

    auto receiving = listener->receive(listener);
    const auto redirect = co_await std::move(receiving);
    // After a redirect only the acceptor is closed, so this also ends connections that are still
    // being read.
    listener->close();
    if (!redirect) co_return std::unexpected(redirect.error());
    const auto code = OAuthCallback::parse(*redirect, state);
    if (!code) co_return std::unexpected(code.error());

    auto sending = ports_.send(configuration->tokenRequest(*code, pkce));
    const auto response = co_await std::move(sending);
    if (!response) co_return std::unexpected(response.error());
    const Date now = clock ? clock->now() : Date(corvane::currentDate());
    auto tokens = OAuthTokenResponse::parse(response->status, response->body, std::nullopt, now);
    if (!tokens) co_return std::unexpected(tokens.error());
    // Set only after the answer has parsed as tokens, so the name belongs to a sign-in that
    // succeeded.
    signedInAccount_ = accountInTokenAnswer(response->body);
    co_return std::move(*tokens);
}

}  // namespace corvane
