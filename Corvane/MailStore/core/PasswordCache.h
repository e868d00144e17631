#pragma once
// The secrets read so far (a password or a serialised sign-in token set per account), shared by
// reference with the credential providers of sessions and watchers, which read it off the main
// thread; hence the lock, held for one lookup or change only.
#include <map>
#include <mutex>
#include <optional>
#include <string>

#include "Support/Uuid.h"

namespace corvane {

class PasswordCache {
public:
    std::optional<std::string> value(const Uuid& account) const;
    void set(const Uuid& account, std::string secret);
    void remove(const Uuid& account);
    bool contains(const Uuid& account) const;

private:
    mutable std::mutex lock_;
    std::map<Uuid, std::string> values_;
};

}  // namespace corvane
