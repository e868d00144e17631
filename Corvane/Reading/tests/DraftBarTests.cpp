// When the reader offers to reopen a draft: in the main window, once the body is in, for a
// message of the Drafts mailbox or one flagged as a draft.
#include "Reading/core/DraftBar.h"

#include <gtest/gtest.h>

#include "MIME/ParsedMessage.h"

namespace corvane {
namespace {

TEST(DraftBar, ShowsForADraftInTheMainWindowOnceItsBodyIsIn) {
    MessageSummary plain;
    plain.mailbox = "Work";
    MessageSummary flagged = plain;
    flagged.flags = {"\\draft"};
    const Mailbox drafts("Drafts", "/", {}, SpecialUse::drafts, 0, 1);
    const Mailbox work("Work", "/", {}, std::nullopt, 0, 1);
    const auto parsed = std::make_shared<const ParsedMessage>();
    const struct {
        const char* name;
        MessageSummary summary;
        bool loaded;
        bool inWindow;
        std::optional<Mailbox> selected;
        bool shows;
    } table[] = {
        {"a message flagged as a draft (any case)", flagged, true, false, work, true},
        {"any message of the selected Drafts", plain, true, false, drafts, true},
        {"a virtual source: only the flag decides", flagged, true, false, std::nullopt, true},
        {"an ordinary message", plain, true, false, work, false},
        {"an ordinary message of a virtual source", plain, true, false, std::nullopt, false},
        {"a draft whose body is not in yet", flagged, false, false, work, false},
        {"a draft in a message window", flagged, true, true, drafts, false},
    };
    for (const auto& c : table) {
        SCOPED_TRACE(c.name);
        OpenMessage open{c.summary, c.loaded ? parsed : nullptr, !c.loaded, {}, {}, nullptr};
        EXPECT_EQ(DraftBar::shows(open, c.inWindow, c.selected), c.shows);
    }
}

}  // namespace
}  // namespace corvane
