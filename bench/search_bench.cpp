// Typed-query latency and indexing speed of the local search, with libnotmuch indexing the same
// messages and answering the same queries as the outside reference.
//
//   bench_search [messages per store, default 100000] [--stores N, default 5] [--no-notmuch]
//                [--keep: leave the temporary folder with the databases for a look with sqlite3]
//                [--reuse FOLDER: search the stores (and notmuch's database) a --keep run left
//                 there instead of filling new ones; the messages per store must match]
//
// A seeded corpus (the same on every run) goes into one store through the store's own requests
// (sync writes of 1000 summaries with their full-text rows); a mixed set of typed queries is
// asked for its newest 50 results, round after round, and p50/p95 latency reported. notmuch gets
// the first store's messages as files in a temporary maildir, indexed in-process, and the same
// queries written in its own syntax, asked in turn with ours; both figures are printed side by
// side per query and per class of query, and the run fails when the two engines' newest 50
// differ for any query. Then N stores of the same size are searched at once through the message
// library. Targets: p50 <= 5 ms and p95 <= 25 ms for one store, p95 <= 100 ms
// across five, indexing >= 5,000 messages/s.
#include <notmuch.h>
#include <unistd.h>
#include <unicode/calendar.h>

#include <asio/co_spawn.hpp>
#include <asio/use_future.hpp>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <memory>
#include <random>
#include <set>
#include <string>
#include <vector>

#include "Store/MessageLibrary.h"
#include "Store/SQLiteMessageStore.h"
#include "Store/SearchQuery.h"
#include "Support/ExecutorPool.h"

namespace {

using namespace corvane;
namespace fs = std::filesystem;
using Stopwatch = std::chrono::steady_clock;

// Both engines are held to this limit: our search gets it as an argument and the notmuch loop
// stops at it. The two answer lists are therefore compared at equal length.
constexpr std::size_t kTopResults = 50;
// Messages handled per step on both sides: one round of sync writes for our store, one atomic
// section for notmuch. Changing it shifts both indexing rates.
constexpr std::size_t kBatch = 1000;
// With the 18 queries below, 20 rounds give 360 samples over all but just 20 per query, so a
// per-query p95 is the second slowest round.
constexpr int kSingleRounds = 20;
// Eight rounds give 144 samples over all. With 8 samples per query, the per-query p95 is simply
// the slowest round.
constexpr int kCrossRounds = 8;
constexpr double kCorpusSpan = 3 * 365 * 86400.0;  // three years of mail, the newest just now

// Runs a coroutine on the pool and blocks the calling thread until it has finished. An exception
// thrown inside it comes out of get() here. The pool must already be started, and the caller
// should not be one of its threads, since that thread would be stuck waiting for work it may have
// to run itself.
template <class T>
T await(ExecutorPool& pool, asio::awaitable<T> work) {
    return asio::co_spawn(pool.executor(), std::move(work), asio::use_future).get();
}

double millisecondsSince(Stopwatch::time_point start) {
    return std::chrono::duration<double, std::milli>(Stopwatch::now() - start).count();
}

// --- The corpus ---------------------------------------------------------------------------------

// Pronounceable made-up words, so that every query word has a known frequency rank.
std::vector<std::string> makeVocabulary(std::size_t count) {
    // These tables and the order of the draws below define the vocabulary. Any edit changes which
    // word has which rank, and stores kept by an earlier run would no longer match the queries.
    static const char* const onsets[] = {"b", "d", "f", "g", "k", "l", "m", "n", "p", "r", "s", "t", "v", "z", "br",
                                         "st", "tr", "pl", "gr", "sh"};
    static const char* const vowels[] = {"a", "e", "i", "o", "u", "ai", "ou", "ea"};
    static const char* const codas[] = {"", "n", "r", "s", "l", "m", "x", "th"};
    // A fixed seed gives the same word list on every run. The sequence of mt19937_64 is laid down
    // by the C++ standard, and the plain remainders below add nothing that depends on the library.
    std::mt19937_64 random(7);
    std::set<std::string> seen;
    std::vector<std::string> words;
    while (words.size() < count) {
        std::string word;
        // Two or three syllables. The empty coda in the table lets a word end in a vowel.
        const int syllables = 2 + static_cast<int>(random() % 2);
        for (int i = 0; i < syllables; ++i) {
            word += onsets[random() % std::size(onsets)];
            word += vowels[random() % std::size(vowels)];
        }
        word += codas[random() % std::size(codas)];
        // The set serves just to reject repeats. The vector keeps the order of creation, and a
        // word's position in it is its rank.
        if (seen.insert(word).second) words.push_back(word);
    }
    return words;
}

// Word list, people and clock shared by the stores and the queries. The members initialize one
// another, so vocabulary must stay declared first. Its 6000 words are split by position: 0 to 4699
// for text, 4700 to 5699 for last names, 5700 to 5999 for first names. The parts don't overlap, so
// a name is never drawn as a word of a subject or body.
struct Corpus {
    std::vector<std::string> vocabulary = makeVocabulary(6000);
    std::vector<std::string> firstNames = std::vector<std::string>(vocabulary.end() - 300, vocabulary.end());
    std::vector<std::string> lastNames = std::vector<std::string>(vocabulary.end() - 1300, vocabulary.end() - 300);
    // Upper bound for the ranks a query may use if it is to find text: 6000 - 1300 = 4700.
    std::size_t textWords = vocabulary.size() - 1300;
    // Read once, so that message dates and the date bounds of the queries are measured from the
    // same moment.
    Date now = corvane::currentDate();

    // at() throws on a rank outside the vocabulary, so a mistyped rank in the query list stops the
    // run instead of reading past the end.
    std::string word(std::size_t rank) const { return vocabulary.at(rank); }

    struct Sender {
        std::string first, last;
    };
    // Pairs 300 first names with 1000 last names. Index 3 gives first name 3 and last name 21;
    // index 900 gives first name 0 and last name 300, because 6300 % 1000 = 300. Pairs repeat only
    // after 3000 indexes, so the indexes 0 to 2000 used by the generator are all different people,
    // though some share a first or a last name.
    Sender sender(std::size_t index) const {
        return {firstNames[index % firstNames.size()], lastNames[(index * 7) % lastNames.size()]};
    }

    // Spreads the messages evenly, rising with the UID: the last is one second old, the first
    // almost three years. For 100,000 messages the step is 94,608,000 / 100,000, about 946
    // seconds. Distinct dates leave no ties for the two engines to order differently. Needs 1 <=
    // uid <= count, as the subtraction is unsigned.
    Date dateOf(std::uint32_t uid, std::uint32_t count) const {
        return now - std::chrono::duration_cast<Date::duration>(
                         std::chrono::duration<double>(kCorpusSpan * (count - uid) / count + 1.0));
    }

    // The messages of one store, generated in order from its seed.
    class Generator {
    public:
        Generator(const Corpus& corpus, std::uint64_t seed, std::uint32_t count)
            : corpus_(corpus), random_(seed), count_(count) {
            // Weight 1 / (rank + 1) makes low ranks common and high ranks rare: the word of rank 0
            // is drawn three times as often as that of rank 2 and 401 times as often as that of
            // rank 400. The query list relies on this to cover frequent and rare words.
            std::vector<double> weights(corpus.textWords);
            for (std::size_t rank = 0; rank < weights.size(); ++rank) weights[rank] = 1.0 / (rank + 1.0);
            zipf_ = std::discrete_distribution<std::size_t>(weights.begin(), weights.end());
        }

        struct Item {
            MessageSummary summary;
            std::string body;
        };

        // Every random choice comes from one engine, so the order of the draws is part of the
        // corpus. Adding, removing or moving a draw changes everything generated after it. The uid
        // itself enters only the number, the date and the Message-ID.
        Item next(std::uint32_t uid) {
            Item item;
            MessageSummary& m = item.summary;
            m.uid = uid;
            // One roll splits the mail into 60% INBOX, 30% Archive and 10% Sent. The UIDs run
            // through the whole store and not per mailbox, so a UID alone identifies a message
            // when answers are compared.
            const auto roll = random_() % 100;
            m.mailbox = roll < 60 ? "INBOX" : roll < 90 ? "Archive" : "Sent";
            m.subject = words(4 + random_() % 5);
            // About one subject in fifty gets the text the phrase queries look for. The syllable
            // tables can't produce these three words, so the phrases occur nowhere else.
            if (random_() % 50 == 0) m.subject += " quarterly budget review";
            // Exponential with mean 150, so low sender indexes write most: sender 3 about 0.65% of
            // the mail, sender 120 about 0.3%, sender 900 less than 0.002%. The cap at 2000 bounds
            // the long tail.
            const std::size_t who = static_cast<std::size_t>(std::min<double>(
                2000, std::exponential_distribution<double>(1.0 / 150)(random_)));
            const Sender sender = corpus_.sender(who);
            m.from = {MailAddress(sender.first + " " + sender.last, sender.first + "." + sender.last + "@example.com")};
            m.to = {MailAddress("Me", "me@example.org")};
            m.date = corpus_.dateOf(uid, count_);
            // Notmuch::search reads the UID back from between the first dot and the at sign, so
            // the part before the dot must stay free of dots. The generated seed number in front
            // keeps the IDs of different stores apart.
            m.messageID = "<" + std::to_string(seed()) + "." + std::to_string(uid) + "@bench.example>";
            if (random_() % 100 < 70) m.flags.push_back("\\Seen");
            if (random_() % 100 < 5) m.flags.push_back("\\Flagged");
            m.hasAttachments = random_() % 100 < 15;
            // The name is set just for messages with an attachment; fillStore dereferences it
            // under the same condition.
            if (m.hasAttachments) m.attachmentNames = std::vector<std::string>{words(1) + ".pdf"};
            item.body = words(30 + random_() % 40);
            // The text is plain ASCII, so cutting at 200 bytes can't split a character.
            m.snippet = item.body.substr(0, std::min<std::size_t>(item.body.size(), 200));
            m.size = static_cast<std::int64_t>(600 + item.body.size());
            return item;
        }

    private:
        std::uint64_t seed() const { return seed_; }
        // Draws with repetition by the rank weights, so common words can occur several times in
        // one text.
        std::string words(std::size_t count) {
            std::string text;
            for (std::size_t i = 0; i < count; ++i) {
                if (i > 0) text += ' ';
                text += corpus_.vocabulary[zipf_(random_)];
            }
            return text;
        }

        // A reference: the corpus must outlive the generator.
        const Corpus& corpus_;
        std::mt19937_64 random_;
        // The first number drawn from the engine, not the seed passed in. It must stay declared
        // after random_, since members are initialized in that order, and the draw shifts the
        // sequence the messages are made from.
        std::uint64_t seed_ = random_();
        std::uint32_t count_;
        std::discrete_distribution<std::size_t> zipf_;
    };
};

// --- Queries ------------------------------------------------------------------------------------

struct TypedQuery {
    // Label under which printSideBySide pools the samples of related queries.
    std::string kind;
    std::string typed;
    std::string notmuch;  // filled in from the parsed query where dates are involved
};

// Calendar day in the local time zone. The ten characters and the terminator fit the buffer.
std::string dayText(Date date) {
    const std::time_t seconds = corvane::toTimeT(date);
    std::tm local{};
    localtime_r(&seconds, &local);
    char text[16];
    std::strftime(text, sizeof text, "%Y-%m-%d", &local);
    return text;
}

std::vector<TypedQuery> makeQueries(const Corpus& corpus) {
    auto w = [&](std::size_t rank) { return corpus.word(rank); };
    // Three senders of falling frequency, matching the exponential choice in the generator.
    const Corpus::Sender often = corpus.sender(3), sometimes = corpus.sender(120), rarely = corpus.sender(900);
    // A window of 60 days about a year back, well inside the three-year span. At 100,000 messages
    // it covers roughly 5,500 of them.
    const std::string rangeStart = dayText(corpus.now - std::chrono::hours(24 * 420));
    const std::string rangeEnd = dayText(corpus.now - std::chrono::hours(24 * 360));
    // Each entry holds the class, the query as typed and the same question in notmuch's syntax,
    // where a trailing star asks for a prefix match. An empty third field marks a query with
    // dates, which the loop below fills in. The tag:attachment form works because notmuch sets
    // that tag itself when it indexes a message with an attachment.
    std::vector<TypedQuery> queries{
        {"word", w(2), w(2) + "*"},
        {"word", w(40), w(40) + "*"},
        {"word", w(400), w(400) + "*"},
        {"word", w(2500), w(2500) + "*"},
        {"two words", w(10) + " " + w(60), w(10) + "* AND " + w(60) + "*"},
        {"two words", w(100) + " " + w(900), w(100) + "* AND " + w(900) + "*"},
        {"two words", w(5) + " " + w(3000), w(5) + "* AND " + w(3000) + "*"},
        {"from:", "from:" + often.last, "from:" + often.last + "*"},
        {"from:", "from:" + sometimes.first, "from:" + sometimes.first + "*"},
        {"from:", "from:" + rarely.last + " " + w(20), "from:" + rarely.last + "* AND " + w(20) + "*"},
        {"newer_than:", "newer_than:7d", ""},
        {"newer_than:", "newer_than:30d " + w(50), ""},
        {"date range", "after:" + rangeStart + " before:" + rangeEnd, ""},
        {"date range", "after:" + rangeStart + " before:" + rangeEnd + " " + w(30), ""},
        {"has:attachment", "has:attachment", "tag:attachment"},
        {"has:attachment", "has:attachment " + w(15), "tag:attachment AND " + w(15) + "*"},
        {"phrase", "\"budget review\"", "\"budget review\""},
        {"phrase", "\"quarterly budget\" " + w(8), "\"quarterly budget\" AND " + w(8) + "*"},
    };
    // Dates: the same window our search computes, as epoch bounds for notmuch.
    UErrorCode status = U_ZERO_ERROR;
    // The caller owns the calendar, which uses the default time zone and locale of the process.
    std::unique_ptr<icu::Calendar> calendar(icu::Calendar::createInstance(status));
    for (TypedQuery& query : queries) {
        if (!query.notmuch.empty()) continue;
        // The typed text goes through our own parser, so both engines get the same window instead
        // of two readings of a relative date.
        const SearchQuery parsed = SearchQuery::parse(query.typed);
        const SearchQuery::DateWindow window = parsed.dateWindow(*calendar, corpus.now);
        std::string range = "date:";
        // A missing bound leaves its side of the range empty, which notmuch takes as open.
        if (window.start) range += "@" + std::to_string(static_cast<long long>(secondsSince1970(*window.start)));
        range += "..";
        // Our end is exclusive while notmuch's range includes its end, hence one second less: an
        // end at 1700000000 becomes @1699999999.
        if (window.end) range += "@" + std::to_string(static_cast<long long>(secondsSince1970(*window.end)) - 1);
        query.notmuch = range;
        // Carries over free-text words and nothing else. A dated query that also has a from: or
        // has: term would need its notmuch form written out by hand.
        for (const SearchTerm& term : parsed.terms)
            if (term.field == SearchField::text) query.notmuch += " AND " + term.value + "*";
    }
    return queries;
}

struct Latencies {
    std::vector<double> samples;
    // Nearest-rank percentile: of 20 samples, p50 takes index 10 and p95 index 18, as 0.95 * 19 +
    // 0.5 = 18.55 is cut to 18. It sorts a copy, so the samples stay in the order they were taken,
    // and gives 0 when there are none.
    double percentile(double p) const {
        if (samples.empty()) return 0;
        std::vector<double> sorted = samples;
        std::sort(sorted.begin(), sorted.end());
        const std::size_t index = std::min(sorted.size() - 1, static_cast<std::size_t>(p * (sorted.size() - 1) + 0.5));
        return sorted[index];
    }
};

// Report for one engine, used without notmuch and for the search across stores. The entries of
// perQuery must be in the order of queries. Long query texts are cut to 46 characters in print.
void printLatencies(const char* label, const Latencies& all, const std::vector<TypedQuery>& queries,
                    const std::vector<Latencies>& perQuery) {
    std::printf("%-34s p50 %8.2f ms   p95 %8.2f ms   (%zu samples)\n", label, all.percentile(0.5),
                all.percentile(0.95), all.samples.size());
    for (std::size_t i = 0; i < queries.size(); ++i)
        std::printf("    %-15s %-46.46s p50 %8.2f  p95 %8.2f\n", queries[i].kind.c_str(), queries[i].typed.c_str(),
                    perQuery[i].percentile(0.5), perQuery[i].percentile(0.95));
}

// --- Our store ----------------------------------------------------------------------------------

const std::vector<Mailbox> kMailboxes{Mailbox("INBOX", "/", {}, SpecialUse::inbox, 0, 0),
                                      Mailbox("Archive", "/", {}, SpecialUse::archive, 0, 0),
                                      Mailbox("Sent", "/", {}, SpecialUse::sent, 0, 0)};

// Stays at zero when stores are reused; main then prints no indexing rates.
struct FillRates {
    double summaries = 0;  // messages per second: summaries with their full-text rows
    double bodies = 0;     // messages per second: body texts put into the full-text rows
};

// Fills a store at `file` with `count` generated messages, then indexes their bodies, so that it
// holds the same text notmuch reads from the files. When `maildir` is given, the same messages
// are also written there as files for notmuch.
FillRates fillStore(ExecutorPool& pool, const Corpus& corpus, const fs::path& file, const Uuid& account,
                 std::uint64_t seed, std::uint32_t count, const std::optional<fs::path>& maildir) {
    auto opened = SQLiteMessageStore::open(account, file, StoreSchema::current(), pool.executor());
    if (!opened) {
        std::fprintf(stderr, "cannot open store: %s\n", opened.error().description().c_str());
        std::exit(1);
    }
    auto store = *opened;
    (void)await(pool, store->upsertMailboxes(kMailboxes));
    Corpus::Generator generator(corpus, seed, count);
    // Milliseconds, summed over the batches. Generating the messages and writing the maildir files
    // happen outside both clocks.
    double writing = 0;
    double indexing = 0;
    // UIDs start at 1 and the last batch may be short: 2500 messages go in as 1 to 1000, 1001 to
    // 2000 and 2001 to 2500.
    for (std::uint32_t first = 1; first <= count; first += kBatch) {
        // A sync write belongs to one mailbox, so a batch is grouped into at most three of them.
        std::map<std::string, MailboxSyncWrite> writes;
        std::vector<std::pair<MessageSummary, std::string>> bodies;
        for (std::uint32_t uid = first; uid < first + kBatch && uid <= count; ++uid) {
            Corpus::Generator::Item item = generator.next(uid);
            if (maildir) {
                const MessageSummary& m = item.summary;
                const std::time_t seconds = corvane::toTimeT(m.date);
                std::tm utc{};
                // UTC, to agree with the fixed +0000 in the format. The day and month names come
                // out in English as long as the process stays in the C locale it starts in.
                gmtime_r(&seconds, &utc);
                char date[64];
                std::strftime(date, sizeof date, "%a, %d %b %Y %H:%M:%S +0000", &utc);
                // Notmuch::indexed rebuilds this name from the UID, so the two must change
                // together. The suffix is the maildir mark for a read message; it is the same on
                // all files, which is enough because no query asks about flags.
                std::ofstream out(*maildir / "cur" / (std::to_string(uid) + ".bench:2,S"), std::ios::binary);
                out << "From: " << *m.from[0].name << " <" << m.from[0].email << ">\r\n"
                    << "To: Me <me@example.org>\r\nSubject: " << m.subject << "\r\nDate: " << date
                    << "\r\nMessage-ID: " << *m.messageID << "\r\nMIME-Version: 1.0\r\n";
                // The part marked as an attachment is what makes notmuch set its attachment tag,
                // so this branch must follow hasAttachments for the has:attachment queries to
                // agree. The empty lines end the header blocks and can't be dropped.
                if (m.hasAttachments) {
                    out << "Content-Type: multipart/mixed; boundary=\"b\"\r\n\r\n--b\r\n"
                        << "Content-Type: text/plain; charset=utf-8\r\n\r\n" << item.body << "\r\n--b\r\n"
                        << "Content-Type: application/pdf\r\nContent-Disposition: attachment; filename=\""
                        << (*m.attachmentNames)[0] << "\"\r\nContent-Transfer-Encoding: base64\r\n\r\n"
                        << "JVBERi0xLjQK\r\n--b--\r\n";
                } else {
                    out << "Content-Type: text/plain; charset=utf-8\r\n\r\n" << item.body << "\r\n";
                }
            }
            // Copied before the summary is moved into the write below, because the second pass
            // still needs its mailbox, UID and attachment names.
            bodies.emplace_back(item.summary, item.body);
            MailboxSyncWrite& write = writes[item.summary.mailbox];
            write.mailbox = item.summary.mailbox;
            write.uidValidity = 1;
            write.messages.push_back(std::move(item.summary));
        }
        // The clock starts once the whole batch has been built, so just the store's work is
        // counted.
        const auto start = Stopwatch::now();
        for (auto& [mailbox, write] : writes) {
            write.serverCount = count;
            auto applied = await(pool, store->applySyncWrite(std::move(write)));
            if (!applied) {
                std::fprintf(stderr, "write failed: %s\n", applied.error().description().c_str());
                std::exit(1);
            }
        }
        writing += millisecondsSince(start);
        const auto bodiesStart = Stopwatch::now();
        // One awaited request per message, in contrast to the grouped summaries above; the bodies
        // rate therefore includes a round trip to the pool for each message.
        for (auto& [summary, body] : bodies) {
            IndexedBody indexed(std::move(body), summary.attachmentNames ? summary.attachmentNames->vector()
                                                                         : std::vector<std::string>{});
            (void)await(pool, store->indexBody(std::move(indexed), summary.mailbox, summary.uid));
        }
        indexing += millisecondsSince(bodiesStart);
    }
    // Closed before returning, since main opens the first store again by its path.
    await(pool, store->close());
    // Messages per second from milliseconds: 100,000 messages in 20,000 ms give 5,000. Main admits
    // no count below 1.
    return {count / (writing / 1000.0), count / (indexing / 1000.0)};
}

// The UIDs of the newest results, for comparing the two engines' answers.
std::vector<std::uint32_t> uidsOf(const std::vector<MessageSummary>& messages) {
    // Keeps the order of the results, because the comparison in main is by position.
    std::vector<std::uint32_t> uids;
    for (const MessageSummary& m : messages) uids.push_back(m.uid);
    return uids;
}

// --- notmuch ------------------------------------------------------------------------------------

// libnotmuch over the first store's messages: indexed here, or opened read-only where a --keep
// run left its database.
class Notmuch {
public:
    // Not copyable: the object owns the database handle, and a copy would destroy it twice.
    Notmuch(const Notmuch&) = delete;
    Notmuch& operator=(const Notmuch&) = delete;
    ~Notmuch() {
        if (db_) notmuch_database_destroy(db_);
    }

    // Creates a database inside the maildir and adds the files fillStore wrote, in UID order. The
    // empty configuration path tells libnotmuch to read no configuration file, so the user's own
    // settings play no part. Returns null when the database can't be created and leaves rate
    // untouched then.
    static std::unique_ptr<Notmuch> indexed(const fs::path& maildir, std::uint32_t count, double& rate) {
        notmuch_database_t* db = nullptr;
        char* message = nullptr;
        if (notmuch_database_create_with_config(maildir.c_str(), "", nullptr, &db, &message) !=
            NOTMUCH_STATUS_SUCCESS) {
            std::fprintf(stderr, "notmuch: cannot create the database: %s\n", message ? message : "");
            // libnotmuch allocates the message with malloc and leaves it to the caller to free.
            std::free(message);
            return nullptr;
        }
        std::unique_ptr<Notmuch> engine(new Notmuch(db));
        const auto start = Stopwatch::now();
        for (std::uint32_t uid = 1; uid <= count; ++uid) {
            // Opens an atomic section at UIDs 1, 1001, 2001 and so on; the matching end below
            // falls on 1000, 2000 and on the last UID, so a short final batch is closed too.
            if ((uid - 1) % kBatch == 0) notmuch_database_begin_atomic(db);
            const fs::path file = maildir / "cur" / (std::to_string(uid) + ".bench:2,S");
            notmuch_message_t* added = nullptr;
            const notmuch_status_t status = notmuch_database_index_file(db, file.c_str(), nullptr, &added);
            // A duplicate Message-ID is reported through the status although the file was added,
            // so it doesn't count as a failure. Other errors are printed and the loop goes on with
            // the next file.
            if (status != NOTMUCH_STATUS_SUCCESS && status != NOTMUCH_STATUS_DUPLICATE_MESSAGE_ID)
                std::fprintf(stderr, "notmuch: %s: %s\n", file.c_str(), notmuch_status_to_string(status));
            if (added) notmuch_message_destroy(added);
            if (uid % kBatch == 0 || uid == count) notmuch_database_end_atomic(db);
        }
        rate = count / (millisecondsSince(start) / 1000.0);
        return engine;
    }

    static std::unique_ptr<Notmuch> opened(const fs::path& maildir) {
        // No database here is an expected case, for instance when the kept run had notmuch turned
        // off. Main then says so and goes on without the reference.
        if (!fs::exists(maildir / ".notmuch")) return nullptr;
        notmuch_database_t* db = nullptr;
        char* message = nullptr;
        // Read-only, so searching a kept folder leaves its database as it was.
        if (notmuch_database_open_with_config(maildir.c_str(), NOTMUCH_DATABASE_MODE_READ_ONLY, "", nullptr, &db,
                                              &message) != NOTMUCH_STATUS_SUCCESS) {
            std::fprintf(stderr, "notmuch: cannot open the database: %s\n", message ? message : "");
            std::free(message);
            return nullptr;
        }
        return std::unique_ptr<Notmuch>(new Notmuch(db));
    }

    // The UIDs of the newest kTopResults answers (the UID is in the Message-ID).
    std::vector<std::uint32_t> search(const std::string& text) {
        notmuch_query_t* query = notmuch_query_create(db_, text.c_str());
        // Without this order the first 50 would not be the newest 50, and the comparison with our
        // answers would mean nothing.
        notmuch_query_set_sort(query, NOTMUCH_SORT_NEWEST_FIRST);
        notmuch_messages_t* messages = nullptr;
        std::vector<std::uint32_t> uids;
        if (notmuch_query_search_messages(query, &messages) == NOTMUCH_STATUS_SUCCESS) {
            // Stops at the limit, so the time measured in main covers fetching 50 messages and not
            // the full result.
            for (; notmuch_messages_valid(messages) && uids.size() < kTopResults;
                 notmuch_messages_move_to_next(messages)) {
                notmuch_message_t* found = notmuch_messages_get(messages);
                const char* id = notmuch_message_get_message_id(found);
                const char* dot = id ? std::strchr(id, '.') : nullptr;
                uids.push_back(dot ? static_cast<std::uint32_t>(std::strtoul(dot + 1, nullptr, 10)) : 0);
                notmuch_message_destroy(found);
            }
        }
        // Also frees the message list, which belongs to the query; the list must not be used after
        // this.
        notmuch_query_destroy(query);
        return uids;
    }

private:
    // Takes over the handle. Private, so that objects come from indexed() or opened(), which pass
    // on a database that did open.
    explicit Notmuch(notmuch_database_t* db) : db_(db) {}
    notmuch_database_t* db_ = nullptr;
};

// One engine's latencies on the query set, all together and per query.
struct EngineTimes {
    Latencies all;
    std::vector<Latencies> perQuery;
    // UIDs per query from the first timed round; later rounds add times but don't replace them.
    std::vector<std::vector<std::uint32_t>> firstAnswers;

    explicit EngineTimes(std::size_t queries) : perQuery(queries), firstAnswers(queries) {}
    // The one place samples enter, which keeps the total and the per-query lists in step.
    void add(std::size_t query, double elapsed) {
        all.samples.push_back(elapsed);
        perQuery[query].samples.push_back(elapsed);
    }
};

// Ours and notmuch's figures side by side: per query, per class of query and over all.
void printSideBySide(const std::vector<TypedQuery>& queries, const EngineTimes& ours, const EngineTimes& theirs) {
    std::printf("%-15s %-40s %17s %17s\n", "", "", "ours p50/p95", "notmuch p50/p95");
    for (std::size_t i = 0; i < queries.size(); ++i)
        std::printf("    %-15s %-40.40s %7.2f %7.2f   %7.2f %7.2f\n", queries[i].kind.c_str(), queries[i].typed.c_str(),
                    ours.perQuery[i].percentile(0.5), ours.perQuery[i].percentile(0.95),
                    theirs.perQuery[i].percentile(0.5), theirs.perQuery[i].percentile(0.95));
    std::printf("per class:\n");
    // A vector searched linearly instead of a set, so the classes are printed in the order they
    // first appear in the query list.
    std::vector<std::string> kinds;
    for (const TypedQuery& query : queries)
        if (std::find(kinds.begin(), kinds.end(), query.kind) == kinds.end()) kinds.push_back(query.kind);
    for (const std::string& kind : kinds) {
        Latencies mine, reference;
        for (std::size_t i = 0; i < queries.size(); ++i) {
            if (queries[i].kind != kind) continue;
            // Pools the raw samples of the class and takes percentiles of the pool, since
            // percentiles of single queries can't be averaged. The four word queries give 80
            // samples.
            mine.samples.insert(mine.samples.end(), ours.perQuery[i].samples.begin(), ours.perQuery[i].samples.end());
            reference.samples.insert(reference.samples.end(), theirs.perQuery[i].samples.begin(),
                                     theirs.perQuery[i].samples.end());
        }
        std::printf("    %-56s %7.2f %7.2f   %7.2f %7.2f\n", kind.c_str(), mine.percentile(0.5), mine.percentile(0.95),
                    reference.percentile(0.5), reference.percentile(0.95));
    }
    std::printf("    %-56s %7.2f %7.2f   %7.2f %7.2f\n", "all", ours.all.percentile(0.5), ours.all.percentile(0.95),
                theirs.all.percentile(0.5), theirs.all.percentile(0.95));
}

// Counts the UIDs of b that also occur in a, whatever their positions. Two lists with the same 50
// UIDs in another order share 50 and are still reported as different by main.
std::size_t overlap(const std::vector<std::uint32_t>& a, const std::vector<std::uint32_t>& b) {
    const std::set<std::uint32_t> left(a.begin(), a.end());
    return static_cast<std::size_t>(std::count_if(b.begin(), b.end(), [&](auto uid) { return left.contains(uid); }));
}

}  // namespace

// Exit codes: 0 when the run went through and no answers differed, 1 for a failed setup or
// differing answers, 2 for wrong arguments.
int main(int argc, char** argv) {
    std::uint32_t count = 100'000;
    int stores = 5;
    bool withNotmuch = true;
    bool keep = false;
    std::optional<fs::path> reuse;
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        if (arg == "--no-notmuch") {
            withNotmuch = false;
        } else if (arg == "--keep") {
            keep = true;
        } else if (arg == "--reuse" && i + 1 < argc) {
            reuse = fs::path(argv[++i]);
        } else if (arg == "--stores" && i + 1 < argc) {
            // At least one, because accounts[0] is used below without a check.
            stores = std::max(1, std::atoi(argv[++i]));
        } else if (std::atol(arg.c_str()) > 0) {
            count = static_cast<std::uint32_t>(std::atol(arg.c_str()));
        } else {
            std::fprintf(stderr, "usage: %s [messages per store] [--stores N] [--no-notmuch] [--keep]\n", argv[0]);
            return 2;
        }
    }

    std::string pattern = (fs::temp_directory_path() / "corvane-search-bench-XXXXXX").string();
    // mkdtemp replaces the X characters in the string itself, so pattern holds the real folder
    // name afterwards. The call is skipped when a folder is reused.
    if (!reuse && ::mkdtemp(pattern.data()) == nullptr) return 1;
    const fs::path root = reuse ? *reuse : fs::path(pattern);
    const fs::path maildir = root / "maildir";
    // A maildir consists of cur, new and tmp. For folders that already exist these calls do
    // nothing.
    fs::create_directories(maildir / "cur");
    fs::create_directories(maildir / "new");
    fs::create_directories(maildir / "tmp");

    ExecutorPool pool(4);
    // Must come before the first await, which would otherwise wait for work no thread picks up.
    pool.start();
    const Corpus corpus;
    const std::vector<TypedQuery> queries = makeQueries(corpus);
    std::printf("corpus: %u messages per store, %d stores, top %zu results\n\n", count, stores, kTopResults);

    // One store.
    std::vector<Uuid> ids;
    if (reuse) {
        // With an error code, a missing Cache folder gives an empty listing instead of an
        // exception, and the check on the number of stores reports it.
        std::error_code error;
        for (const auto& entry : fs::directory_iterator(root / "Cache", error))
            if (auto id = Uuid::parse(entry.path().filename().string())) ids.push_back(*id);
        // The order of a directory listing is unspecified; sorting makes repeated runs over one
        // folder take the stores in the same order.
        std::sort(ids.begin(), ids.end(), [](const Uuid& a, const Uuid& b) { return a.string() < b.string(); });
        // Too few stores end the run; surplus ones are left out.
        if (ids.size() < static_cast<std::size_t>(stores)) {
            std::fprintf(stderr, "%s holds %zu stores, fewer than %d\n", root.c_str(), ids.size(), stores);
            return 1;
        }
    }
    std::vector<MailAccount> accounts;
    for (int i = 0; i < stores; ++i)
        accounts.emplace_back(reuse ? ids[static_cast<std::size_t>(i)] : Uuid::random(), "user" + std::to_string(i) + "@example.com", "User", "user",
                              ServerSettings(), ServerSettings(), false);
    // The fills below ask this library for the database paths, so the files lie where its own
    // search across accounts looks for them.
    auto library = MessageLibrary::create(root / "Cache", pool.executor());
    const FillRates rate = reuse ? FillRates{} : fillStore(pool, corpus, library->databaseURL(accounts[0].id), accounts[0].id, 1, count,
                                  withNotmuch ? std::optional<fs::path>(maildir) : std::nullopt);
    if (!reuse)
        std::printf("indexing: summaries and full-text rows %.0f messages/s; bodies afterwards %.0f messages/s\n",
                    rate.summaries, rate.bodies);

    // Stays null when notmuch is turned off or its database is absent or can't be opened; the code
    // below tests the pointer before each use.
    std::unique_ptr<Notmuch> notmuch;
    if (withNotmuch && reuse) {
        notmuch = Notmuch::opened(maildir);
        if (!notmuch) std::printf("notmuch: no database in %s, skipped\n", maildir.c_str());
    } else if (withNotmuch) {
        double notmuchRate = 0;
        notmuch = Notmuch::indexed(maildir, count, notmuchRate);
        std::printf("indexing by notmuch (libnotmuch in-process): %.0f messages/s\n", notmuchRate);
    }

    // Rounds alternate between the engines query by query, so that load from elsewhere on the
    // machine falls on both alike.
    auto opened = SQLiteMessageStore::open(accounts[0].id, library->databaseURL(accounts[0].id),
                                           StoreSchema::current(), pool.executor());
    auto store = *opened;
    EngineTimes ours(queries.size()), theirs(queries.size());
    for (std::size_t i = 0; i < queries.size(); ++i) {  // warm the statement caches and the pages
        (void)await(pool, store->search(SearchQuery::parse(queries[i].typed), kTopResults));
        if (notmuch) (void)notmuch->search(queries[i].notmuch);
    }
    for (int round = 0; round < kSingleRounds; ++round) {
        for (std::size_t i = 0; i < queries.size(); ++i) {
            // Parsed before the clock starts, so parsing is not part of our latency.
            const SearchQuery query = SearchQuery::parse(queries[i].typed);
            const auto asked = Stopwatch::now();
            // Timed from the calling thread, so our figure includes handing the work to the pool
            // and back, while notmuch is called directly on this thread.
            auto found = await(pool, store->search(query, kTopResults));
            ours.add(i, millisecondsSince(asked));
            // A failed search still adds its time but leaves the answer empty, which shows as a
            // difference wherever notmuch found something.
            if (round == 0 && found) ours.firstAnswers[i] = uidsOf(*found);
            if (!notmuch) continue;
            const auto reference = Stopwatch::now();
            std::vector<std::uint32_t> answer = notmuch->search(queries[i].notmuch);
            theirs.add(i, millisecondsSince(reference));
            if (round == 0) theirs.firstAnswers[i] = std::move(answer);
        }
    }
    await(pool, store->close());
    if (notmuch) {
        std::printf("one store, ours and notmuch (libnotmuch in-process), ms:\n");
        printSideBySide(queries, ours, theirs);
    } else {
        printLatencies("one store:", ours.all, queries, ours.perQuery);
    }
    // Closes notmuch before the runs across stores and before the folder is removed. The
    // comparison below needs just the answers already collected.
    notmuch.reset();
    // Stays true when there is no reference to compare with, so such a run can still end with 0.
    bool sameAnswers = true;
    if (withNotmuch && !theirs.all.samples.empty()) {
        std::printf("\nshared top-%zu answers (ours vs notmuch):\n", kTopResults);
        for (std::size_t i = 0; i < queries.size(); ++i) {
            // Equal means the same UIDs in the same order.
            const bool same = ours.firstAnswers[i] == theirs.firstAnswers[i];
            sameAnswers = sameAnswers && same;
            std::printf("    %-46.46s %3zu of %3zu / %3zu%s\n", queries[i].typed.c_str(),
                        overlap(ours.firstAnswers[i], theirs.firstAnswers[i]), ours.firstAnswers[i].size(),
                        theirs.firstAnswers[i].size(), same ? "" : "   DIFFERENT");
        }
    }

    // Several stores at once.
    for (int i = 1; i < stores && !reuse; ++i)
        (void)fillStore(pool, corpus, library->databaseURL(accounts[i].id), accounts[i].id, 1 + i, count,
                        std::nullopt);
    // This part takes times and nothing else: the merged results are dropped, so wrong answers
    // across stores would not fail the run.
    Latencies across;
    std::vector<Latencies> acrossPerQuery(queries.size());
    for (std::size_t i = 0; i < queries.size(); ++i)
        (void)await(pool, library->search(SearchQuery::parse(queries[i].typed), accounts, kTopResults));
    for (int round = 0; round < kCrossRounds; ++round) {
        for (std::size_t i = 0; i < queries.size(); ++i) {
            const SearchQuery query = SearchQuery::parse(queries[i].typed);
            const auto asked = Stopwatch::now();
            (void)await(pool, library->search(query, accounts, kTopResults));
            const double elapsed = millisecondsSince(asked);
            across.samples.push_back(elapsed);
            acrossPerQuery[i].samples.push_back(elapsed);
        }
    }
    std::printf("\n");
    printLatencies(("across " + std::to_string(stores) + " stores:").c_str(), across, queries, acrossPerQuery);
    // The databases are closed before their folder is deleted.
    await(pool, library->closeAllStores());

    // A reused folder is left in place even without --keep, as this run did not create it.
    if (keep || reuse) {
        std::printf("\nkept: %s\n", root.c_str());
    } else {
        // A removal that fails is passed over, so it neither throws nor changes the exit code.
        std::error_code ignored;
        fs::remove_all(root, ignored);
    }
    return sameAnswers ? 0 : 1;
}
