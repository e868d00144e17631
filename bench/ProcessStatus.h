#pragma once
// One figure of this process's /proc/self/status, for the benchmarks that report memory.
#include <cstdio>
#include <string>

namespace corvane::bench {

// A figure in KiB: "VmHWM" (the resident-set high-water mark since the last reset), "VmRSS",
// "RssFile" or "RssAnon" (the resident set and its parts now); 0 when it can't be read.
inline long statusKiB(const char* field) {
    std::FILE* status = std::fopen("/proc/self/status", "r");
    if (status == nullptr) return 0;
    const std::string format = std::string(field) + ": %ld kB";
    char line[256];
    long kib = 0;
    while (std::fgets(line, sizeof line, status) != nullptr) {
        if (std::sscanf(line, format.c_str(), &kib) == 1) break;
    }
    std::fclose(status);
    return kib;
}

}  // namespace corvane::bench
