#include "Accounts/StorageFormat.h"

#include <fmt/format.h>

#include <algorithm>
#include <cmath>

namespace corvane::StorageFormat {

namespace {

// "1234567.5" with thousands separators in the whole part: "1,234,567.5".
std::string grouped(const std::string& number) {
    const std::size_t dot = number.find('.');
    const std::string whole = number.substr(0, dot);
    std::string out;
    for (std::size_t i = 0; i < whole.size(); ++i) {
        if (i > 0 && (whole.size() - i) % 3 == 0) out += ',';
        out += whole[i];
    }
    if (dot != std::string::npos) out += number.substr(dot);
    return out;
}

// The value with at most `decimals` fraction digits, trailing zeros dropped.
std::string trimmed(double value, int decimals) {
    std::string text = fmt::format("{:.{}f}", value, decimals);
    if (text.find('.') != std::string::npos) {
        while (text.back() == '0') text.pop_back();
        if (text.back() == '.') text.pop_back();
    }
    return grouped(text);
}

double roundedTo(double value, int decimals) {
    const double scale = std::pow(10.0, decimals);
    return std::round(value * scale) / scale;  // halves away from zero
}

}  // namespace

std::string bytes(std::int64_t count) {
    if (count == 0) return "Zero KB";
    const std::string sign = count < 0 ? "-" : "";
    const double size = std::fabs(static_cast<double>(count));
    // Each unit with its precision; a value that rounds up to 1000 moves to the next unit.
    const double kilobytes = std::max(1.0, roundedTo(size / 1e3, 0));
    if (kilobytes < 1000) return sign + trimmed(kilobytes, 0) + " KB";
    const double megabytes = roundedTo(size / 1e6, 1);
    if (megabytes < 1000) return sign + trimmed(megabytes, 1) + " MB";
    return sign + trimmed(roundedTo(size / 1e9, 2), 2) + " GB";
}

}  // namespace corvane::StorageFormat
