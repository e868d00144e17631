#pragma once
// A mail-like megabyte of rich text for the compose benchmarks: paragraphs of mixed runs, lists at
// three levels, quoted lines and a heading now and then.
#include <cstddef>
#include <cstdint>
#include <utility>

#include "Compose/RichDocument.h"

namespace corvane::bench {

inline RichDocument megabyteRichBody() {
    RichDocument document;
    std::size_t bytes = 0;
    for (std::size_t i = 0; bytes < 1'000'000; ++i) {
        RichParagraph p;
        p.runs = {RichRun::textRun("Thanks for the notes from the meeting on Tuesday, "),
                  RichRun::textRun("the numbers look right", i % 3 == 0),
                  RichRun::textRun(" and the plan for the next quarter is ", false, i % 5 == 0),
                  RichRun::textRun("here", false, false, false, false, false, "https://example.org/plan"),
                  RichRun::textRun(". Let me know what you think.")};
        if (i % 7 == 0) {
            p.list = i % 14 == 0 ? RichListKind::numbered : RichListKind::bullet;
            p.listLevel = static_cast<std::int64_t>(i % 3);
        }
        if (i % 11 == 0) p.quoteLevel = 1;
        if (i % 50 == 0) p.style = RichParagraphStyle::heading(2);
        bytes += p.plainText().size();
        document.blocks.emplace_back(std::move(p));
    }
    return document;
}

}  // namespace corvane::bench
