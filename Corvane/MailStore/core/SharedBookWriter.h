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
            auto read = file.read();
            if (!read) return;
            Book current = read->has_value() ? std::move(**read) : std::move(published);
            change(current);
            if (!file.write(current)) return;
            asio::post(main, [generations, key, generation, current = std::move(current),
                              written = std::move(written)]() mutable {
                if ((*generations)[key] != generation) return;
                written(std::move(current));
            });
        });
    }

private:
    // Touched on the main executor only.
    using Generations = std::map<std::string, std::uint64_t>;

    asio::any_io_executor queue_;
    asio::any_io_executor main_;
    std::shared_ptr<Generations> generations_;
};

}  // namespace corvane
