#pragma once
// The reader's render cache: the open messages turned into rendered entries off the main thread,
// the 80 most recently used kept (the open message and every message of the open conversation
// are never evicted, so a conversation longer than the limit finishes loading), and the pages
// and display texts built from them. A render whose texts run past `outsized` (inline images of
// megabytes) is kept only while something still holds its message open (a reader, a window, the
// rows read ahead): closed, its memory goes back, and its next open renders it again. It also holds the reader's per-message state: which
// messages show their quoted text, which may load remote images, and which senders always may.
// Runs on the main thread; the render work goes to the background port and comes back through
// the main port.
#include <cstddef>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "Kit/core/TandrelTheme.h"
#include "MailStore/core/OpenMessage.h"
#include "MessageList/VIPList.h"
#include "Reader/DarkMailMode.h"
#include "Reader/ReaderDocument.h"
#include "Reader/RenderedMessage.h"
#include "Trust/SenderAuthentication.h"

namespace corvane {

class ReaderRenderer {
public:
    struct Entry {
        RenderedMessage render;
        SenderAuthentication auth;
        std::optional<std::string> foreignLanguage;
    };

    struct Document {
        std::string id;
        std::string html;
        bool followsAppearance = false;
    };

    struct Ports {
        // Runs work off the main thread.
        std::function<void(std::function<void()>)> background;
        // Runs work on the main thread.
        std::function<void(std::function<void()>)> main;
        // Today's start, for the conversation page's key (its dates name "today" and weekdays).
        std::function<Date()> now;
        // Writes the senders that always load remote images.
        std::function<void(const std::vector<std::string>&)> storeImageSenders;
        // The person's UI theme, whose colours the pages take; unset: the theme store's choice.
        std::function<TandrelTheme()> theme;
    };

    static constexpr std::size_t limit = 80;
    static constexpr std::size_t outsized = std::size_t(4) << 20;

    ReaderRenderer(Ports ports, std::vector<std::string> imageSenders);

    // Id, Message-ID and date in whole seconds, separated by U+001F.
    static std::string key(const MessageSummary& summary);
    static std::string key(const OpenMessage& message) { return key(message.summary); }

    const Entry* entry(const OpenMessage& message) const;
    // The same entry, held: its texts stay while held, whatever the cache does meanwhile.
    std::shared_ptr<const Entry> sharedEntry(const OpenMessage& message) const;
    std::size_t entryCount() const { return entries_.size(); }
    // Starts rendering every parsed message that has no entry and none running. The messages
    // given are the open ones: they stay in the cache while open, whatever the limit.
    // `accountHost` gives the IMAP host of a message's account.
    void prepare(const std::vector<OpenMessage>& messages, const std::set<std::string>& trusted,
                 const std::function<std::optional<std::string>(const OpenMessage&)>& accountHost);
    // Starts rendering as prepare does, leaving the open messages as they are: a message window's
    // message, beside the main reader's.
    void render(const std::vector<OpenMessage>& messages, const std::set<std::string>& trusted,
                const std::function<std::optional<std::string>(const OpenMessage&)>& accountHost);
    // How many renders ran (for tests that count work).
    std::size_t renderCount() const { return renderCount_; }

    // The message loads remote images without asking: its sender is always allowed and the
    // message's authentication vouches for the sender.
    bool allowsRemoteImages(const OpenMessage& message) const;
    // A page of these messages loads remote content: every message in it that has remote content
    // was allowed by its own id ("Load Images") or by the sender policy, and at least one has some.
    bool pageAllowsRemote(const std::vector<OpenMessage>& messages) const;
    // Messages on the page that have remote content and may not load it yet.
    bool hasBlockedRemoteContent(const std::vector<OpenMessage>& messages) const;
    // "Load Images": the messages shown now load their remote content.
    void loadImages(const std::vector<OpenMessage>& messages);
    // Always (or no longer) load remote images from this sender.
    void allowImages(bool allowed, const std::string& address);
    const VIPList& imageSenders() const { return imageSenders_; }
    // The stored list changed elsewhere (the settings' Remove): the renderer follows it.
    void followStoredImageSenders(const std::vector<std::string>& stored);

    bool hasQuotedText(const std::vector<OpenMessage>& messages) const;
    void toggleQuotes(const std::vector<OpenMessage>& messages);
    // The message's quoted text is unfolded.
    bool quotesShown(const OpenMessage& message) const { return quotesShown_.contains(key(message)); }
    // Links whose text names another site, of every rendered message (earlier messages win).
    std::unordered_map<std::string, LinkMismatch> mismatchedLinks(const std::vector<OpenMessage>& messages) const;

    // The single-message page; nothing before the render or for a message that is not HTML. Pages
    // are shared with the cache: asked for again, one is neither built nor copied again.
    std::shared_ptr<const Document> document(const OpenMessage& message, DarkMailMode mode, bool remoteImages,
                                             ReaderDocument::BodyFont font = ReaderDocument::BodyFont::system);
    // The conversation page; nothing while a parsed message waits for its render. `expanded`
    // holds message ids; the newest message is always open. `ring` gives an account colour.
    std::shared_ptr<const Document> threadDocument(const std::vector<OpenMessage>& messages,
                                           const std::optional<std::string>& focusedID, DarkMailMode mode,
                                           bool remoteImages, const std::set<std::string>& expanded,
                                           const std::function<std::optional<std::uint32_t>(const OpenMessage&)>& ring,
                                           ReaderDocument::BodyFont font = ReaderDocument::BodyFont::system);
    // The print page of these messages: only sanitised renders; a message without one is
    // rendered first (synchronously), so printing never waits on the cache.
    std::string printDocument(const std::vector<OpenMessage>& messages, bool remoteImages);
    // The message's text without its quoted history.
    std::string plainText(const OpenMessage& message);
    std::size_t threadBuilds() const { return threadBuilds_; }

    // The page colours of a UI theme: none for the system theme, or when neither of its palettes
    // names a background, text, secondary text and accent colour.
    static std::optional<ReaderDocument::PageTheme> pageTheme(const TandrelTheme& theme);

    // "14:05", "Tue 14:05", "5 Mar", "5 Mar 2023" against now (local time).
    static std::string dateText(Date date, Date now);
    // The sender the reader names: the parsed message's first From, else the summary's.
    static std::optional<MailAddress> firstSender(const OpenMessage& message);

    // Called after every change of entries or per-message state.
    std::function<void()> onChange;

private:
    void store(const std::string& key, Entry entry, const std::weak_ptr<const ParsedMessage>& parsed);
    void touch(const std::string& key);
    void evict();
    void changed();
    std::optional<ReaderDocument::PageTheme> currentPageTheme() const;
    static Entry renderEntry(const ParsedMessage& parsed, const std::shared_ptr<const std::string>& shielded,
                             const std::set<std::string>& trusted, const std::string& host);
    ReaderDocument::ThreadEntry threadEntry(const OpenMessage& message, bool expanded, DarkMailMode mode,
                                            const std::optional<std::uint32_t>& ring, Date now) const;

    Ports ports_;
    std::unordered_map<std::string, std::shared_ptr<const Entry>> entries_;
    std::vector<std::string> recent_;
    std::unordered_set<std::string> inFlight_;
    std::unordered_set<std::string> open_;
    // The outsized entries, each with its message while that is held open somewhere.
    std::unordered_map<std::string, std::weak_ptr<const ParsedMessage>> outsized_;
    void forget(const std::string& key);
    std::set<std::string> quotesShown_;
    std::set<std::string> remoteAllowed_;
    VIPList imageSenders_;
    std::map<std::string, std::shared_ptr<const Document>> documentCache_;
    std::vector<std::string> documentOrder_;
    std::optional<std::pair<std::string, std::shared_ptr<const Document>>> threadCache_;
    std::unordered_map<std::string, std::string> textCache_;
    std::size_t renderCount_ = 0;
    std::size_t threadBuilds_ = 0;
    std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
};

}  // namespace corvane
