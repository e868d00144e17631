#pragma once
// Where the reply boxes docked under an open message meet the rest of the app. It keeps each
// conversation's unsent reply in memory, so a reply survives a visit to another conversation,
// and it carries requests to the box on screen: focus its editor (as a reply or a reply to all)
// and put a text into it. A requester asks the center first; when no box is on screen the center
// says no and the requester opens a compose window instead. Main thread only; nothing is written
// to disk (a box saves what must outlive the process as a draft).
#include <cstdint>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "Compose/QuotedOriginal.h"
#include "Compose/RichDocument.h"
#include "MIME/OutgoingAttachment.h"
#include "MailStore/core/ComposeDraft.h"
#include "Support/Uuid.h"

namespace corvane {

class QuickReplyCenter {
public:
    // Everything of one unsent reply.
    struct Saved {
        ComposeDraft draft;
        std::string targetID;  // the answered message
        bool all = false;
        std::string text;  // the body as written, without signature and quote
        std::optional<RichDocument> rich;
        std::vector<OutgoingAttachment> attachments;
        std::vector<OutgoingAttachment> inlineImages;
        // What the composed draft adds below the text.
        QuotedOriginal quote;
        std::optional<std::string> signature;
    };
    struct InsertRequest {
        Uuid id;
        std::string text;
        friend bool operator==(const InsertRequest&, const InsertRequest&) = default;
    };
    enum class Event : std::uint8_t { focus, insert };
    using Observer = std::function<void(Event)>;

    static QuickReplyCenter& shared();

    // Unsent replies by conversation key.
    const Saved* saved(const std::string& key) const;
    void store(const std::string& key, Saved saved);
    void remove(const std::string& key);
    void markSavedAsDraft(const std::string& key);

    // The conversation of the box that came on screen last, of those still there. A box is known
    // by its observer token: two boxes of one conversation (a second view of the same window) or
    // swapping places leave the other one visible whichever leaves first.
    std::optional<std::string> visibleKey() const;
    void setVisible(int box, const std::string& key);
    void clearVisible(int box);

    // False, touching nothing, when no box is on screen.
    bool requestFocus(bool all);
    bool requestInsert(std::string text);
    int focusRequest() const { return focusRequest_; }
    bool focusAll() const { return focusAll_; }
    const std::optional<InsertRequest>& insertRequest() const { return insertRequest_; }

    int observe(Observer observer);
    void unobserve(int token);

private:
    void notify(Event event);

    std::map<std::string, Saved> saved_;
    std::vector<std::pair<int, std::string>> visible_;  // box and conversation, the newest last
    int focusRequest_ = 0;
    bool focusAll_ = false;
    std::optional<InsertRequest> insertRequest_;
    std::map<int, Observer> observers_;
    int nextToken_ = 1;
};

}  // namespace corvane
