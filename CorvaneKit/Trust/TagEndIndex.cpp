#include "Trust/TagEndIndex.h"

#include "Trust/HTMLTagScanner.h"
#include "Trust/ScanWork.h"

namespace corvane {

std::optional<std::size_t> TagEndIndex::tagEnd(std::size_t from) {
    if (from >= bytes_.size()) return std::nullopt;
    if (built_) {
        ScanWork::add(1);
        const std::uint32_t answer = table_[from];
        if (answer == 0) return std::nullopt;
        return answer - 1;
    }
    // tagEnd counts the bytes it scans.
    const std::optional<std::size_t> end = PrivacyShield::tagEnd(bytes_, from);
    if (end) return end;
    buildTable();
    return std::nullopt;
}

void TagEndIndex::buildTable() {
    // Answer(k): ">" at k is its own answer; a quote at k jumps past its closing quote (none when
    // it never closes); any other byte defers to k + 1.
    const std::size_t n = bytes_.size();
    table_.assign(n + 1, 0);
    std::size_t nextDouble = n;  // first '"' after the position being filled, n for none
    std::size_t nextSingle = n;
    for (std::size_t k = n; k-- > 0;) {
        const char c = bytes_[k];
        if (c == '>') {
            table_[k] = static_cast<std::uint32_t>(k + 1);
        } else if (c == '"' || c == '\'') {
            const std::size_t close = c == '"' ? nextDouble : nextSingle;
            table_[k] = close < n ? table_[close + 1] : 0;
        } else {
            table_[k] = table_[k + 1];
        }
        if (c == '"') nextDouble = k;
        if (c == '\'') nextSingle = k;
    }
    ScanWork::add(n);
    built_ = true;
}

}  // namespace corvane
