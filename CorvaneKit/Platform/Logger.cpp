/*
 * Sends each message to syslog and, while a Capture lives, first hands a copy to the newest one.
 * Captures form a linked list through previous_, with currentCapture as its head and captureLock
 * guarding the links. Each Capture guards its own lines with a second mutex, which write() takes
 * while holding captureLock.
 */
#include "Platform/Logger.h"

#include <syslog.h>

#include <mutex>
#include <string>

namespace corvane {

namespace {

std::mutex captureLock;
Logger::Capture* currentCapture = nullptr;  // guarded by captureLock

int priorityOf(Logger::Level level) {
    switch (level) {
        case Logger::Level::debug:
            return LOG_DEBUG;
        case Logger::Level::info:
            return LOG_INFO;
        case Logger::Level::error:
            break;
    }
    return LOG_ERR;
}

}  // namespace

void Logger::write(Level level, std::string_view message) const {
    static std::once_flag opened;
    // openlog() keeps the pointer it is given and doesn't copy the text, so the identifier has to
    // be a constant that lasts as long as the process.
    std::call_once(opened, [] { openlog(Logger::kSubsystem, LOG_PID | LOG_NDELAY, LOG_USER); });
    {
        // Held during add(), so a Capture ending on another thread can't be destroyed while a line
        // is being added to it.
        const std::lock_guard guard(captureLock);
        if (currentCapture != nullptr) currentCapture->add(level, category_, message);
    }
    std::string line;
    // The 3 is for "[" and "] ": category "defaults" and message "ok" need 8 + 2 + 3 = 13
    // characters.
    line.reserve(category_.size() + message.size() + 3);
    line.append("[").append(category_).append("] ").append(message);
    syslog(priorityOf(level), "%s", line.c_str());
}

void Logger::debug(std::string_view message) const { write(Level::debug, message); }
void Logger::info(std::string_view message) const { write(Level::info, message); }
void Logger::error(std::string_view message) const { write(Level::error, message); }

Logger::Capture::Capture() {
    const std::lock_guard guard(captureLock);
    previous_ = currentCapture;
    currentCapture = this;
}

Logger::Capture::~Capture() {
    const std::lock_guard guard(captureLock);
    // Captures end in the reverse order of their start; one ending out of turn just unlinks.
    for (Capture** link = &currentCapture; *link != nullptr; link = &(*link)->previous_) {
        if (*link == this) {
            *link = previous_;
            break;
        }
    }
}

void Logger::Capture::add(Level level, const std::string& category, std::string_view message) {
    const std::lock_guard guard(mutex_);
    lines_.push_back(Line{level, category, std::string(message)});
}

std::vector<Logger::Capture::Line> Logger::Capture::lines() const {
    const std::lock_guard guard(mutex_);
    return lines_;
}

bool Logger::Capture::contains(std::string_view text) const {
    const std::lock_guard guard(mutex_);
    for (const Line& line : lines_)
        if (line.category.find(text) != std::string::npos || line.message.find(text) != std::string::npos)
            return true;
    return false;
}

}  // namespace corvane
