#pragma once
// The processes below a process, read from /proc: for the benchmarks that sum an app's memory over
// the app and its helpers (the web engine's processes).
#include <dirent.h>
#include <sys/types.h>

#include <cstdlib>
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

}  // namespace corvane::bench
