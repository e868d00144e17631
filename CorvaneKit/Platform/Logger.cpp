#include "Platform/Logger.h"

#include <syslog.h>

#include <mutex>
#include <string>

namespace corvane {

namespace {
void write(int priority, const std::string& category, std::string_view message) {
    static std::once_flag opened;
    std::call_once(opened, [] { openlog(Logger::kSubsystem, LOG_PID | LOG_NDELAY, LOG_USER); });
    std::string line;
    line.reserve(category.size() + message.size() + 3);
    line.append("[").append(category).append("] ").append(message);
    syslog(priority, "%s", line.c_str());
}
}  // namespace

void Logger::debug(std::string_view message) const { write(LOG_DEBUG, category_, message); }
void Logger::info(std::string_view message) const { write(LOG_INFO, category_, message); }
void Logger::error(std::string_view message) const { write(LOG_ERR, category_, message); }

}  // namespace corvane
