// A second process for the helper's tests, standing in for the app or for another helper:
//   hold-lock ROOT        takes the outbox owner lock of ROOT's support folder, prints "locked"
//                         and waits to be killed;
//   pass ROOT PASSWORD    runs one pass of a helper over ROOT (as HelperHarness lays it out)
//                         with PASSWORD in its keyring for every account, then prints "done".
#include <unistd.h>

#include <cstdio>
#include <cstring>
#include <string>

#include "Accounts/OwnerLock.h"
#include "HelperTestSupport.h"

using namespace corvane;

int main(int argc, char** argv) {
    if (argc == 3 && std::strcmp(argv[1], "hold-lock") == 0) {
        OwnerLock lock(std::filesystem::path(argv[2]) / "Corvane" / "Outbox" / "owner.lock");
        if (!lock.tryLock()) return 2;
        std::puts("locked");
        std::fflush(stdout);
        for (;;) ::pause();
    }
    if (argc == 4 && std::strcmp(argv[1], "pass") == 0) {
        helpertest::HelperHarness h(true, std::filesystem::path(argv[2]));
        for (const auto& account : AccountStore(h.support()).load()) h.setSecret(account, argv[3]);
        h.tick();
        std::puts("done");
        std::fflush(stdout);
        return 0;
    }
    std::fputs("usage: helper_test_child hold-lock ROOT | pass ROOT PASSWORD\n", stderr);
    return 1;
}
