#include "Kit/core/UpdateVersion.h"

#include <string>
#include <vector>

namespace corvane::UpdateVersion {

namespace {

struct Piece {
    bool number = true;
    std::string text;  // digits without leading zeros, or the text run
};

bool isDigit(char c) { return c >= '0' && c <= '9'; }

// Runs of digits and runs of other characters; separators ("." "-" "+" "_" and spaces) only
// split.
std::vector<Piece> pieces(std::string_view version) {
    std::vector<Piece> out;
    std::size_t at = 0;
    while (at < version.size()) {
        const char c = version[at];
        if (c == '.' || c == '-' || c == '+' || c == '_' || c == ' ') {
            ++at;
            continue;
        }
        const bool digits = isDigit(c);
        std::size_t end = at;
        while (end < version.size() && isDigit(version[end]) == digits && version[end] != '.' && version[end] != '-' &&
               version[end] != '+' && version[end] != '_' && version[end] != ' ')
            ++end;
        std::string_view run = version.substr(at, end - at);
        if (digits) {
            while (run.size() > 1 && run.front() == '0') run.remove_prefix(1);
        }
        out.push_back({digits, std::string(run)});
        at = end;
    }
    return out;
}

int comparePieces(const Piece& a, const Piece& b) {
    if (a.number && b.number) {
        if (a.text.size() != b.text.size()) return a.text.size() < b.text.size() ? -1 : 1;
        return a.text.compare(b.text) < 0 ? -1 : (a.text == b.text ? 0 : 1);
    }
    // A number ranks above text in the same place: "1.0" is above "1.0beta".
    if (a.number != b.number) return a.number ? 1 : -1;
    const int order = a.text.compare(b.text);
    return order < 0 ? -1 : (order > 0 ? 1 : 0);
}

}  // namespace

int compare(std::string_view a, std::string_view b) {
    const auto left = pieces(a);
    const auto right = pieces(b);
    const Piece zero{true, "0"};
    for (std::size_t i = 0; i < std::max(left.size(), right.size()); ++i) {
        const Piece& x = i < left.size() ? left[i] : zero;
        const Piece& y = i < right.size() ? right[i] : zero;
        // A pre-release tail ("1.0" against "1.0beta1") ranks below the release.
        if (i >= left.size() && !y.number) return 1;
        if (i >= right.size() && !x.number) return -1;
        if (const int order = comparePieces(x, y); order != 0) return order;
    }
    return 0;
}

}  // namespace corvane::UpdateVersion
