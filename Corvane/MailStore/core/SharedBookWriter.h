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
        : queue_(std::move(queue)), main_(std::move(main)), generations_(std::make_shared<Generations>()) {}

    const asio::any_io_executor& queue() const { return queue_; }

    // Call on the main executor. `published` is the store's copy before the change: it stands in
    // for a missing file. `written` runs on the main executor with the book written, only when no
    // later change of the same `key` was posted meanwhile.
    void change(const std::string& key, File file, std::function<void(Book&)> change, Book published,
                std::function<void(Book)> written) {
        const std::uint64_t generation = ++(*generations_)[key];
        asio::post(queue_, [generations = generations_, key, generation, main = main_, file = std::move(file),
                            change = std::move(change), published = std::move(published),
                            written = std::move(written)]() mutable {
            std::shared_ptr<void> held;
            if (file.hold && !(held = file.hold())) return;
            auto read = file.read();
            if (!read) return;
            Book current = read->has_value() ? std::move(**read) : std::move(published);
            change(current);
            if (!file.write(current)) return;
            held.reset();
            asio::post(main, [generations, key, generation, current = std::move(current),
                              written = std::move(written)]() mutable {
                if ((*generations)[key] != generation) return;
                written(std::move(current));
            });
        });
    }

    // As change(), for a change that says what it did (the returns or reminders it marked, say):
    // `report` gets that on the main executor once the changed book was written, whether or not
    // a later change of the same `key` is on its way, so what this process marked is announced by
    // this process only. A change that leaves the file's book as it was writes nothing and reports
    // nothing; that book is still handed to `written`, which needs no write.
    template <class Report>
    void changeReporting(const std::string& key, File file, std::function<Report(Book&)> change, Book published,
                         std::function<void(Book)> written, std::function<void(Report)> report) {
        struct Outcome {
            std::optional<Book> read;
            std::optional<Report> report;
        };
        auto outcome = std::make_shared<Outcome>();
        File reporting{std::move(file.read),
                       [write = std::move(file.write), outcome, main = main_, report = std::move(report)](const Book& book) {
                           if (outcome->read && *outcome->read == book) return true;
                           if (!write(book)) return false;
                           asio::post(main, [report, done = std::move(*outcome->report)]() mutable { report(std::move(done)); });
                           return true;
                       }};
        this->change(key, std::move(reporting),
                     [change = std::move(change), outcome](Book& book) {
                         outcome->read = book;
                         outcome->report = change(book);
                     },
                     std::move(published), std::move(written));
    }

private:
    // Touched on the main executor only.
    using Generations = std::map<std::string, std::uint64_t>;

    asio::any_io_executor queue_;
    asio::any_io_executor main_;
    std::shared_ptr<Generations> generations_;
};

}  // namespace corvane
