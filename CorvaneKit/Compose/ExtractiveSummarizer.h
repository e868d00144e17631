#pragma once
// The few sentences of a thread that matter most, picked by how often their words recur across
// the thread and by a handful of cues (questions, requests, numbers, the latest message), without
// any language model.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "Compose/ThreadDigestMessage.h"

namespace corvane::ExtractiveSummarizer {

struct Candidate {
    std::string text;
    std::int64_t order = 0;  // place among the thread's candidates, from 0 in reading order
    double score = 0;

    friend bool operator==(const Candidate&, const Candidate&) = default;
};

// At most `maxSentences` sentences of the messages' own text (quotes stripped), in reading order.
std::vector<std::string> summarize(const std::vector<ThreadDigestMessage>& messages,
                                   std::size_t maxSentences);
// The sentences of each line (list markers removed); a piece of 12 characters or less stays with
// what follows it, and sentences never span lines.
std::vector<std::string> sentences(std::string_view text);
// Lower-cased runs of letters and digits longer than 2 characters that are not stop words, in
// order, repeats kept.
std::vector<std::string> keywords(std::string_view text);

}  // namespace corvane::ExtractiveSummarizer
