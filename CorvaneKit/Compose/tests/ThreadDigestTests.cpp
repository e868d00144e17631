/*
 * Checks the preparation of a mail thread for summarizing, a summarizer that picks existing
 * sentences, and reply suggestions drawn from cues in a message. ThreadDigest turns messages into
 * a bounded transcript and decides whether a thread is long enough. ExtractiveSummarizer splits
 * text into sentences and keywords and returns the best sentences up to a limit. QuickReplies is
 * tested separately, on exact reply strings and their order.
 */
#include <gtest/gtest.h>

#include <algorithm>

#include "Compose/ExtractiveSummarizer.h"
#include "Compose/QuickReplies.h"
#include "Compose/ThreadDigest.h"

namespace corvane {
namespace {

// All messages carry the same value-initialized Date, so the order in the vector is what tells
// earlier from later.
ThreadDigestMessage message(std::string sender, std::string text) {
    return {std::move(sender), Date{}, std::move(text)};
}

// Puts a space before all words but the first, so the text has exactly count words and no stray
// blanks. A count of 0 gives an empty string.
std::string words(int count) {
    std::string out;
    for (int i = 0; i < count; ++i) out += i == 0 ? "word" : " word";
    return out;
}

TEST(ThreadDigest, Transcript) {
    const std::vector<ThreadDigestMessage> thread{
        message("Ann", "Hello there\n\nOn Monday, Bob wrote:\n> old news"), message("Bob", "  Hi Ann!  \n")};
    // The quoted reply and its "wrote:" line are left out, outer whitespace is trimmed, and a
    // blank line separates the entries.
    EXPECT_EQ(ThreadDigest::transcript(thread, 6000), "Ann: Hello there\n\nBob: Hi Ann!");
    // A single message is cut to 2000 characters even though the whole limit of 6000 would have
    // room for all 2500.
    EXPECT_EQ(ThreadDigest::transcript({message("Cy", std::string(2500, 'x'))}, 6000),
              "Cy: " + std::string(2000, 'x'));
    // The earliest entries go first; a single entry still too long loses its beginning.
    const std::vector<ThreadDigestMessage> long_{message("A", std::string(50, 'a')),
                                                 message("B", std::string(50, 'b'))};
    // An entry is 3 + 50 = 53 characters, so one fits into 60 and both don't.
    EXPECT_EQ(ThreadDigest::transcript(long_, 60), "B: " + std::string(50, 'b'));
    // The cut takes the front of the entry, so the "B: " label goes as well and the last 10
    // characters remain.
    EXPECT_EQ(ThreadDigest::transcript(long_, 10), std::string(10, 'b'));
    EXPECT_EQ(ThreadDigest::transcript({}, 6000), "");

    EXPECT_FALSE(ThreadDigest::isWorthSummarizing({}));
    // 110 + 110 = 220 words are enough, and the next line shows that 219 aren't. Three messages
    // qualify however short they are.
    EXPECT_TRUE(ThreadDigest::isWorthSummarizing({message("A", words(110)), message("B", words(110))}));
    EXPECT_FALSE(ThreadDigest::isWorthSummarizing({message("A", words(109)), message("B", words(110))}));
    EXPECT_TRUE(ThreadDigest::isWorthSummarizing({message("A", "a"), message("B", "b"), message("C", "c")}));
}

TEST(ExtractiveSummarizer, SentencesAndKeywords) {
    // "Dr." doesn't end a sentence, and a mark without a space after it doesn't either. A line
    // break does end one, even without punctuation, and bullet marks at the start of a line are
    // stripped.
    EXPECT_EQ(
        ExtractiveSummarizer::sentences("Dr. Smith arrived. He left.\n\u2022 - A list line\nWow!Really"),
        (std::vector<std::string>{"Dr. Smith arrived.", "He left.", "A list line", "Wow!Really"}));
    // Words are lowercased and common English, German and French ones are dropped. Repeats stay,
    // since budget occurs twice in the result.
    EXPECT_EQ(ExtractiveSummarizer::keywords("The Q3 budget is due; und das Budget ist gut, et le plan 2026"),
              (std::vector<std::string>{"budget", "due", "budget", "gut", "plan", "2026"}));
}

TEST(ExtractiveSummarizer, PicksTheSentencesThatMatter) {
    const std::vector<ThreadDigestMessage> thread{
        message("Ann",
                "The launch plan covers budget and staffing. Weather was lovely during the offsite trip. "
                "Thanks for the budget review and launch notes."),
        message("Bob", "Can you confirm the launch budget by Friday 12 March?"),
    };
    // The weather sentence shares no subject word with the others and loses. The two chosen
    // sentences come back in the order of the thread.
    const auto summary = ExtractiveSummarizer::summarize(thread, 2);
    EXPECT_EQ(summary, (std::vector<std::string>{"The launch plan covers budget and staffing.",
                                                 "Can you confirm the launch budget by Friday 12 March?"}));
    EXPECT_TRUE(ExtractiveSummarizer::summarize(thread, 0).empty());
    // The limit is a maximum: a thread with nothing but a very short sentence yields an empty
    // summary.
    EXPECT_TRUE(ExtractiveSummarizer::summarize({message("A", "Too short here.")}, 3).empty());
}

TEST(ExtractiveSummarizer, ASentenceTheThreadRepeatsIsPickedOnce) {
    // Seven messages that each say the key sentence again, unquoted, in their own spacing and case.
    const std::vector<std::string> said{"The launch budget moves to Friday 12 March.",
                                        "the launch  budget moves to Friday 12 March.",
                                        "The Launch Budget moves to Friday 12 March."};
    std::vector<ThreadDigestMessage> thread;
    // The index cycles through the three spellings, while the numbered second sentence differs in
    // each message. That leaves enough other sentences to fill a summary of three after the
    // repeats are merged.
    for (int index = 0; index < 7; ++index)
        thread.push_back(message("Ann", said[static_cast<std::size_t>(index) % said.size()] +
                                            " Reply number " + std::to_string(index) + " about the launch budget plan."));
    const auto summary = ExtractiveSummarizer::summarize(thread, 3);
    // This must stop the test on failure, because the message below reads summary[0] to
    // summary[2].
    ASSERT_EQ(summary.size(), 3u);
    const auto repeats = std::count_if(summary.begin(), summary.end(), [](const std::string& sentence) {
        // The three spellings all contain this phrase in the same form, so a repeat is counted
        // whichever spelling was picked.
        return sentence.find("moves to Friday") != std::string::npos;
    });
    EXPECT_EQ(repeats, 1) << summary[0] << " | " << summary[1] << " | " << summary[2];
}

TEST(QuickReplies, SuggestionsByCue) {
    const std::string accept = "That works for me \u2014 see you then.";
    const std::string decline = "I can't make that, sorry. Could we find another time?";
    const std::string question = "Good question \u2014 let me check and get back to you.";
    const std::string review = "Thanks, I'll take a look and get back to you.";
    const std::string gotIt = "Thanks, got it!";
    // The order of replies matters, and the plain acknowledgement comes last in these cases.
    // Accept and decline appear when the scheduling phrase is itself a question. In "Are you free
    // on Monday. Anything else?" the question mark belongs to another sentence, so the general
    // question reply is offered instead. A mention of an attachment adds the review reply, and a
    // cue inside quoted text has no effect.
    const struct {
        const char* body;
        std::vector<std::string> replies;
    } cases[] = {
        {"Here is the news.", {gotIt}},
        {"Does Tuesday work for you?", {accept, decline, gotIt}},
        {"Does Tuesday work for you? The agenda is attached.", {accept, decline, review}},
        {"Are you free on Monday. Anything else?", {question, gotIt}},
        {"See you.\n\nOn Monday, Ann wrote:\n> Are you free?", {gotIt}},
        {"I read your attachments", {review, gotIt}},
    };
    for (const auto& c : cases)
        EXPECT_EQ(QuickReplies::suggestions(c.body, std::nullopt), c.replies) << c.body;
    // With a name given, the greeting and a blank line go in front of the reply.
    EXPECT_EQ(QuickReplies::suggestions("Ok.", "Ann"), (std::vector<std::string>{"Hi Ann,\n\n" + gotIt}));
}

}  // namespace
}  // namespace corvane
