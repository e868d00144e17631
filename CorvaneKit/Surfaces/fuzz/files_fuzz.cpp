// Fuzz target for the readers of the app's files on disk, which another process or a damaged
// disk may have written: the accounts, the cached mailboxes and message lists, the books (pins,
// mutes, VIPs, snoozes, piles, follow-ups, the screener, rules, profiles, tab overrides), the
// outbox, the Defaults file, the widget snapshot and the keymaps, each read from the input in
// both date forms (the MCP files have their own target, mcpfiles_fuzz in MCP). Any bytes in: no crash, no hang, and a
// record that reads writes back. Built with AFL++ by ./run-afl-files; the seed corpus in
// files-corpus/ replays as an ordinary test, each seed also repeated to a few hundred kilobytes
// against the clock.
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>
#include <string_view>
#include <vector>

#include "Accounts/CachedMailbox.h"
#include "Accounts/FollowUpBook.h"
#include "Accounts/MailAccount.h"
#include "Accounts/MessageSummary.h"
#include "Accounts/PileBook.h"
#include "Accounts/SnoozeBook.h"
#include "MessageList/MuteBook.h"
#include "MessageList/PinBook.h"
#include "MessageList/VIPList.h"
#include "Organize/ProfileBook.h"
#include "Organize/RuleBook.h"
#include "Platform/DefaultsDomain.h"
#include "Support/tests/FuzzJsonFile.h"
#include "Surfaces/Keymap.h"
#include "Surfaces/WidgetSnapshot.h"
#include "Triage/Outbox.h"
#include "Triage/ScreenerBook.h"
#include "Triage/TabOverrides.h"

extern "C" int corvaneFilesFuzzOne(const std::uint8_t* data, std::size_t size) {
    using namespace corvane;
    const std::string_view input(reinterpret_cast<const char*>(data), size);
    corvane::testing::readJsonFileBothDateForms<std::vector<MailAccount>>(input);
    corvane::testing::readJsonFileBothDateForms<CachedMailbox>(input);
    corvane::testing::readJsonFileBothDateForms<std::vector<MessageSummary>>(input);
    corvane::testing::readJsonFileBothDateForms<PinBook>(input);
    corvane::testing::readJsonFileBothDateForms<MuteBook>(input);
    corvane::testing::readJsonFileBothDateForms<VIPList>(input);
    corvane::testing::readJsonFileBothDateForms<SnoozeBook>(input);
    corvane::testing::readJsonFileBothDateForms<PileBook>(input);
    corvane::testing::readJsonFileBothDateForms<FollowUpBook>(input);
    corvane::testing::readJsonFileBothDateForms<ScreenerBook>(input);
    corvane::testing::readJsonFileBothDateForms<RuleBook>(input);
    corvane::testing::readJsonFileBothDateForms<ProfileBook>(input);
    corvane::testing::readJsonFileBothDateForms<TabOverrides>(input);
    corvane::testing::readJsonFileBothDateForms<Outbox>(input);
    corvane::testing::readJsonFileBothDateForms<WidgetSnapshot>(input);
    corvane::testing::readJsonFileBothDateForms<Keymap>(input);

    // The Defaults file is read from its place on disk, as the app reads it.
    static const std::filesystem::path defaults =
        std::filesystem::temp_directory_path() / ("corvane-files-fuzz-" + std::to_string(::getpid())) / "Defaults.json";
    std::filesystem::create_directories(defaults.parent_path());
    std::ofstream(defaults, std::ios::binary | std::ios::trunc).write(input.data(), static_cast<std::streamsize>(input.size()));
    {
        DefaultsDomain domain(defaults);
        for (const std::string_view key : {"scriptMailAccess", "list", "data", "n", "a"}) {
            (void)domain.boolean(key);
            (void)domain.number(key);
            (void)domain.text(key);
            (void)domain.data(key);
            (void)domain.texts(key);
        }
    }
    std::error_code ignored;
    std::filesystem::remove_all(defaults.parent_path(), ignored);
    return 0;
}

#ifdef CORVANE_FUZZ_MAIN
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    return corvaneFilesFuzzOne(data, size);
}
#endif
