#pragma once
// A process's peak resident memory so far (the kernel's high-water mark), for tests that bound
// what hostile input may cost.
#include <sys/types.h>
#include <unistd.h>

#include <fstream>
#include <string>

namespace corvane::testing {

// In megabytes; -1 when the process can't be read.
inline long peakMegabytes(pid_t pid = ::getpid()) {
    std::ifstream status("/proc/" + std::to_string(pid) + "/status");
    for (std::string line; std::getline(status, line);)
        if (line.starts_with("VmHWM:")) return std::stol(line.substr(6)) / 1024;
    return -1;
}

}  // namespace corvane::testing
