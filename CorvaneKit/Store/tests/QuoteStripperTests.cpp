/*
 * Checks which lines of a plain-text mail survive when quoted history, attributions, header blocks
 * and signatures are cut away. One table drives strip(): each row pairs an input with the exact
 * text expected back. The second test calls isAttributionLine() directly with a line and the one
 * after it. The two tests share no state.
 */
#include <gtest/gtest.h>

#include "Store/QuoteStripper.h"

namespace corvane {
namespace {

// The rows tell two kinds of cut apart. A quoted line drops out alone, so an interleaved reply
// keeps "Top", "Middle" and "Bottom"; an attribution, header block, rule or signature separator
// ends the result, so "Hi\n-- \nAnn\nCEO" gives "Hi".
TEST(QuoteStripper, Strip) {
    const struct {
        const char* name;
        // A C string, so a row can't carry a NUL byte: the text would end there.
        const char* text;
        const char* expected;
    } cases[] = {
        {"empty", "", ""},
        {"blank lines only", "\n  \n\t\n", ""},
        {"quoted only", "> a\n>b\n  > c", ""},
        {"blank runs fold, ends trimmed, own spaces kept", "\n\n  one  \n\n\n\ntwo\t\n\n",
         "  one  \n\ntwo\t"},
        {"attribution", "Sure.\n\nOn Mon, 1 Jun 2026, Ann <ann@example.com> wrote:\n> Lunch?", "Sure."},
        {"attribution broken after the name",
         "Yes\nOn Mon, 1 Jun 2026, Ann Example\n<ann@example.com> wrote:\n> x", "Yes"},
        {"short On line is not an attribution", "Yes\nOn Monday\nshe wrote:", "Yes\nOn Monday\nshe wrote:"},
        {"German", "Ja\nAm 01.06.2026 schrieb Ann:\n> x", "Ja"},
        {"French", "Oui\nLe 1 juin 2026, Ann a \u00e9crit :\n> x", "Oui"},
        {"Spanish", "S\u00ed\nEl 1 jun 2026, Ann escribi\u00f3:\n> x", "S\u00ed"},
        {"Italian", "S\u00ec\nIl 1 giu 2026, Ann ha scritto:\n> x", "S\u00ec"},
        {"Dutch", "Ja\nOp 1 jun 2026 schreef Ann:\n> x", "Ja"},
        {"colon without a verb", "Points\nOn the other hand:\nmore", "Points\nOn the other hand:\nmore"},
        {"header block", "Done\nFrom: Ann\nTo: Bob\nSent: Monday\nSubject: x\nold", "Done"},
        {"Date: within three lines", "Done\nFrom: Ann\nTo: Bob\nCc: Cy\nDate: Monday\nold", "Done"},
        {"Sent: four lines below does not count", "A\nFrom: Ann\n1\n2\n3\nSent: x",
         "A\nFrom: Ann\n1\n2\n3\nSent: x"},
        {"From: without a header block", "Note\nFrom: the team", "Note\nFrom: the team"},
        {"From: as the last line", "Note\nFrom:", "Note\nFrom:"},
        {"original message", "Ok\n-----Original Message-----\nold", "Ok"},
        {"underscore rule", "Ok\n________________________________\nFrom: x", "Ok"},
        {"signature separator", "Hi\n-- \nAnn\nCEO", "Hi"},
        {"two dashes", "Hi\n--\nAnn", "Hi"},
        {"three dashes stay", "Hi\n---\nAnn", "Hi\n---\nAnn"},
        {"two dashes and a name stay", "Hi\n-- Ann", "Hi\n-- Ann"},
        {"interleaved reply", "Top\n> q1\nMiddle\n> q2\nBottom", "Top\nMiddle\nBottom"},
        {"CR LF joined, lone CR kept", "a\r\nb\rc\r\n", "a\nb\rc"},
    };
    // A mismatch doesn't stop the loop; the row's name tells which case failed.
    for (const auto& c : cases) EXPECT_EQ(QuoteStripper::strip(c.text), c.expected) << c.name;
}

TEST(QuoteStripper, AttributionLine) {
    EXPECT_TRUE(QuoteStripper::isAttributionLine("On Monday Ann wrote:", ""));
    EXPECT_FALSE(QuoteStripper::isAttributionLine("on Monday Ann wrote", ""));  // case-sensitive, no colon
    EXPECT_TRUE(QuoteStripper::isAttributionLine("ON MONDAY ANN WROTE:", ""));  // the lower-cased rule
    // The verb and the colon stand only in the second argument, so the following line has to take
    // part in the decision.
    EXPECT_TRUE(QuoteStripper::isAttributionLine("On 1 June 2026", "Ann wrote:"));
    EXPECT_FALSE(QuoteStripper::isAttributionLine("On 1 June", "Ann wrote:"));  // 10 characters
}

}  // namespace
}  // namespace corvane
