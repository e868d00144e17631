#pragma once
// Everything the store runs through: its main executor and clock, the background executor of the
// message stores and caches, the support folder, the defaults, and the ports to the keyring,
// sessions, watchers, the machine's sleep and the rest of the app. Tests give virtual time and
// scripted ports; the app gives the Qt event loop's executor and the real services.
#include <asio/any_io_executor.hpp>

#include <filesystem>
#include <functional>
#include <memory>
#include <string>

#include "Accounts/MailAccount.h"
#include "MailStore/core/StoreSession.h"
#include "MailStore/core/StoreWatcher.h"
#include "SignIn/CredentialProvider.h"

namespace corvane {

class DraftJournalPort;

class ClipboardPort;
class Clock;
class DefaultsDomain;
class KeychainPort;
class OAuthCoordinator;
class ProfileCenter;
class OwnerLock;
class SystemHookup;
class Unsubscriber;

struct MailStoreEnvironment {
    using SessionFactory = std::function<std::shared_ptr<StoreSession>(const MailAccount&, CredentialProvider)>;
    using WatcherFactory = std::function<std::shared_ptr<StoreWatcher>(const MailAccount&, const std::string& mailbox,
                                                                       CredentialProvider, StoreWatcher::Callbacks)>;
    // Calls back with true when the machine is about to sleep and false when it woke, on any
    // thread, until the returned token is released.
    using SleepObserver = std::function<std::shared_ptr<void>(std::function<void(bool goingToSleep)>)>;

    // The Qt app gives a PostingExecutor that queues work on its event loop.
    asio::any_io_executor main;
    asio::any_io_executor background;
    std::shared_ptr<Clock> clock;
    std::filesystem::path supportDirectory;
    std::shared_ptr<DefaultsDomain> defaults;
    std::shared_ptr<KeychainPort> keychain;
    SessionFactory makeSession;
    WatcherFactory makeWatcher;
    SleepObserver observeSleep;
    // Calls back with each network path report (online, and a signature of the interfaces and
    // gateways) on any thread, until the returned token is released. Empty: always online.
    using PathObserver = std::function<std::shared_ptr<void>(std::function<void(bool online, std::string signature)>)>;
    PathObserver observeNetworkPath;
    // The outbox owner lock the app took at start; the outbox file is written only while it is
    // held. Left empty, the store has one of its own that it never takes.
    std::shared_ptr<OwnerLock> ownerLock;
    // A uniform random number in 0...1.
    std::function<double()> random;

    // Left empty, each gets its neutral default.
    std::shared_ptr<SystemHookup> system;
    std::shared_ptr<DraftJournalPort> draftJournal;
    // The desktop's clipboard; empty: codes are not copied anywhere.
    std::shared_ptr<ClipboardPort> clipboard;
    // The app's one profile book and unified-folder state; shared by the windows.
    std::shared_ptr<ProfileCenter> profiles;
    // One-click unsubscribe requests; empty: one over libcurl, made on first use.
    std::shared_ptr<Unsubscriber> unsubscriber;
    // Microsoft accounts' token managers; empty: this build's, made on first use.
    std::shared_ptr<OAuthCoordinator> oauth;
};

}  // namespace corvane
