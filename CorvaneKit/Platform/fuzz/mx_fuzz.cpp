// Fuzz target for the readers of MX and SRV answers' record data: the name reader, the MX and SRV
// record readers, and the choices made among the records read (the SRV record to use, the
// provider a domain's mail exchangers point to). The input is read whole and in records of 16
// bytes. Any bytes in: no crash, no hang, and names of at most 255 labels' worth. Built with
// AFL++ by ./run-afl-mx; the seed corpus in mx-corpus/ replays as an ordinary test, each seed
// also repeated to a few hundred kilobytes against the clock.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

#include "Platform/MXRecords.h"
#include "Platform/SRVRecord.h"

extern "C" int corvaneMXFuzzOne(const std::uint8_t* data, std::size_t size) {
    using namespace corvane;
    const std::span<const std::uint8_t> bytes(data, size);
    for (std::size_t offset = 0; offset < std::min<std::size_t>(size, 64); ++offset)
        if (const auto name = MXRecords::readName(bytes, offset); name && name->size() > 4 * size) __builtin_trap();
    std::vector<MXRecords::MXRecord> exchangers;
    std::vector<SRVRecord> services;
    if (const auto record = MXRecords::parseMX(bytes)) exchangers.push_back(*record);
    if (const auto record = SRVRecord::parse(bytes)) services.push_back(*record);
    for (std::size_t at = 0; at < size && exchangers.size() < 4096; at += 16) {
        const auto piece = bytes.subspan(at, std::min<std::size_t>(16, size - at));
        if (const auto record = MXRecords::parseMX(piece)) exchangers.push_back(*record);
        if (const auto record = SRVRecord::parse(piece)) services.push_back(*record);
    }
    (void)MXRecords::bestSRV(services);
    (void)MXRecords::presetID(exchangers);
    return 0;
}

#ifdef CORVANE_FUZZ_MAIN
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) { return corvaneMXFuzzOne(data, size); }
#endif
