#pragma once
// A short exclusive flock on "<book file>.lock" beside a book that the app and the background
// helper both change. Whoever changes the book takes it, reads the file, changes it and writes it
// before letting go, so neither process writes over what the other wrote in between. The lock
// file itself stays empty and is never removed (removing it would let two holders lock two
// different files).
#include <filesystem>
#include <optional>

namespace corvane {

class BookFileLock {
public:
    // Waits until the lock is free; none when the lock file can't be opened (then the caller
    // writes nothing).
    static std::optional<BookFileLock> hold(const std::filesystem::path& book);
    static std::filesystem::path lockURL(const std::filesystem::path& book);

    BookFileLock(BookFileLock&& other) noexcept;
    BookFileLock& operator=(BookFileLock&& other) noexcept;
    BookFileLock(const BookFileLock&) = delete;
    BookFileLock& operator=(const BookFileLock&) = delete;
    ~BookFileLock();

private:
    explicit BookFileLock(int fd) : fd_(fd) {}
    int fd_ = -1;
};

}  // namespace corvane
