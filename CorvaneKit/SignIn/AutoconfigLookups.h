#pragma once
// The real network operations autoconfiguration discovery is given: settings documents fetched
// over HTTPS, MX and SRV records from DNS.
#include <memory>

#include "SignIn/Autoconfig.h"

namespace corvane {

class DNSResolver;
class HTTPClient;

struct AutoconfigLookups {
    Autoconfig::Fetch fetch;
    Autoconfig::LookupMX lookupMX;
    Autoconfig::LookupSRV lookupSRV;

    // HTTPS GETs through `http` (only a 200 answer counts; any other status or failure is
    // nothing) and DNS through `dns`. The operations keep both alive.
    static AutoconfigLookups live(std::shared_ptr<HTTPClient> http, std::shared_ptr<const DNSResolver> dns);
    // The same over libcurl (HTTPS only, no redirects, answers up to 1 MiB, 15 s per fetch) and
    // the system's DNS servers.
    static AutoconfigLookups live();
};

}  // namespace corvane
