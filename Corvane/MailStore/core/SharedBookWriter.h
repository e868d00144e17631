#pragma once
// Changes to a book file that the background helper writes too (the outbox, the snooze books).
// Writing the store's copy whole would undo what the helper wrote since the store read the file,
// so each change is applied, one at a time on the file's queue, to the file as it is then; the
// book written goes back to the main executor, where the caller takes it up unless a later change
// of the same file is still on its way (that one carries this change too). Whether a write may
// happen at all (the outbox owner lock) is the `write` function's decision.
#include <asio/any_io_executor.hpp>
#include <asio/post.hpp>

#include <cstdint>
#include <expected>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace corvane {

template <class Book>
class SharedBookWriter {
public:
    struct File {
        // The book the file holds now; none when there is no file; an error when it can't be
        // read, and then nothing is written.
        std::function<std::expected<std::optional<Book>, bool>()> read;
        // False when the book was not written.
        std::function<bool(const Book&)> write;
        // Held from the read to the write, so another process's change can't fall in between;
        // empty: nothing to hold. A null result means the lock can't be had: nothing is written.
        std::function<std::shared_ptr<void>()> hold = nullptr;
    };

    SharedBookWriter(asio::any_io_executor queue, asio::any_io_executor main)
        : queue_(std::move(queue)),
          main_(std::move(main)),
          generations_(std::make_shared<Generations>()),
          kept_(std::make_shared<Kept>()),
          keptOnMain_(std::make_shared<std::map<std::string, bool>>()) {}

    const asio::any_io_executor& queue() const { return queue_; }

    // Runs on the main executor whenever a change could not be written and is kept for later
    // (another process owns the file, or it can't be read or written now); the caller then
    // tries again with retry().
    void onKept(std::function<void()> kept) { onKept_ = std::move(kept); }
    // Call on the main executor: whether changes of `key` wait to be written.
    bool hasKept(const std::string& key) const {
        const auto found = keptOnMain_->find(key);
        return found != keptOnMain_->end() && found->second;
    }

    // Call on the main executor. `published` is the store's copy before the change: it stands in
    // for a missing file. `written` runs on the main executor with the book written, only when no
    // later change of the same `key` was posted meanwhile. A change that can't be written now is
    // kept and done again, before any later change of the same `key`, to the file as it is then:
    // the store's copy already carries it, and a later re-read of the file must not drop it.
    void change(const std::string& key, File file, std::function<void(Book&)> change, Book published,
                std::function<void(Book)> written) {
        run(key, std::move(file), std::move(change), true, false, std::move(published), std::move(written));
    }

    // Writes the changes of `key` that were kept, to the file as it is now; nothing when none
    // waits. `published` and `written` as for change().
    void retry(const std::string& key, File file, Book published, std::function<void(Book)> written) {
        if (!hasKept(key)) return;
        run(key, std::move(file), nullptr, false, false, std::move(published), std::move(written));
    }

    // As change(), for a change that says what it did (the returns or reminders it marked, say):
    // `report` gets that on the main executor once the changed book was written, whether or not
    // a later change of the same `key` is on its way, so what this process marked is announced by
    // this process only. A change that leaves the file's book as it was writes nothing and reports
    // nothing; that book is still handed to `written`, which needs no write.
    template <class Report>
    void changeReporting(const std::string& key, File file, std::function<Report(Book&)> change, Book published,
                         std::function<void(Book)> written, std::function<void(Report)> report) {
        auto outcome = std::make_shared<std::optional<Report>>();
        File reporting{std::move(file.read),
                       [write = std::move(file.write), outcome, main = main_,
                        report = std::move(report)](const Book& book) {
                           if (!write(book)) return false;
                           asio::post(main, [report, done = std::move(**outcome)]() mutable {
                               report(std::move(done));
                           });
                           return true;
                       },
                       std::move(file.hold)};
        // Not kept when refused: done again later without its report, it would mark what nobody
        // announces. The caller looks again instead.
        run(
            key, std::move(reporting),
            [change = std::move(change), outcome](Book& book) { *outcome = change(book); }, false, true,
            std::move(published), std::move(written));
    }

private:
    // Touched on the main executor only.
    using Generations = std::map<std::string, std::uint64_t>;
    // Touched on the queue only: the changes of each key not yet written, oldest first.
    using Kept = std::map<std::string, std::vector<std::function<void(Book&)>>>;

    // `keep`: a refused change is kept for later. `skipUnchanged`: nothing is written when the
    // book comes out as the file held it (kept changes included).
    void run(const std::string& key, File file, std::function<void(Book&)> change, bool keep,
             bool skipUnchanged, Book published, std::function<void(Book)> written) {
        const std::uint64_t generation = ++(*generations_)[key];
        asio::post(
            queue_,
            [generations = generations_, kept = kept_, keptOnMain = keptOnMain_, onKept = onKept_, key,
             generation, main = main_, file = std::move(file), change = std::move(change), keep,
             skipUnchanged, published = std::move(published), written = std::move(written)]() mutable {
                auto& waiting = (*kept)[key];
                const auto refuse = [&] {
                    if (keep && change) waiting.push_back(std::move(change));
                    if (waiting.empty()) return;
                    asio::post(main, [keptOnMain, onKept, key] {
                        (*keptOnMain)[key] = true;
                        if (onKept) onKept();
                    });
                };
                if (!change && waiting.empty()) return;
                std::shared_ptr<void> held;
                if (file.hold && !(held = file.hold())) return refuse();
                auto read = file.read();
                if (!read) return refuse();
                const bool fromFile = read->has_value();
                // A missing file: the store's copy, which already carries the kept changes.
                Book current = fromFile ? std::move(**read) : std::move(published);
                std::optional<Book> original;
                if (skipUnchanged) original = current;
                if (fromFile)
                    for (const auto& earlier : waiting) earlier(current);
                if (change) change(current);
                if (!(original && *original == current) && !file.write(current)) return refuse();
                held.reset();
                const bool hadKept = !waiting.empty();
                waiting.clear();
                asio::post(main, [generations, keptOnMain, hadKept, key, generation,
                                  current = std::move(current), written = std::move(written)]() mutable {
                    if (hadKept) (*keptOnMain)[key] = false;
                    if ((*generations)[key] != generation) return;
                    written(std::move(current));
                });
            });
    }

    asio::any_io_executor queue_;
    asio::any_io_executor main_;
    std::shared_ptr<Generations> generations_;
    std::shared_ptr<Kept> kept_;
    std::shared_ptr<std::map<std::string, bool>> keptOnMain_;
    std::function<void()> onKept_;
};

}  // namespace corvane
