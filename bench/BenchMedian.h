#pragma once
// The figure a benchmark reports for its rounds: their median.
#include <algorithm>
#include <vector>

namespace corvane::bench {

// The median of the rounds' figures (the mean of the middle two for an even count); 0 for none.
inline double median(std::vector<double> values) {
    if (values.empty()) return 0;
    std::sort(values.begin(), values.end());
    const std::size_t middle = values.size() / 2;
    return values.size() % 2 == 1 ? values[middle] : (values[middle - 1] + values[middle]) / 2;
}

}  // namespace corvane::bench
