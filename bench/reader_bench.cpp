// What the reader does when a message is opened: a 200 KB newsletter shielded (sanitised,
// trackers removed), rendered (quote folding, link marking, design, dark-mode variant, link guard,
// codes) and put into its page (target: within 10 ms); and a conversation of 50 replies, each
// rendered and the whole put into one conversation page (target: within 50 ms).
#include <benchmark/benchmark.h>

#include <memory>
#include <set>
#include <string>
#include <vector>

#include <unicode/gregocal.h>
#include <unicode/timezone.h>

#include "MIME/ParsedMessage.h"
#include "Reader/ReaderDocument.h"
#include "Reader/ReaderRender.h"
#include "Trust/PrivacyShield.h"
#include "Trust/tests/NewsletterHTML.h"

namespace {

using namespace corvane;

// The search resumes after the inserted text, so a replacement may contain what it replaces: "<p>"
// can become markup that ends in "<p>" without being matched again. The text sought must not be
// empty, since an empty string is found at every position and the loop would never end.
void replaceAll(std::string& text, const std::string& from, const std::string& to) {
    for (std::size_t at = text.find(from); at != std::string::npos; at = text.find(from, at + to.size()))
        text.replace(at, from.size(), to);
}

// A digest of many stories: the sample newsletters over and over, each round with its own ids,
// the stories laid out in styled tables as template builders write them.
std::string newsletter(std::size_t bytes, bool styled) {
    // Opens a cell and leaves it open. The styled branch below puts it after the table's opening
    // tags, then closes cell, row, body and table in reverse order after each "</p>".
    const std::string cell =
        "<td class=\"mcnTextContent\" valign=\"top\" style=\"padding-top:9px;padding-right:18px;"
        "padding-bottom:9px;padding-left:18px;color:#202020;font-family:Helvetica,Arial,sans-serif;"
        "font-size:16px;line-height:150%;text-align:left;\">";
    const std::string table = "<table border=\"0\" cellpadding=\"0\" cellspacing=\"0\" width=\"100%\" "
                              "style=\"min-width:100%;border-collapse:collapse;\"><tbody><tr>";
    std::string html = "<html><head><style>.mcnTextContent{color:#202020}</style></head><body bgcolor=\"#F4F4F4\">";
    // The size is tested before a round is added and rounds are never cut, so the result reaches
    // the requested size and usually passes it by part of a round, plus the closing tags.
    for (int round = 0; html.size() < bytes; ++round) {
        std::string block = testing::kShopNewsletter + testing::kSalesFollowUp + testing::kWritersDigest;
        const std::string id = std::to_string(round);
        // The round number keeps repeated blocks from being identical: in round 12, "19bc" becomes
        // "19bc12" and "week-42" becomes "week-12".
        replaceAll(block, "19bc", "19bc" + id);
        replaceAll(block, "week-42", "week-" + id);
        if (styled) {
            replaceAll(block, "<p>", table + cell + "<p>");
            replaceAll(block, "</p>", "</p></td></tr></tbody></table>");
        }
        html += block;
    }
    return html + "</body></html>";
}

// The calendar takes ownership of the time zone passed to it, so the raw pointer is not deleted
// here. A fixed zone and the root locale keep the machine's own settings out of the rendering.
std::unique_ptr<icu::Calendar> utcCalendar() {
    UErrorCode status = U_ZERO_ERROR;
    return std::make_unique<icu::GregorianCalendar>(icu::TimeZone::createTimeZone("UTC"), icu::Locale::getRoot(), status);
}

const std::set<std::string> kKnown = {"example.org"};

// Message and calendar are built before the timed loop, so an iteration covers only shielding,
// rendering and building the page.
void renderNewsletter(benchmark::State& state, bool styled) {
    ParsedMessage message;
    message.from = {MailAddress("Northwind Outfitters", "news@northwind-outfitters.example")};
    message.subject = "This week at Northwind";
    // 200 << 10 is 204,800 bytes, the same threshold for the plain and the styled variant, so they
    // differ in markup far more than in length.
    message.htmlBody = newsletter(200 << 10, styled);
    const auto calendar = utcCalendar();
    for (auto _ : state) {
        const auto shielded = PrivacyShield::protect(message, kKnown);
        // The shield's result can be empty; rendering then gets no replacement HTML, only the
        // message itself.
        const RenderedMessage rendered = ReaderRender::render(message, shielded ? std::optional(shielded->html) : std::nullopt,
                                                              *calendar, kKnown);
        benchmark::DoNotOptimize(ReaderDocument::messagePage(rendered.html(false, true, false),
                                                             ReaderDocument::theme(DarkMailMode::adapt, rendered.design),
                                                             false, std::nullopt, ReaderDocument::BodyFont::system));
    }
    // Throughput counts the HTML going in, not the larger or smaller page coming out.
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * static_cast<int64_t>(message.htmlBody->size()));
}

void BM_RenderNewsletter(benchmark::State& state) { renderNewsletter(state, false); }
void BM_RenderNewsletterStyled(benchmark::State& state) { renderNewsletter(state, true); }

// One reply of a long thread: a few lines, a signature, and the history quoted below it (HTML
// from webmail clients for even messages, plain text for odd ones).
ParsedMessage reply(int index) {
    ParsedMessage message;
    message.from = {MailAddress("Person " + std::to_string(index), "p" + std::to_string(index) + "@example.org")};
    message.subject = "Re: Planning the spring offsite";
    std::string history;
    for (int line = 0; line < 40; ++line)
        history += "Earlier point " + std::to_string(line) + " about rooms, trains and the agenda for day two.\n";
    // Fifty replies numbered from 0 give 25 of each kind, so both the HTML and the plain text
    // paths of the renderer are measured.
    if (index % 2 == 0) {
        std::string quoted;
        for (int line = 0; line < 40; ++line)
            quoted += "<div>Earlier point " + std::to_string(line) + " about <a href=\"https://example.org/doc/" +
                      std::to_string(line) + "\">the agenda</a>.</div>";
        message.htmlBody = "<div dir=\"ltr\"><div>Thanks, that works for me. See <a href=\"https://maps.example/x\">the "
                           "map</a> and <a href=\"https://evil.example.net/\">www.example.org</a>.</div><div><br></div>"
                           "<div>Person " + std::to_string(index) + "</div></div><br><div class=\"gmail_quote\"><div "
                           "dir=\"ltr\" class=\"gmail_attr\">On Tue, someone wrote:<br></div><blockquote "
                           "class=\"gmail_quote\" style=\"margin:0 0 0 .8ex;border-left:1px #ccc solid;padding-left:1ex\">" +
                           quoted + "</blockquote></div>";
    } else {
        message.textBody = "Sounds good, see https://example.org/plan for the rooms.\n\nPerson " + std::to_string(index) +
                           "\n\nOn Tue, someone wrote:\n" + [&] {
                               std::string q;
                               // Puts "> " before each line: "a\nb\n" becomes "> a\n> b\n", with
                               // the start moving 0, 2, 4 and stopping at the length, 4. The
                               // history must end in a newline; without one the last search would
                               // give npos, and npos + 1 wraps to 0 and starts over.
                               for (std::size_t at = 0, next; at < history.size(); at = next + 1) {
                                   next = history.find('\n', at);
                                   q += "> " + history.substr(at, next - at) + "\n";
                               }
                               return q;
                           }();
    }
    return message;
}

void BM_ConversationDocument(benchmark::State& state) {
    std::vector<ParsedMessage> messages;
    for (int i = 0; i < 50; ++i) messages.push_back(reply(i));
    const auto calendar = utcCalendar();
    std::size_t bytes = 0;
    for (auto _ : state) {
        // Built afresh in each iteration, because the entries are moved into it and belong to one
        // page only.
        std::vector<ReaderDocument::ThreadEntry> entries;
        entries.reserve(messages.size());
        for (std::size_t i = 0; i < messages.size(); ++i) {
            // No shielded HTML is passed, so the cost of the privacy shield is not part of this
            // figure.
            const RenderedMessage rendered = ReaderRender::render(messages[i], std::nullopt, *calendar, kKnown);
            MessageHTML::Entry entry;
            // front() needs at least one sender, which reply() always sets.
            entry.sender = messages[i].from.front().name.value_or("");
            entry.date = "9:41";
            // A text shorter than 80 is taken whole, as substr stops at the end.
            entry.snippet = rendered.visiblePlainText.substr(0, 80);
            entry.bodyHTML = rendered.html(true, true, false);
            // Only the newest message, index 49 of 50, is expanded, yet every body is rendered and
            // handed to the page.
            entry.expanded = i + 1 == messages.size();
            entries.push_back({std::move(entry), rendered.design});
        }
        const std::string page = ReaderDocument::threadPage(entries, DarkMailMode::adapt, false, std::nullopt,
                                                            ReaderDocument::BodyFont::system);
        // Kept outside the loop so that the size of the last page can be reported after timing
        // ends.
        bytes = page.size();
        benchmark::DoNotOptimize(page);
    }
    state.counters["page_KB"] = static_cast<double>(bytes) / 1024.0;
}

}  // namespace

// Milliseconds let the results be read directly against the targets of 10 and 50 ms.
BENCHMARK(BM_RenderNewsletter)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_RenderNewsletterStyled)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ConversationDocument)->Unit(benchmark::kMillisecond);

BENCHMARK_MAIN();
