#include <gtest/gtest.h>

#include <cstdint>
#include <initializer_list>
#include <string>
#include <vector>

#include "Platform/DNSAnswer.h"

using namespace corvane;

namespace {

// Writes DNS messages byte by byte, compression pointers included.
struct MessageWriter {
    std::vector<std::uint8_t> bytes;

    MessageWriter& u16(std::uint16_t value) {
        bytes.push_back(static_cast<std::uint8_t>(value >> 8));
        bytes.push_back(static_cast<std::uint8_t>(value & 0xFF));
        return *this;
    }
    MessageWriter& labels(std::initializer_list<std::string> parts) {
        for (const std::string& part : parts) {
            bytes.push_back(static_cast<std::uint8_t>(part.size()));
            bytes.insert(bytes.end(), part.begin(), part.end());
        }
        return *this;
    }
    MessageWriter& end() {
        bytes.push_back(0);
        return *this;
    }
    MessageWriter& pointer(std::uint16_t offset) { return u16(static_cast<std::uint16_t>(0xC000 | offset)); }
    // Header of a response with one question and `answers` answers.
    MessageWriter& header(std::uint16_t answers, std::uint16_t flags = 0x8180) {
        return u16(0x1234).u16(flags).u16(1).u16(answers).u16(0).u16(0);
    }
    // Type, class, TTL and the length of the data that follows (filled in by data()).
    MessageWriter& record(std::uint16_t type, std::uint16_t recordClass = 1) {
        u16(type).u16(recordClass).u16(0).u16(300);
        lengthAt = bytes.size();
        return u16(0);
    }
    MessageWriter& closeData() {
        const std::size_t length = bytes.size() - lengthAt - 2;
        bytes[lengthAt] = static_cast<std::uint8_t>(length >> 8);
        bytes[lengthAt + 1] = static_cast<std::uint8_t>(length & 0xFF);
        return *this;
    }
    std::size_t lengthAt = 0;
};

// A response to "shop.example MX" (the question's name at offset 12) before its answers.
MessageWriter mxResponse(std::uint16_t answers, std::uint16_t flags = 0x8180) {
    MessageWriter writer;
    writer.header(answers, flags).labels({"shop", "example"}).end().u16(DNSAnswer::typeMX).u16(1);
    return writer;
}

}  // namespace

TEST(DNSAnswer, ExpandsCompressedNames) {
    MessageWriter writer = mxResponse(4);
    // A CNAME record first, then MX records: owner names as pointers to the question.
    writer.pointer(12).record(5).labels({"alias"}).pointer(12).closeData();
    writer.pointer(12).record(DNSAnswer::typeMX).u16(10).labels({"mx1"}).pointer(12).closeData();
    const std::uint16_t mx1 = static_cast<std::uint16_t>(writer.bytes.size() - 2 - 4);  // the "mx1" label
    writer.pointer(12).record(DNSAnswer::typeMX).u16(20).labels({"MX2", "Other", "test"}).end().closeData();
    // A pointer chain: "backup" then the name "mx1.shop.example" written above.
    writer.pointer(12).record(DNSAnswer::typeMX).u16(30).labels({"backup"}).pointer(mx1).closeData();

    EXPECT_EQ(DNSAnswer::mxRecords(writer.bytes),
              (std::vector<MXRecords::MXRecord>{
                  {10, "mx1.shop.example"}, {20, "mx2.other.test"}, {30, "backup.mx1.shop.example"}}));

    const auto expanded = DNSAnswer::expandName(writer.bytes, mx1);
    ASSERT_TRUE(expanded);
    EXPECT_EQ(expanded->next, mx1 + 4u + 2u);  // the label and the pointer
    EXPECT_EQ(expanded->wire.size(), 18u);     // mx1, shop, example and the root
}

TEST(DNSAnswer, ReadsServiceRecords) {
    MessageWriter writer;
    writer.header(3).labels({"_imaps", "_tcp", "shop", "example"}).end().u16(DNSAnswer::typeSRV).u16(1);
    writer.pointer(12).record(DNSAnswer::typeSRV).u16(0).u16(0).u16(0).end().closeData();  // "." and port 0
    writer.pointer(12)
        .record(DNSAnswer::typeSRV)
        .u16(5)
        .u16(10)
        .u16(993)
        .labels({"imap"})
        .pointer(24)
        .closeData();
    writer.pointer(12)
        .record(DNSAnswer::typeSRV, 3)
        .u16(1)
        .u16(1)
        .u16(993)
        .labels({"chaos"})
        .end()
        .closeData();
    const auto records = DNSAnswer::srvRecords(writer.bytes);
    ASSERT_EQ(records.size(), 2u);  // the CHAOS-class record is not read
    EXPECT_EQ(records[0], (SRVRecord{0, 0, 0, ""}));
    EXPECT_FALSE(records[0].isAvailable());
    EXPECT_EQ(records[1], (SRVRecord{5, 10, 993, "imap.shop.example"}));
}

TEST(DNSAnswer, HostileMessagesGiveNothingAndEnd) {
    const auto withTarget = [](const std::vector<std::uint8_t>& name) {
        MessageWriter writer = mxResponse(1);
        writer.pointer(12).record(DNSAnswer::typeMX).u16(10);
        writer.bytes.insert(writer.bytes.end(), name.begin(), name.end());
        return writer.closeData().bytes;
    };
    const std::size_t dataStart = mxResponse(1).bytes.size() + 2 + 10 + 2;  // owner, fields, preference
    const auto at = [&](std::size_t extra) { return static_cast<std::uint8_t>(dataStart + extra); };

    const std::vector<std::vector<std::uint8_t>> targets = {
        {0xC0, at(0)},             // points at itself
        {0x01, 'a', 0xC0, at(0)},  // points back into its own labels
        {0xC0, at(4)},             // points forward
        {0xC0, 0xFF},              // points past the end
        {0xC0},                    // half a pointer
        {0x41, 'a', 0x00},         // reserved label type
        {0x05, 'a', 'b'},          // label past the end
        {0x03, 'm', 'x', '1'},     // no closing zero byte
    };
    for (const auto& target : targets) EXPECT_TRUE(DNSAnswer::mxRecords(withTarget(target)).empty());

    // A chain of pointers (kept in an earlier record's data) that grows a name past 255 bytes.
    MessageWriter chain = mxResponse(2);
    chain.pointer(12).record(16);
    std::uint16_t previous = 12;
    for (int i = 0; i < 10; ++i) {
        const auto here = static_cast<std::uint16_t>(chain.bytes.size());
        chain.labels({std::string(40, 'a')}).pointer(previous);
        previous = here;
    }
    chain.closeData();
    chain.pointer(12).record(DNSAnswer::typeMX).u16(10).pointer(previous).closeData();
    EXPECT_TRUE(DNSAnswer::mxRecords(chain.bytes).empty());

    // A name running past its record's data (its zero byte is the next record's owner name).
    MessageWriter overrun = mxResponse(2);
    overrun.pointer(12).record(DNSAnswer::typeMX).u16(10).labels({"mx"}).closeData();
    overrun.end().record(DNSAnswer::typeMX).u16(20).labels({"ok"}).end().closeData();
    EXPECT_EQ(DNSAnswer::mxRecords(overrun.bytes), (std::vector<MXRecords::MXRecord>{{20, "ok"}}));

    // Errors, queries and cut messages.
    MessageWriter good = mxResponse(1);
    good.pointer(12).record(DNSAnswer::typeMX).u16(10).labels({"mx"}).end().closeData();
    ASSERT_EQ(DNSAnswer::mxRecords(good.bytes).size(), 1u);
    for (const std::uint16_t flags : {0x8183, 0x8182, 0x0100}) {  // NXDOMAIN, SERVFAIL, a query
        MessageWriter other = mxResponse(1, flags);
        other.bytes.insert(other.bytes.end(),
                           good.bytes.begin() + static_cast<std::ptrdiff_t>(mxResponse(1).bytes.size()),
                           good.bytes.end());
        EXPECT_TRUE(DNSAnswer::mxRecords(other.bytes).empty()) << flags;
    }
    for (std::size_t cut = 0; cut < good.bytes.size(); ++cut) {
        const std::vector<std::uint8_t> part(good.bytes.begin(),
                                             good.bytes.begin() + static_cast<std::ptrdiff_t>(cut));
        EXPECT_TRUE(DNSAnswer::mxRecords(part).empty()) << cut;
    }
    EXPECT_TRUE(DNSAnswer::recordData(good.bytes, 1).empty());  // only MX and SRV are read
}
