#pragma once
// The real app signed in as one of the harness's users, past the welcome window, with `defaults`
// as its settings file: the start the app's server tests share. Not started yet: the test calls
// `session.start()` once it has put what else it needs in place. The user's Inbox starts empty: a
// suite's tests of one user run one at a time, and a test tried again, or the next of its suite,
// would otherwise meet the mail left before it, dated among its own. Beside it, the options of
// the app before any account.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <string>

#include "../AppDesktop.h"
#include "Accounts/AccountStore.h"
#include "ServerAccount.h"
#include "mailserver/MailServerEnv.h"
#include "mailserver/MaildirDrop.h"
#include "Support/Uuid.h"
#include "viewtest/OrcaSpeech.h"
#include "viewtest/ViewTestSession.h"

namespace corvane::testing {

struct SignedInApp {
    // `adjust` may add to the launch options (the environment, say) before the session is made;
    // `notices`: a notice service on the session bus records what the app shows (AppDesktop);
    // `eds`: Evolution Data Server on it, seeded from $HOME/eds-seed/ (AppDesktop::Launch::eds);
    // `activatable`: the bus can start the app again once it has quit (AppDesktop::Launch::activatable);
    // `tray`: a tray on the session bus takes the app's icon (AppDesktop::Launch::tray).
    SignedInApp(const std::string& userName, const std::string& name, const std::string& defaults,
                const std::function<void(viewtest::ViewTestSession::Options&)>& adjust = {}, bool notices = false,
                bool eds = false, bool activatable = false, bool tray = false)
        : env(fixtures::MailServerEnv::load()),
          user(env.user(userName)),
          account(serverAccount(env, user)),
          options([&] {
              AppDesktop::Launch launch;
              launch.password = {account.id.string(), user.password};
              launch.notices = notices;
              launch.eds = eds;
              launch.activatable = activatable;
              launch.tray = tray;
              auto o = AppDesktop::options(viewtest::ViewTestSession::Display::xvfb, name, launch);
              o.environment.push_back({"SSL_CERT_FILE", env.caFile()});
              if (adjust) adjust(o);
              return o;
          }()),
          session(options) {
        fixtures::MaildirDrop(env, userName).make().emptied();
        EXPECT_TRUE(AccountStore(session.dataHome() / "Corvane").save({account}));
        if (activatable) AppDesktop::installServiceFile(session);
        std::filesystem::create_directories(session.configHome() / "Corvane");
        std::ofstream(session.configHome() / "Corvane" / "Defaults.json") << defaults;
    }

    const fixtures::MailServerEnv env;
    const fixtures::MailServerUser& user;
    const MailAccount account;
    const viewtest::ViewTestSession::Options options;
    viewtest::ViewTestSession session;
};

// The app before any account (the welcome window first) with Orca beside it, the harness's
// certificates trusted: a keyring entry for an account no one has yet.
inline viewtest::ViewTestSession::Options firstRunBesideOrca(const fixtures::MailServerEnv& env, const std::string& name) {
    AppDesktop::Launch launch;
    launch.password = {Uuid::random().string(), "unused"};
    auto o = AppDesktop::options(viewtest::ViewTestSession::Display::xvfb, name, launch);
    o.environment.push_back({"SSL_CERT_FILE", env.caFile()});
    viewtest::OrcaSpeech::runBeside(o);
    return o;
}

}  // namespace corvane::testing
