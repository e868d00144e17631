#pragma once
// The sleep monitor over logind: a private connection to the system bus (or to the bus at a given
// address, for tests) on a thread of its own, subscribed to org.freedesktop.login1.Manager's
// PrepareForSleep as sent by org.freedesktop.login1 only. Without a bus it logs once and stays
// silent; the app then learns of wakes only through the network coming back.
#include <memory>
#include <optional>
#include <string>

#include "Platform/SleepMonitor.h"

namespace corvane {

class LogindSleepMonitor final : public SleepMonitor {
public:
    explicit LogindSleepMonitor(std::optional<std::string> busAddress = std::nullopt);
    ~LogindSleepMonitor() override;
    LogindSleepMonitor(const LogindSleepMonitor&) = delete;
    LogindSleepMonitor& operator=(const LogindSleepMonitor&) = delete;

    void start(SleepHandler handler) override;
    void cancel() override;

private:
    struct Impl;
    std::unique_ptr<Impl> impl_;
};

}  // namespace corvane
