// Recipient suggestions for a typed prefix over a people index of 5,000 correspondents and a
// contacts directory of 300 entries (within 2 ms a keystroke). The index is built from a seeded
// generator of received and sent mail: people at a few dozen domains, one in eight with a
// non-ASCII name, some automated senders, some written to.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <map>
#include <random>
#include <set>
#include <string>
#include <vector>

#include "MessageList/CorrespondentIndex.h"
#include "MessageRows/RecipientSuggester.h"

namespace {

using namespace corvane;

// The parse result is dereferenced unchecked before main runs, so the literal must stay a
// well-formed UUID.
const Uuid kAccount = *Uuid::parse("6F1C2A3B-4D5E-4F60-8172-93A4B5C6D7E8");
// Must match the address makeIndex gives `me`; the index and the suggester both get this set.
const std::set<std::string> kOwn{"me@example.com"};

const char* const kFirst[] = {"Ann",  "Bob",   "Carol", "J\u00FCrgen", "Dana", "Eve",  "Fran\u00E7ois", "Grace",
                              "Zo\u00EB", "Liam",  "Mia",   "Noah",        "Olga", "Pia",  "Quinn",         "Ravi"};
const char* const kLast[] = {"Example", "Builder", "Jones",  "M\u00FCller", "Scully", "Lee-Park", "Dupont",
                             "Hopper",  "Nguyen",  "Okafor", "Silva",       "Tanaka", "Novak",    "\u00C5berg"};
const char* const kAutomated[] = {"noreply", "notifications", "news", "billing", "support"};

// The fixed seed and plain modulo draws give the same people on every run and standard library, so
// timings stay comparable. Adding, dropping or reordering a draw changes everyone generated after
// it.
CorrespondentIndex makeIndex(std::size_t people) {
    std::mt19937 random(7);
    std::vector<MessageSummary> received;
    std::vector<MessageSummary> sent;
    for (std::size_t i = 0; i < people; ++i) {
        const std::string first = kFirst[random() % std::size(kFirst)];
        const std::string last = kLast[random() % std::size(kLast)];
        const std::string domain = "d" + std::to_string(i % 40) + ".example.com";
        const bool automated = i % 20 == 0;
        // The running number keeps each address distinct: person 47 gets "p47.", a number below
        // 1000, then "@d7.example.com".
        const std::string local = automated ? std::string(kAutomated[i % std::size(kAutomated)]) + std::to_string(i)
                                            : "p" + std::to_string(i) + "." + std::to_string(random() % 1000);
        MessageSummary m;
        m.uid = static_cast<std::uint32_t>(i + 1);
        m.mailbox = "INBOX";
        // Dates spread over about 115 days from a fixed start, not from today, and don't follow
        // the uid order.
        m.date = dateFromSecondsSince1970(1'700'000'000.0 + static_cast<double>(random() % 10'000'000));
        const MailAddress person(automated ? std::optional<std::string>() : first + " " + last, local + "@" + domain);
        const MailAddress me(std::nullopt, "me@example.com");
        // Every third person is written to, the rest write in: of 5,000, 1,667 land in sent and
        // 3,333 in received.
        if (i % 3 == 0) {
            m.from = {me};
            m.to = {person};
            sent.push_back(m);
        } else {
            m.from = {person};
            m.to = {me};
            received.push_back(m);
        }
    }
    return CorrespondentIndex({{kAccount, received}}, {{kAccount, sent}}, kOwn);
}

// With 16 first and 14 last names, full names repeat after 112 entries: contacts 0 and 112 are
// both Ann Example, told apart by their addresses.
std::vector<ContactEntry> makeContacts(std::size_t count) {
    std::vector<ContactEntry> contacts;
    for (std::size_t i = 0; i < count; ++i)
        contacts.push_back({std::string(kFirst[i % std::size(kFirst)]) + " " + kLast[i % std::size(kLast)],
                            {"p" + std::to_string(i * 7) + ".1@d" + std::to_string(i % 40) + ".example.com",
                             "c" + std::to_string(i) + "@home.example.org"}});
    return contacts;
}

// Picked by position from the benchmark's second argument. "zoe" is typed without the accent the
// name carries, "p12" begins addresses such as p12, p120 and p1200, and "nobody" occurs in no
// generated name or address.
const char* const kTyped[] = {"a", "ann", "zoe", "j\u00FC", "p12", "nobody"};

void BM_RecipientSuggestions(benchmark::State& state) {
    // Index and contacts are built before the loop, so only the lookup is timed.
    const CorrespondentIndex index = makeIndex(static_cast<std::size_t>(state.range(0)));
    const std::vector<ContactEntry> contacts = makeContacts(300);
    const std::string typed = kTyped[state.range(1)];
    const std::set<std::string> excluded{"p3.1@d3.example.com"};
    std::size_t found = 0;
    for (auto _ : state) {
        found = RecipientSuggester::suggestions(typed, index.people, contacts, excluded, kOwn, 6).size();
        // Keeps the compiler from discarding the lookup as unused.
        benchmark::DoNotOptimize(found);
    }
    state.SetLabel("typed \"" + typed + "\"");
    // Read from the built index rather than the argument, so it reports how many people the index
    // really holds.
    state.counters["correspondents"] = static_cast<double>(index.people.size());
    state.counters["suggestions"] = static_cast<double>(found);
}

// The second list must stay within kTyped's positions, as the benchmark indexes it without a
// check.
BENCHMARK(BM_RecipientSuggestions)
    ->ArgsProduct({{5'000}, {0, 1, 2, 3, 4, 5}})
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

}  // namespace

BENCHMARK_MAIN();
