// Corvane's main executable. The windowed app is not built yet; for now this checks that the
// mail library links and its services start, and says so.
#include <cstdio>

#include "Platform/Logger.h"
#include "Support/Uuid.h"

int main() {
    corvane::Logger log("app");
    log.info("smoke run started");
    std::printf("Corvane %s: the mail library is built and linked (the windowed app is not built yet).\n",
                CORVANE_VERSION);
    std::printf("A fresh identifier from the library: %s\n", corvane::Uuid::random().string().c_str());
    return 0;
}
