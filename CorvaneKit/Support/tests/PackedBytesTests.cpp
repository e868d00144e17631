// Packed bytes: every length reads back whole, across the sizes where the length prefix grows.
#include <gtest/gtest.h>

#include <string>

#include "Support/OptionalText.h"
#include "Support/PackedBytes.h"

namespace corvane {
namespace {

TEST(PackedBytes, EveryLengthReadsBackWhole) {
    for (const std::size_t size : {1u, 2u, 127u, 128u, 129u, 16383u, 16384u, 16385u, 2097152u}) {
        std::string bytes(size, '\0');
        for (std::size_t i = 0; i < size; ++i) bytes[i] = static_cast<char>(i * 7 + 3);
        const PackedBytes packed(bytes);
        EXPECT_EQ(packed.view(), bytes) << size;
        EXPECT_EQ(PackedBytes(packed).view(), bytes) << size;
        const OptionalText text(bytes);
        EXPECT_EQ(*text, bytes) << size;
    }
    EXPECT_TRUE(PackedBytes(std::string_view()).empty());
    EXPECT_EQ(PackedBytes().view(), "");
}

}  // namespace
}  // namespace corvane
