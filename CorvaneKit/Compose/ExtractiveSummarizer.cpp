/*
 * Picks the sentences of a message thread that carry the most weight and returns them in thread
 * order. summarize strips quoted text from each message, cuts the rest up with sentences and takes
 * the words of each sentence from keywords. Words found in many sentences weigh more, and cues
 * such as a question mark or a digit raise the score. The candidates are sorted by score to choose
 * the best, then by position again for reading.
 */
#include "Compose/ExtractiveSummarizer.h"

#include <unicode/uchar.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <unordered_map>
#include <unordered_set>

#include "Store/QuoteStripper.h"
#include "Support/CharacterClass.h"
#include "Support/CharacterWalk.h"
#include "Support/Text.h"

namespace corvane::ExtractiveSummarizer {

namespace {

using namespace std::string_view_literals;

const std::unordered_set<std::string_view>& stopWords() {
    static const std::unordered_set<std::string_view> words{
        "the",    "a",     "an",   "and",   "or",      "but",    "if",    "then",  "so",    "of",     "to",
        "in",     "on",    "at",   "for",   "with",    "by",     "from",  "is",    "are",   "was",    "were",
        "be",     "been",  "it",   "this",  "that",    "these",  "those", "i",     "you",   "we",     "they",
        "he",     "she",   "me",   "us",    "them",    "my",     "your",  "our",   "their", "as",     "not",
        "no",     "do",    "does", "did",   "have",    "has",    "had",   "will",  "would", "can",    "could",
        "should", "just",  "also", "about", "all",     "any",    "some",  "there", "here",  "what",   "when",
        "which",  "who",   "how",  "up",    "out",     "into",   "over",  "more",  "very",  "thanks", "thank",
        "hi",     "hello", "dear", "best",  "regards", "cheers", "der",   "die",   "das",   "und",    "ist",
        "ich",    "sie",   "wir",  "le",    "la",      "les",    "et",    "de"};
    return words;
}

// Searched for as plain substrings of the lower-cased sentence, so "need" also counts in "needed".
// Entries must be in lower case.
constexpr std::array actionCues{"please"sv,    "can you"sv,     "could you"sv, "deadline"sv,  "by friday"sv,
                                "by monday"sv, "by tomorrow"sv, "need"sv,      "decide"sv,    "decision"sv,
                                "agree"sv,     "confirm"sv,     "moved to"sv,  "moves to"sv,  "launch"sv,
                                "due"sv,       "asap"sv,        "action"sv,    "next step"sv, "todo"sv,
                                "to do"sv,     "let me know"sv, "eta"sv};

bool isLineBreak(char32_t c) {
    return c == 0x0A || c == 0x0B || c == 0x0C || c == 0x0D || c == 0x85 || c == 0x2028 || c == 0x2029;
}

bool containsDecimalDigit(std::string_view text) {
    for (std::size_t pos = 0; pos < text.size();)
        if (u_charType(static_cast<UChar32>(text::nextScalar(text, pos))) == U_DECIMAL_DIGIT_NUMBER)
            return true;
    return false;
}

// What makes two sentences the same one: their words in lower case, whatever the spacing.
std::string sentenceKey(std::string_view sentence) {
    std::string key;
    bool space = false;
    for (const char c : text::lowercased(sentence)) {
        // A run of blanks is only remembered here and written as one space before the next other
        // character, so "  See  you " becomes "see you".
        if (c == ' ' || c == '\t') {
            space = !key.empty();
            continue;
        }
        if (space) key += ' ';
        space = false;
        key += c;
    }
    return key;
}

}  // namespace

std::vector<std::string> sentences(std::string_view text) {
    std::vector<std::string_view> lines;
    std::size_t start = 0;
    for (std::size_t pos = 0; pos < text.size();) {
        const std::size_t at = pos;
        if (isLineBreak(text::nextScalar(text, pos))) {
            // Drops empty lines, including the empty piece between the two characters of a CR LF
            // pair.
            if (at > start) lines.push_back(text.substr(start, at - start));
            start = pos;
        }
    }
    if (start < text.size()) lines.push_back(text.substr(start));

    std::vector<std::string> out;
    for (std::string_view line : lines) {
        line = text::trimWhitespace(line);
        // The space is part of each marker, so a line starting with "-5" keeps its minus sign.
        for (std::string_view marker : {"\u2022 "sv, "- "sv, "* "sv, "\u2013 "sv})
            if (line.starts_with(marker)) line.remove_prefix(marker.size());
        std::vector<std::string_view> characters;
        forEachCharacter(line, [&](std::string_view c) { characters.push_back(c); });
        std::string current;
        for (std::size_t i = 0; i < characters.size(); ++i) {
            current += characters[i];
            const bool end = characters[i] == "." || characters[i] == "!" || characters[i] == "?";
            // Asking for a space after the mark keeps "3.5" in one piece.
            if (end && i + 1 < characters.size() && characters[i + 1] == " ") {
                const std::string_view trimmed = text::trimWhitespaceAndNewlines(current);
                // A piece of 12 characters or fewer isn't closed but runs on into the next, so
                // "Hi. See you Monday." stays one sentence. The last piece of a line is kept at
                // any length.
                if (text::characterCount(trimmed) > 12) {
                    out.emplace_back(trimmed);
                    current.clear();
                }
            }
        }
        const std::string_view trimmed = text::trimWhitespaceAndNewlines(current);
        if (!trimmed.empty()) out.emplace_back(trimmed);
    }
    return out;
}

// Returns the words in text order with repeats kept. Length is counted in characters, not bytes,
// and must be at least 3: "The budget is 450 euros" gives budget, 450 and euros.
std::vector<std::string> keywords(std::string_view text) {
    std::vector<std::string> out;
    std::string current;
    std::size_t length = 0;
    const auto close = [&] {
        if (length > 2 && !stopWords().contains(current)) out.push_back(current);
        current.clear();
        length = 0;
    };
    forEachCharacter(text::lowercased(text), [&](std::string_view c) {
        if (CharacterClass::isLetterOrDigit(c)) {
            current += c;
            ++length;
        } else {
            close();
        }
    });
    close();
    return out;
}

std::vector<std::string> summarize(const std::vector<ThreadDigestMessage>& messages,
                                   std::size_t maxSentences) {
    struct Scored {
        Candidate candidate;
        std::vector<std::string> words;
        std::size_t message = 0;
        bool firstOfMessage = false;
    };
    std::vector<Scored> candidates;
    std::unordered_map<std::string, std::int64_t> sentenceCounts;
    for (std::size_t m = 0; m < messages.size(); ++m) {
        bool first = true;
        for (std::string& sentence : sentences(QuoteStripper::strip(messages[m].text))) {
            std::vector<std::string> words = keywords(sentence);
            // Sentences with fewer than three keywords or more than 400 characters are left out of
            // the word counts too. first stays true past them, so its bonus goes to the message's
            // first usable sentence.
            if (words.size() <= 2 || text::characterCount(sentence) > 400) continue;
            // The set makes a word count once per sentence, however often the sentence repeats it.
            for (const std::string& word : std::unordered_set<std::string>(words.begin(), words.end()))
                ++sentenceCounts[word];
            const auto order = static_cast<std::int64_t>(candidates.size());
            candidates.push_back({{std::move(sentence), order, 0}, std::move(words), m, first});
            first = false;
        }
    }
    if (candidates.empty()) return {};

    // At least 1 here, since each candidate has keywords, so the division below is sound.
    std::int64_t top = 0;
    for (const auto& [word, count] : sentenceCounts) top = std::max(top, count);
    for (Scored& scored : candidates) {
        double sum = 0;
        for (const std::string& word : scored.words)
            sum += static_cast<double>(sentenceCounts[word]) / static_cast<double>(top);
        // Dividing by the root lets length help, but less than in proportion: with a weight of 1
        // for each word, four words score 2 and nine score 3.
        double score = sum / std::sqrt(static_cast<double>(scored.words.size()));
        const std::string lower = text::lowercased(scored.candidate.text);
        // The factors multiply: the first usable sentence of the last message gets 1.35 times
        // 1.15, about 1.55.
        if (scored.message + 1 == messages.size()) score *= 1.35;
        if (scored.firstOfMessage) score *= 1.15;
        if (scored.candidate.text.ends_with('?')) score *= 1.2;
        if (std::any_of(actionCues.begin(), actionCues.end(),
                        [&](std::string_view cue) { return lower.find(cue) != std::string::npos; }))
            score *= 1.3;
        if (containsDecimalDigit(scored.candidate.text)) score *= 1.1;
        if (lower.starts_with("thanks") || lower.starts_with("thank you") || lower.starts_with("hope you"))
            score *= 0.3;
        scored.candidate.score = score;
    }

    // Stable, so sentences with equal scores stay in thread order.
    std::stable_sort(candidates.begin(), candidates.end(),
                     [](const Scored& a, const Scored& b) { return a.candidate.score > b.candidate.score; });
    // A sentence the thread says more than once (a reply that keeps it unquoted, a signature
    // line, the same message twice) is picked once, and the next best takes the free place.
    std::unordered_set<std::string> picked;
    // Relies on the best-first order made above. With a limit of 2, the list A, A, B, C keeps A
    // and B: the second A has a known key, and C comes when the limit is reached. A limit of 0
    // leaves nothing.
    std::erase_if(candidates, [&](const Scored& scored) {
        if (picked.size() >= maxSentences) return true;
        return !picked.insert(sentenceKey(scored.candidate.text)).second;
    });
    std::sort(candidates.begin(), candidates.end(),
              [](const Scored& a, const Scored& b) { return a.candidate.order < b.candidate.order; });
    std::vector<std::string> out;
    for (Scored& scored : candidates) out.push_back(std::move(scored.candidate.text));
    return out;
}

}  // namespace corvane::ExtractiveSummarizer
