#pragma once
// The processes below a process, read from /proc: for the benchmarks that sum an app's memory over
// the app and its helpers (the web engine's processes).
#include <dirent.h>
#include <sys/types.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <sstream>
#include <string>
#include <vector>

namespace corvane::bench {

// Every process's children, by parent, read once.
inline std::map<pid_t, std::vector<pid_t>> childrenByParent() {
    std::map<pid_t, std::vector<pid_t>> children;
    if (DIR* proc = ::opendir("/proc")) {
        while (const dirent* entry = ::readdir(proc)) {
            const pid_t pid = std::atoi(entry->d_name);
            if (pid <= 0) continue;
            std::ifstream stat("/proc/" + std::string(entry->d_name) + "/stat");
            std::string text((std::istreambuf_iterator<char>(stat)), {});
            const auto close = text.rfind(')');
            if (close == std::string::npos) continue;
            std::istringstream rest(text.substr(close + 2));
            char state = 0;
            pid_t parent = 0;
            rest >> state >> parent;
            children[parent].push_back(pid);
        }
        ::closedir(proc);
    }
    return children;
}

// The process below ours that runs `program` (the first found), and every process below it:
// the app and its helpers.
inline std::vector<pid_t> programTree(const std::filesystem::path& program) {
    const auto children = childrenByParent();
    const auto wanted = std::filesystem::weakly_canonical(program);
    const auto below = [&](pid_t pid, std::vector<pid_t>& pending) {
        if (const auto found = children.find(pid); found != children.end())
            pending.insert(pending.end(), found->second.begin(), found->second.end());
    };
    std::vector<pid_t> pending{::getpid()};
    pid_t app = 0;
    while (!pending.empty() && !app) {
        const pid_t pid = pending.back();
        pending.pop_back();
        std::error_code error;
        if (pid != ::getpid() &&
            std::filesystem::read_symlink("/proc/" + std::to_string(pid) + "/exe", error) == wanted)
            app = pid;
        below(pid, pending);
    }
    std::vector<pid_t> tree;
    if (!app) return tree;
    pending = {app};
    while (!pending.empty()) {
        const pid_t pid = pending.back();
        pending.pop_back();
        tree.push_back(pid);
        below(pid, pending);
    }
    return tree;
}

// A process's resident memory (VmRSS) in MB; 0 when it is gone.
inline double residentMB(pid_t pid) {
    std::ifstream status("/proc/" + std::to_string(pid) + "/status");
    for (std::string line; std::getline(status, line);)
        if (line.rfind("VmRSS:", 0) == 0) return std::atof(line.c_str() + 6) / 1024.0;
    return 0;
}

}  // namespace corvane::bench
