// The privacy shield and the deceptive-link marking on a 200 KB newsletter, the work the reader
// does for every opened message (target: both together within 2 ms), once with the sample bodies
// packed tight (a link or image every 140 bytes) and once laid out in styled tables as template
// builders write them; and the shield on crafted documents of a few MB, which must stay linear
// (well under a second).
#include <benchmark/benchmark.h>

#include <string>

#include "MIME/ParsedMessage.h"
#include "Trust/LinkInspector.h"
#include "Trust/PrivacyShield.h"
#include "Trust/tests/NewsletterHTML.h"

namespace {

using namespace corvane;

void replaceAll(std::string& text, const std::string& from, const std::string& to) {
    for (std::size_t at = text.find(from); at != std::string::npos; at = text.find(from, at + to.size()))
        text.replace(at, from.size(), to);
}

// A long newsletter: the three sample bodies over and over, each round with its own campaign
// and link ids, as a digest of many stories has.
std::string newsletter(std::size_t bytes) {
    std::string html = "<html><body>";
    for (int round = 0; html.size() < bytes; ++round) {
        std::string block = testing::kShopNewsletter + testing::kSalesFollowUp + testing::kWritersDigest;
        const std::string id = std::to_string(round);
        replaceAll(block, "19bc", "19bc" + id);
        replaceAll(block, "week-42", "week-" + id);
        replaceAll(block, "abc123", "abc" + id);
        replaceAll(block, "id=77", "id=" + id);
        html += block;
    }
    return html + "</body></html>";
}

// The same stories laid out as template builders write them: every block in nested tables whose
// cells carry long inline styles, so links and images sit about five times further apart.
std::string styledNewsletter(std::size_t bytes) {
    const std::string cell =
        "<td class=\"mcnTextContent\" valign=\"top\" style=\"padding-top:9px;padding-right:18px;"
        "padding-bottom:9px;padding-left:18px;mso-line-height-rule:exactly;-ms-text-size-adjust:100%;"
        "-webkit-text-size-adjust:100%;word-break:break-word;color:#202020;font-family:Helvetica,Arial,"
        "sans-serif;font-size:16px;line-height:150%;text-align:left;\">";
    const std::string table =
        "<table border=\"0\" cellpadding=\"0\" cellspacing=\"0\" width=\"100%\" class=\"mcnTextBlock\" "
        "style=\"min-width:100%;border-collapse:collapse;mso-table-lspace:0pt;mso-table-rspace:0pt;"
        "-ms-text-size-adjust:100%;-webkit-text-size-adjust:100%;\"><tbody class=\"mcnTextBlockOuter\"><tr>";
    std::string html = "<html><body>";
    for (int round = 0; html.size() < bytes; ++round) {
        std::string block = testing::kShopNewsletter + testing::kSalesFollowUp + testing::kWritersDigest;
        replaceAll(block, "19bc", "19bc" + std::to_string(round));
        replaceAll(block, "<p>", table + cell + table + cell + "<p>");
        replaceAll(block, "</p>", "</p></td></tr></tbody></table></td></tr></tbody></table>");
        html += block;
    }
    return html + "</body></html>";
}

ParsedMessage message(const std::string& html) {
    ParsedMessage m;
    m.from = {MailAddress("Northwind Outfitters", "news@northwind-outfitters.example")};
    m.htmlBody = html;
    return m;
}

const std::set<std::string> kTrusted = {"example.org"};

void BM_ShieldAndLinkMarking(benchmark::State& state) {
    const ParsedMessage m = message(newsletter(static_cast<std::size_t>(state.range(0))));
    for (auto _ : state) {
        auto shielded = PrivacyShield::protect(m, kTrusted);
        benchmark::DoNotOptimize(LinkInspector::markRiskyLinks(shielded->html, kTrusted));
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * static_cast<int64_t>(m.htmlBody->size()));
}

void BM_ShieldAndLinkMarkingStyled(benchmark::State& state) {
    const ParsedMessage m = message(styledNewsletter(static_cast<std::size_t>(state.range(0))));
    for (auto _ : state) {
        auto shielded = PrivacyShield::protect(m, kTrusted);
        benchmark::DoNotOptimize(LinkInspector::markRiskyLinks(shielded->html, kTrusted));
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * static_cast<int64_t>(m.htmlBody->size()));
}

void BM_ShieldRewriteOnly(benchmark::State& state) {
    const std::string html = newsletter(static_cast<std::size_t>(state.range(0)));
    for (auto _ : state) benchmark::DoNotOptimize(PrivacyShield::rewrite(html));
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * static_cast<int64_t>(html.size()));
}

void BM_LinkMarkingOnly(benchmark::State& state) {
    const std::string html = newsletter(static_cast<std::size_t>(state.range(0)));
    for (auto _ : state) benchmark::DoNotOptimize(LinkInspector::markRiskyLinks(html, kTrusted));
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * static_cast<int64_t>(html.size()));
}

// Crafted shapes that a rescanning shield would take quadratic time over, at 3 MB.
const std::string kCraftedUnits[] = {
    "<a ",                               // tag starts that never end
    "<a href=\"https://a.example/\">x",  // links without end tags
    "<a href=\"https://a.example/\"><b>",
    "<img src=\"",
};

void BM_ShieldCrafted(benchmark::State& state) {
    const std::string& unit = kCraftedUnits[state.range(0)];
    std::string html;
    while (html.size() < 3u << 20) html += unit;
    for (auto _ : state) {
        benchmark::DoNotOptimize(PrivacyShield::rewrite(html));
        benchmark::DoNotOptimize(LinkInspector::markRiskyLinks(html, kTrusted));
    }
    state.SetLabel(unit);
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * static_cast<int64_t>(html.size()));
}

BENCHMARK(BM_ShieldAndLinkMarking)->Arg(200 << 10)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ShieldAndLinkMarkingStyled)->Arg(200 << 10)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ShieldRewriteOnly)->Arg(200 << 10)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_LinkMarkingOnly)->Arg(200 << 10)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ShieldCrafted)->DenseRange(0, 3)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
