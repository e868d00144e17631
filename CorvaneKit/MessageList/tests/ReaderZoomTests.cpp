#include <gtest/gtest.h>

#include <vector>

#include "MessageList/ReaderZoom.h"

namespace corvane {
namespace {

TEST(ReaderZoom, Steps) {
    struct Case {
        std::int64_t direction;
        double from;
        double to;
    };
    const std::vector<Case> cases = {
        {1, 1.0, 1.1},   {-1, 1.0, 0.85}, {1, 1.0004, 1.1}, {-1, 1.0004, 0.85}, {1, 1.05, 1.1},
        {-1, 1.05, 1.0}, {1, 2.0, 2.0},   {1, 7.0, 2.0},    {-1, 0.75, 0.75},   {-1, 0.1, 0.75},
        {-1, 3.0, 1.75}, {1, 0.2, 0.85},  {0, 1.75, 1.0},   {0, 0.1, 1.0},      {5, 1.25, 1.5},
    };
    for (const Case& c : cases)
        EXPECT_DOUBLE_EQ(ReaderZoom::step(c.direction, c.from), c.to) << c.direction << " " << c.from;
    EXPECT_DOUBLE_EQ(ReaderZoom::clamp(0.5), 0.75);
    EXPECT_DOUBLE_EQ(ReaderZoom::clamp(2.5), 2.0);
    EXPECT_DOUBLE_EQ(ReaderZoom::clamp(1.3), 1.3);
}

TEST(ReaderZoom, CommandAvailability) {
    struct Case {
        std::int64_t direction;
        double zoom;
        bool can;
    };
    const std::vector<Case> cases = {
        {1, 2.0, false},   {1, 1.9985, true},   {1, 5.0, false},  {1, 0.75, true}, {1, 0.5, true},
        {-1, 0.75, false}, {-1, 0.7505, false}, {-1, 0.76, true}, {0, 0.76, true}, {-1, 3.0, true},
    };
    for (const Case& c : cases)
        EXPECT_EQ(ReaderZoom::canStep(c.direction, c.zoom), c.can) << c.direction << " " << c.zoom;
}

}  // namespace
}  // namespace corvane
