/*
 * Decodes mail exchanger records from raw DNS bytes, picks a service record, and maps a domain's
 * mail exchangers to a provider preset. Decoding reads a two-byte preference and then a name, and
 * gives up on the whole record if either is malformed. The preset lookup sorts the decoded hosts
 * by preference and compares each with a table of provider domains that is built once and then
 * shared.
 */
#include "Platform/MXRecords.h"

#include <algorithm>
#include <array>
#include <iterator>
#include <string_view>

#include "Support/Text.h"

namespace corvane {

namespace {

// The caller must make sure that offset + 1 is inside the data; 0x01 0x0A gives 266.
std::uint16_t bigEndian16(std::span<const std::uint8_t> data, std::size_t offset) {
    return static_cast<std::uint16_t>((data[offset] << 8) | data[offset + 1]);
}

struct ProviderRow {
    std::vector<std::string> domains;
    std::string presetID;
};

struct ZohoRegion {
    std::string_view suffix;
    std::string_view label;  // as the region is shown; not part of the result
};

// Zoho runs one mail exchanger pair per data-centre region.
constexpr std::array<ZohoRegion, 5> kZohoRegions{{
    {"com", "US"},
    {"eu", "EU"},
    {"in", "India"},
    {"com.au", "Australia"},
    {"jp", "Japan"},
}};
constexpr std::array<std::string_view, 2> kZohoStems{"zoho", "zohomail"};

std::vector<ProviderRow> makeProviderTable() {
    std::vector<ProviderRow> rows{
        {{"google.com", "googlemail.com"}, "gmail"},
        {{"mail.protection.outlook.com", "mx.microsoft"}, "microsoft365"},
        {{"olc.protection.outlook.com"}, "outlook"},
        {{"mail.icloud.com"}, "icloud-custom"},
        {{"messagingengine.com"}, "fastmail"},
        {{"yahoodns.net"}, "yahoo"},
    };
    // Each region gets a row of its own with both stems: "com.au" yields zoho.com.au and
    // zohomail.com.au with the preset "zoho-com-au-org". Only "com" drops the region from the id.
    for (const ZohoRegion& region : kZohoRegions) {
        ProviderRow row;
        for (const std::string_view stem : kZohoStems) row.domains.push_back(std::string(stem) + "." + std::string(region.suffix));
        std::string suffix(region.suffix);
        std::replace(suffix.begin(), suffix.end(), '.', '-');
        row.presetID = region.suffix == "com" ? "zoho-org" : "zoho-" + suffix + "-org";
        rows.push_back(std::move(row));
    }
    rows.push_back({{"yandex.net", "yandex.ru"}, "yandex"});
    rows.push_back({{"gmx.net", "gmx.de"}, "gmx"});
    rows.push_back({{"gmx.com"}, "gmx-com"});
    rows.push_back({{"web.de"}, "webde"});
    rows.push_back({{"protonmail.ch", "proton.me"}, "proton"});
    return rows;
}

// Built on first use; initialisation of a function-local static is thread-safe.
const std::vector<ProviderRow>& providerTable() {
    static const std::vector<ProviderRow> rows = makeProviderTable();
    return rows;
}

// The dot before the suffix keeps lookalikes out: "mx.zoho.com" is in "zoho.com", while
// "notzoho.com" ends the same way but has a 't' there.
bool hostIsIn(std::string_view host, std::string_view domain) {
    if (host == domain) return true;
    return host.size() > domain.size() && host.ends_with(domain) && host[host.size() - domain.size() - 1] == '.';
}

}  // namespace

// Walks length-prefixed labels until the zero byte: 2 'm' 'x' 3 'c' 'o' 'm' 0 gives "mx.com". An
// offset at or past the end gives nullopt.
std::optional<std::string> MXRecords::readName(std::span<const std::uint8_t> data, std::size_t offset) {
    std::string name;
    bool first = true;
    while (offset < data.size()) {
        const std::size_t length = data[offset];
        if (length == 0) return text::lowercased(name);
        // Compression pointers and the reserved forms are never followed: no pointer loops.
        if (length > 63) return std::nullopt;
        // Checked before the label is viewed, so the bytes read stay inside the data; a label may
        // end exactly at the end, but then the closing zero is missing and the loop falls out to
        // nullopt.
        if (offset + 1 + length > data.size()) return std::nullopt;
        if (!first) name += '.';
        first = false;
        const std::string_view label(reinterpret_cast<const char*>(data.data() + offset + 1), length);
        name += text::repairUtf8(label);
        offset += 1 + length;
    }
    return std::nullopt;
}

std::optional<MXRecords::MXRecord> MXRecords::parseMX(std::span<const std::uint8_t> rdata) {
    // Two bytes of preference plus at least the root name's single zero byte.
    if (rdata.size() < 3) return std::nullopt;
    auto host = readName(rdata, 2);
    if (!host) return std::nullopt;
    return MXRecord{bigEndian16(rdata, 0), std::move(*host)};
}

std::optional<SRVRecord> MXRecords::bestSRV(const std::vector<SRVRecord>& records) {
    std::vector<SRVRecord> usable;
    std::copy_if(records.begin(), records.end(), std::back_inserter(usable),
                 [](const SRVRecord& record) { return record.isAvailable(); });
    if (usable.empty()) return std::nullopt;
    // Stable, so full ties keep answer order. Priorities and weights (10, 5), (0, 1), (0, 7) put
    // (0, 7) first.
    std::stable_sort(usable.begin(), usable.end(), [](const SRVRecord& a, const SRVRecord& b) {
        if (a.priority != b.priority) return a.priority < b.priority;
        return a.weight > b.weight;
    });
    return usable.front();
}

std::optional<std::string> MXRecords::presetID(const std::vector<MXRecord>& mxHosts) {
    std::vector<MXRecord> ordered = mxHosts;
    std::stable_sort(ordered.begin(), ordered.end(),
                     [](const MXRecord& a, const MXRecord& b) { return a.first < b.first; });
    // Hosts of unknown providers are passed over, so a less preferred host can still decide.
    for (const MXRecord& record : ordered) {
        std::string host = text::lowercased(record.second);
        // A fully qualified name may end in a dot, which would defeat the suffix comparison.
        if (!host.empty() && host.back() == '.') host.pop_back();
        for (const ProviderRow& row : providerTable())
            for (const std::string& domain : row.domains)
                if (hostIsIn(host, domain)) return row.presetID;
    }
    return std::nullopt;
}

}  // namespace corvane
