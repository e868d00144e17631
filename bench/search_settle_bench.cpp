// A search typed into the 100,000-message unified inbox of realistic mail, a key every 90 ms as a
// quick typist types, each letter handed to the store as the search field hands it: after the last
// key, when the list's lines change for the last time and when the result count ("N results")
// does, and how often each changes after that key, over the next 1.5 s. Target: both settled
// within 200 ms, the lines changing once. Each word's figures are the median of its rounds.
//
//   bench_search_settle [rounds] [reference program]
// With a reference (a build of this benchmark against main, say), each round runs both, each in a
// process of its own, taking turns at going first. `--one` runs one round here and prints its raw
// figures, which is how each side is run.
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include <QObject>

#include "BenchMedian.h"
#include "List/qt/SearchScopeController.h"
#include "ListBench.h"

namespace {

using namespace corvane;
using Clock = std::chrono::steady_clock;

// Words of the mail typed in full, one it holds only the start of and two it doesn't hold, whose
// rows empty as the word grows.
const std::vector<std::string> words{"budget", "budgets", "review", "form", "spring", "planning"};

struct Settling {
    double rowsMs = 0;   // the last change of the lines after the last key
    double countMs = 0;  // the last change of the count after it
    int rowChanges = 0;
    int countChanges = 0;
};

void pumpFor(int ms) {
    QDeadlineTimer until(ms);
    while (!until.hasExpired()) QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
}

Settling typeWord(bench::ListBench& b, SearchScopeController& scope, const std::string& word) {
    b.store->clearSearch();
    b.settle();
    pumpFor(400);
    bool linesChanged = false;
    const auto& model = b.list->model();
    const auto mark = [&] { linesChanged = true; };
    const std::vector<QMetaObject::Connection> connections{
        QObject::connect(&model, &QAbstractItemModel::modelReset, mark),
        QObject::connect(&model, &QAbstractItemModel::rowsInserted, mark),
        QObject::connect(&model, &QAbstractItemModel::rowsRemoved, mark),
        QObject::connect(&model, &QAbstractItemModel::rowsMoved, mark),
        QObject::connect(&model, &QAbstractItemModel::layoutChanged, mark)};
    QString count = scope.statusText();
    bool countChanged = false;
    const auto countConnection = QObject::connect(&scope, &SearchScopeController::changed, [&] {
        if (auto now = scope.statusText(); now != count) {
            count = std::move(now);
            countChanged = true;
        }
    });
    for (std::size_t i = 1; i < word.size(); ++i) {
        b.store->setSearchText(word.substr(0, i));
        pumpFor(90);
    }
    linesChanged = countChanged = false;
    Settling settling;
    const auto lastKey = Clock::now();
    b.store->setSearchText(word);
    const auto since = [&] { return std::chrono::duration<double, std::milli>(Clock::now() - lastKey).count(); };
    while (since() < 1500) {
        QCoreApplication::processEvents(QEventLoop::AllEvents, 2);
        if (std::exchange(linesChanged, false)) {
            settling.rowsMs = since();
            ++settling.rowChanges;
        }
        if (std::exchange(countChanged, false)) {
            settling.countMs = since();
            ++settling.countChanges;
        }
    }
    for (const auto& connection : connections) QObject::disconnect(connection);
    QObject::disconnect(countConnection);
    return settling;
}

// One round of every word, in this process; one line a word: word rows-ms count-ms rows count.
int runOneRound() {
    bench::ListBench b;
    b.fillLibrary();
    b.store->setSplitInbox(false);
    SearchScopeController scope;
    scope.setMailStore(b.store.get());
    // An untimed word first, once the stores have taken the messages (their writes go first), which
    // also reads the stores in.
    b.store->setSearchText("meeting");
    QDeadlineTimer limit(300'000);
    while (!b.store->serverResults() && !limit.hasExpired()) QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
    if (!b.store->serverResults()) {
        std::fprintf(stderr, "the stores never answered\n");
        return 1;
    }
    for (const auto& word : words) {
        const auto settling = typeWord(b, scope, word);
        std::printf("%s %.1f %.1f %d %d\n", word.c_str(), settling.rowsMs, settling.countMs, settling.rowChanges,
                    settling.countChanges);
        std::fflush(stdout);
    }
    return 0;
}

struct Side {
    std::string name;
    std::string program;
    std::map<std::string, std::vector<Settling>> figures;
};

bool runSide(Side& side, int round) {
    const std::string command = "'" + side.program + "' --one";
    FILE* out = popen(command.c_str(), "r");
    if (!out) return false;
    char line[512];
    while (std::fgets(line, sizeof line, out)) {
        std::istringstream fields(line);
        std::string word;
        Settling settling;
        if (!(fields >> word >> settling.rowsMs >> settling.countMs >> settling.rowChanges >> settling.countChanges))
            continue;
        side.figures[word].push_back(settling);
        std::printf("round %d, %-10s %-9s lines settled %6.1f ms (%d changes), count %6.1f ms (%d changes)\n",
                    round + 1, side.name.c_str(), word.c_str(), settling.rowsMs, settling.rowChanges, settling.countMs,
                    settling.countChanges);
    }
    return pclose(out) == 0;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc > 1 && std::string(argv[1]) == "--one") {
        corvane::bench::ensureBenchApp();
        return runOneRound();
    }
    const int rounds = argc > 1 ? std::max(1, std::atoi(argv[1])) : 3;
    // The program's own path, as the shell that runs a round would not know /proc/self/exe.
    char self[4096];
    const auto length = readlink("/proc/self/exe", self, sizeof self - 1);
    if (length <= 0) return 1;
    std::vector<Side> sides{{"this build", std::string(self, static_cast<std::size_t>(length)), {}}};
    if (argc > 2 && *argv[2]) sides.push_back({"reference", argv[2], {}});
    for (int round = 0; round < rounds; ++round)
        for (std::size_t i = 0; i < sides.size(); ++i)
            if (auto& side = sides[(i + static_cast<std::size_t>(round)) % sides.size()]; !runSide(side, round)) {
                std::fprintf(stderr, "a round of %s failed\n", side.name.c_str());
                return 1;
            }
    for (const auto& word : words)
        for (const auto& side : sides) {
            std::vector<double> lines, counts, lineChanges, countChanges;
            const auto found = side.figures.find(word);
            if (found == side.figures.end()) continue;
            for (const auto& settling : found->second) {
                lines.push_back(settling.rowsMs);
                counts.push_back(settling.countMs);
                lineChanges.push_back(settling.rowChanges);
                countChanges.push_back(settling.countChanges);
            }
            std::printf("%-9s %-10s median of %zu rounds: lines settled %.1f ms (%.0f changes), count %.1f ms "
                        "(%.0f changes); target 200 ms, once\n",
                        word.c_str(), side.name.c_str(), lines.size(), corvane::bench::median(lines),
                        corvane::bench::median(lineChanges), corvane::bench::median(counts),
                        corvane::bench::median(countChanges));
        }
    return 0;
}
