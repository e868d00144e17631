#include "Reading/core/ReaderRenderer.h"

#include <time.h>

#include <algorithm>
#include <array>
#include <memory>

#include <fmt/format.h>
#include <unicode/calendar.h>

#include "Kit/core/TandrelThemeStore.h"
#include "MIME/HTMLText.h"
#include "MIME/MessageHTML.h"
#include "MIME/ParsedMessage.h"
#include "Reader/ReaderRender.h"
#include "Reader/RemoteImagePolicy.h"
#include "Store/QuoteStripper.h"
#include "Support/LocalCalendar.h"
#include "Support/ShortTime.h"
#include "Support/WallCalendar.h"
#include "Trust/AuthenticationResults.h"

namespace corvane {

namespace {

std::tm localTime(Date date) {
    const std::time_t seconds = corvane::toTimeT(date);
    std::tm out{};
    ::localtime_r(&seconds, &out);
    return out;
}

// Days since 1970 of the local calendar day.
long localDay(Date date) {
    std::tm day = localTime(date);
    return long(day.tm_year) * 366 + day.tm_yday;
}

std::string themeName(ReaderDocument::Theme theme) { return std::string(ReaderDocument::rawValue(theme)); }

std::string_view modeName(DarkMailMode mode) {
    switch (mode) {
    case DarkMailMode::alwaysLight: return "alwaysLight";
    case DarkMailMode::alwaysDark: return "alwaysDark";
    default: return "adapt";
    }
}

std::string_view fontName(ReaderDocument::BodyFont font) { return ReaderDocument::rawValue(font); }

std::optional<ReaderDocument::PageTheme::Palette> pagePalette(const std::optional<TandrelPalette>& palette) {
    if (!palette || !palette->background || !palette->text || !palette->textSecondary || !palette->accent)
        return std::nullopt;
    return ReaderDocument::PageTheme::Palette{*palette->background, *palette->text, *palette->textSecondary,
                                              *palette->accent, palette->separatorOpacity};
}

// The page theme's place in a document key.
std::string pageThemeID(const std::optional<ReaderDocument::PageTheme>& theme) {
    return theme ? theme->id : std::string(TandrelThemeStore::defaultThemeID);
}

}  // namespace

std::optional<ReaderDocument::PageTheme> ReaderRenderer::pageTheme(const TandrelTheme& theme) {
    if (theme.id == TandrelThemeStore::defaultThemeID) return std::nullopt;
    ReaderDocument::PageTheme out{theme.id, pagePalette(theme.light), pagePalette(theme.dark)};
    if (!out.light && !out.dark) return std::nullopt;
    return out;
}

std::optional<ReaderDocument::PageTheme> ReaderRenderer::currentPageTheme() const {
    return pageTheme(ports_.theme ? ports_.theme() : TandrelThemeStore::currentThemeSnapshot());
}

ReaderRenderer::ReaderRenderer(Ports ports, std::vector<std::string> imageSenders)
    : ports_(std::move(ports)), imageSenders_(imageSenders) {}

std::string ReaderRenderer::key(const MessageSummary& summary) {
    const auto seconds = std::chrono::duration_cast<std::chrono::seconds>(summary.date.time_since_epoch()).count();
    return summary.id() + '\x1f' + summary.messageID.value_or("") + '\x1f' + std::to_string(seconds);
}

const ReaderRenderer::Entry* ReaderRenderer::entry(const OpenMessage& message) const {
    return sharedEntry(message).get();
}

std::shared_ptr<const ReaderRenderer::Entry> ReaderRenderer::sharedEntry(const OpenMessage& message) const {
    const auto found = entries_.find(key(message));
    return found == entries_.end() ? nullptr : found->second;
}

void ReaderRenderer::changed() {
    if (onChange) onChange();
}

void ReaderRenderer::touch(const std::string& key) {
    if (const auto at = std::find(recent_.begin(), recent_.end(), key); at != recent_.end()) recent_.erase(at);
    recent_.push_back(key);
}

void ReaderRenderer::forget(const std::string& key) {
    entries_.erase(key);
    outsized_.erase(key);
    if (const auto at = std::find(recent_.begin(), recent_.end(), key); at != recent_.end()) recent_.erase(at);
    // Its pages go with it.
    const auto prefix = key + "|";
    std::erase_if(documentOrder_, [&](const std::string& doc) {
        if (!doc.starts_with(prefix)) return false;
        documentCache_.erase(doc);
        return true;
    });
}

void ReaderRenderer::evict() {
    // An outsized render goes once nothing holds its message open any more.
    std::vector<std::string> closed;
    for (const auto& [key, parsed] : outsized_)
        if (parsed.expired() && !open_.contains(key)) closed.push_back(key);
    for (const auto& key : closed) forget(key);
    // The least recently used go first; an open message stays, so the cache may run over its limit
    // for as long as a longer conversation is open.
    auto at = recent_.begin();
    while (recent_.size() > limit && at != recent_.end()) {
        if (open_.contains(*at)) {
            ++at;
            continue;
        }
        entries_.erase(*at);
        outsized_.erase(*at);
        at = recent_.erase(at);
    }
}

void ReaderRenderer::store(const std::string& key, Entry entry, const std::weak_ptr<const ParsedMessage>& parsed) {
    const auto& render = entry.render;
    const std::size_t bytes = render.bodyHTML.size() + render.embeddedHTML.size() +
                              (render.neutralHTML ? render.neutralHTML->size() : 0) +
                              (render.neutralEmbeddedHTML ? render.neutralEmbeddedHTML->size() : 0);
    entries_.insert_or_assign(key, std::make_shared<const Entry>(std::move(entry)));
    if (bytes > outsized)
        outsized_.insert_or_assign(key, parsed);
    else
        outsized_.erase(key);
    touch(key);
    evict();
    changed();
}

ReaderRenderer::Entry ReaderRenderer::renderEntry(const ParsedMessage& parsed,
                                                  const std::shared_ptr<const std::string>& shielded,
                                                  const std::set<std::string>& trusted, const std::string& host) {
    UErrorCode status = U_ZERO_ERROR;
    const std::unique_ptr<icu::Calendar> calendar(icu::Calendar::createInstance(status));
    Entry entry;
    entry.render = ReaderRender::render(parsed, shielded ? std::optional<std::string_view>(*shielded) : std::nullopt,
                                        *calendar, trusted);
    entry.auth = AuthenticationResults::evaluate(parsed, host);
    // No language recognition service here: a message is never offered for translation.
    return entry;
}

void ReaderRenderer::prepare(const std::vector<OpenMessage>& messages, const std::set<std::string>& trusted,
                             const std::function<std::optional<std::string>(const OpenMessage&)>& accountHost) {
    open_.clear();
    for (const auto& message : messages) open_.insert(key(message));
    // The message left may have been the last hold on an outsized render.
    evict();
    render(messages, trusted, accountHost);
}

void ReaderRenderer::render(
    const std::vector<OpenMessage>& messages, const std::set<std::string>& trusted,
    const std::function<std::optional<std::string>(const OpenMessage&)>& accountHost) {
    for (const auto& message : messages) {
        if (!message.parsed) continue;
        const auto messageKey = key(message);
        if (entries_.contains(messageKey)) {
            touch(messageKey);
            continue;
        }
        if (inFlight_.contains(messageKey)) continue;
        inFlight_.insert(messageKey);
        ++renderCount_;
        auto parsed = message.parsed;
        auto shielded = message.shieldedHTML;
        auto host = accountHost ? accountHost(message).value_or("") : std::string();
        std::weak_ptr<bool> alive = alive_;
        ports_.background([this, alive, messageKey, parsed, shielded, trusted, host] {
            auto rendered = std::make_shared<Entry>(renderEntry(*parsed, shielded, trusted, host));
            ports_.main([this, alive, messageKey, rendered, held = std::weak_ptr<const ParsedMessage>(parsed)] {
                if (alive.expired()) return;
                inFlight_.erase(messageKey);
                store(messageKey, std::move(*rendered), held);
            });
        });
    }
}

bool ReaderRenderer::allowsRemoteImages(const OpenMessage& message) const {
    const auto sender = ReaderRenderer::firstSender(message);
    const auto* found = entry(message);
    if (!sender || !found) return false;
    std::set<std::string> allowed;
    for (const auto& email : imageSenders_.emails) allowed.insert(email);
    return RemoteImagePolicy::allowsAutomaticLoading(sender->name, std::string_view(sender->email), allowed, found->auth);
}

bool ReaderRenderer::pageAllowsRemote(const std::vector<OpenMessage>& messages) const {
    bool any = false;
    for (const auto& message : messages) {
        const auto* found = entry(message);
        if (!found || !found->render.hasRemoteContent) continue;
        if (!remoteAllowed_.contains(message.id()) && !allowsRemoteImages(message)) return false;
        any = true;
    }
    return any;
}

bool ReaderRenderer::hasBlockedRemoteContent(const std::vector<OpenMessage>& messages) const {
    for (const auto& message : messages) {
        const auto* found = entry(message);
        if (found && found->render.hasRemoteContent && !remoteAllowed_.contains(message.id()) &&
            !allowsRemoteImages(message))
            return true;
    }
    return false;
}

void ReaderRenderer::loadImages(const std::vector<OpenMessage>& messages) {
    for (const auto& message : messages) {
        if (const auto* found = entry(message); found && found->render.hasRemoteContent) remoteAllowed_.insert(message.id());
    }
    changed();
}

void ReaderRenderer::allowImages(bool allowed, const std::string& address) {
    if (allowed)
        imageSenders_.insert(address);
    else
        imageSenders_.remove(address);
    if (ports_.storeImageSenders) ports_.storeImageSenders(imageSenders_.sortedEmails());
    changed();
}

void ReaderRenderer::followStoredImageSenders(const std::vector<std::string>& stored) {
    VIPList senders(stored);
    if (senders.sortedEmails() == imageSenders_.sortedEmails()) return;  // our own write coming back
    imageSenders_ = std::move(senders);
    changed();
}

bool ReaderRenderer::hasQuotedText(const std::vector<OpenMessage>& messages) const {
    return std::any_of(messages.begin(), messages.end(), [&](const OpenMessage& message) {
        const auto* found = entry(message);
        return found && found->render.hasQuotedText;
    });
}

void ReaderRenderer::toggleQuotes(const std::vector<OpenMessage>& messages) {
    std::vector<std::string> keys;
    for (const auto& message : messages) {
        const auto* found = entry(message);
        if (found && found->render.hasQuotedText) keys.push_back(key(message));
    }
    if (keys.empty()) return;
    const bool allShown = std::all_of(keys.begin(), keys.end(), [&](const auto& k) { return quotesShown_.contains(k); });
    for (const auto& k : keys) {
        if (allShown)
            quotesShown_.erase(k);
        else
            quotesShown_.insert(k);
    }
    if (quotesShown_.size() > 200) {
        std::set<std::string> kept;
        for (const auto& k : keys)
            if (quotesShown_.contains(k)) kept.insert(k);
        quotesShown_ = std::move(kept);
    }
    changed();
}

std::unordered_map<std::string, LinkMismatch> ReaderRenderer::mismatchedLinks(const std::vector<OpenMessage>& messages) const {
    std::unordered_map<std::string, LinkMismatch> out;
    for (const auto& message : messages) {
        if (const auto* found = entry(message)) out.insert(found->render.mismatchedLinks.begin(), found->render.mismatchedLinks.end());
    }
    return out;
}

std::shared_ptr<const ReaderRenderer::Document> ReaderRenderer::document(const OpenMessage& message, DarkMailMode mode,
                                                                         bool remoteImages, ReaderDocument::BodyFont font) {
    const auto* found = entry(message);
    if (!found || !found->render.isHTML) return nullptr;
    const auto theme = ReaderDocument::theme(mode, found->render.design);
    const auto messageKey = key(message);
    const bool quotes = quotesShown_.contains(messageKey);
    const auto page = currentPageTheme();
    const std::string docKey = messageKey + "|" + themeName(theme) + "|" + (remoteImages ? "r" : "-") + "|o|" +
                               pageThemeID(page) + "|" + (quotes ? "q" : "") + "|" + std::string(fontName(font));
    if (const auto cached = documentCache_.find(docKey); cached != documentCache_.end()) return cached->second;
    // The render's own text, unless its quotes are to be unfolded.
    const bool adapts = theme != ReaderDocument::Theme::light;
    const std::string unfolded = quotes && found->render.hasQuotedText ? found->render.html(false, adapts, true) : "";
    const std::string_view body = unfolded.empty() ? std::string_view(found->render.html(false, adapts)) : unfolded;
    auto built = std::make_shared<const Document>(
        Document{docKey, ReaderDocument::messagePage(body, theme, remoteImages, page, font), adapts});
    documentCache_.emplace(docKey, built);
    documentOrder_.push_back(docKey);
    if (documentOrder_.size() > 6) {
        documentCache_.erase(documentOrder_.front());
        documentOrder_.erase(documentOrder_.begin());
    }
    return built;
}

ReaderDocument::ThreadEntry ReaderRenderer::threadEntry(const OpenMessage& message, bool expanded, DarkMailMode mode,
                                                        const std::optional<std::uint32_t>& ring, Date now) const {
    ReaderDocument::ThreadEntry out;
    auto& e = out.entry;
    const auto& from = message.parsed ? message.parsed->from : message.summary.from;
    const auto& to = message.parsed ? message.parsed->to : message.summary.to;
    for (const auto& address : from) e.sender += (e.sender.empty() ? "" : ", ") + address.displayString();
    if (e.sender.empty()) e.sender = "(no sender)";
    for (const auto& address : to) e.recipients += (e.recipients.empty() ? "" : ", ") + address.name.value_or(address.email);
    const Date date = message.parsed && message.parsed->date ? *message.parsed->date : message.summary.date;
    e.date = dateText(date, now);
    e.snippet = message.summary.snippet;
    e.expanded = expanded;
    const auto sender = from.empty() ? std::nullopt : std::optional<MailAddress>(from.front());
    e.initials = MessageHTML::Entry::initialsFor(sender ? sender->name.value_or(sender->email) : "");
    e.ring = ring;
    e.isFlagged = message.summary.isFlagged();
    e.isUnread = !message.summary.isSeen();
    const auto* found = entry(message);
    if (!found) {
        e.bodyHTML = "<p class=\"zq-date\">" +
                     HTMLText::escape(message.error && !message.error->empty() ? *message.error
                                                                                  : "Couldn't load this message.") +
                     "</p>";
        return out;
    }
    ReaderDocument::Theme theme;
    if (found->render.isHTML) {
        theme = ReaderDocument::theme(mode, found->render.design);
        if (theme == ReaderDocument::Theme::card || theme == ReaderDocument::Theme::inverted) theme = ReaderDocument::Theme::light;
    } else {
        theme = mode == DarkMailMode::alwaysLight ? ReaderDocument::Theme::light : ReaderDocument::Theme::paper;
    }
    e.bodyHTML = found->render.html(true, theme != ReaderDocument::Theme::light, quotesShown_.contains(key(message)));
    out.design = found->render.design;
    return out;
}

std::shared_ptr<const ReaderRenderer::Document> ReaderRenderer::threadDocument(
    const std::vector<OpenMessage>& messages, const std::optional<std::string>& focusedID, DarkMailMode mode,
    bool remoteImages, const std::set<std::string>& expanded,
    const std::function<std::optional<std::uint32_t>(const OpenMessage&)>& ring, ReaderDocument::BodyFont font) {
    for (const auto& message : messages)
        if (message.parsed && !entry(message)) return nullptr;
    const auto lastID = messages.empty() ? std::optional<std::string>() : messages.back().id();
    const Date now = ports_.now ? ports_.now() : corvane::currentDate();
    auto isExpanded = [&](const OpenMessage& message) {
        const auto id = message.id();
        return id == focusedID || id == lastID || expanded.contains(id);
    };
    // The page shows each message's star, read state, ring colour and a date relative to today:
    // all of them are part of its key, so a star, a read mark or midnight repaints it.
    std::vector<std::optional<std::uint32_t>> rings;
    const auto page = currentPageTheme();
    std::string threadKey = fmt::format("{}|{}|{}|{}|day{}", modeName(mode), remoteImages ? "r" : "-",
                                        pageThemeID(page), fontName(font), localDay(now));
    for (const auto& message : messages) {
        rings.push_back(ring ? ring(message) : std::nullopt);
        threadKey += "|" + key(message) + (isExpanded(message) ? "+" : "-");
        if (quotesShown_.contains(key(message))) threadKey += "q";
        threadKey += message.summary.isFlagged() ? "F" : "f";
        threadKey += message.summary.isSeen() ? "S" : "s";
        if (rings.back()) threadKey += fmt::format("#{:06X}", *rings.back() & 0xFFFFFFu);
        if (!message.parsed) threadKey += "!" + message.error.value_or("");
    }
    if (threadCache_ && threadCache_->first == threadKey) return threadCache_->second;
    ++threadBuilds_;
    std::vector<ReaderDocument::ThreadEntry> entries;
    entries.reserve(messages.size());
    for (std::size_t i = 0; i < messages.size(); ++i)
        entries.push_back(threadEntry(messages[i], isExpanded(messages[i]), mode, rings[i], now));
    auto built = std::make_shared<const Document>(
        Document{threadKey, ReaderDocument::threadPage(entries, mode, remoteImages, page, font), mode != DarkMailMode::alwaysLight});
    threadCache_ = std::make_pair(threadKey, built);
    return built;
}

std::string ReaderRenderer::printDocument(const std::vector<OpenMessage>& messages, bool remoteImages) {
    std::vector<std::pair<ReaderDocument::PrintHeader, std::string>> pages;
    for (const auto& message : messages) {
        if (!message.parsed) continue;
        const auto* found = entry(message);
        std::optional<Entry> rendered;
        if (!found) {
            rendered = renderEntry(*message.parsed, message.shieldedHTML, {}, "");
            found = &*rendered;
        }
        ReaderDocument::PrintHeader header;
        const auto& parsed = *message.parsed;
        header.subject = parsed.subject.empty() ? message.summary.subject.str() : parsed.subject;
        auto list = [](const std::vector<MailAddress>& addresses) {
            std::string out;
            for (const auto& address : addresses) out += (out.empty() ? "" : ", ") + address.displayString();
            return out;
        };
        header.from = list(parsed.from);
        header.to = list(parsed.to);
        header.cc = list(parsed.cc);
        header.date = dateText(parsed.date.value_or(message.summary.date), corvane::currentDate());
        pages.emplace_back(std::move(header), found->render.html(true, false, true));
    }
    return ReaderDocument::printPage(pages, remoteImages);
}

std::string ReaderRenderer::plainText(const OpenMessage& message) {
    if (!message.parsed) return message.error.value_or(message.summary.snippet);
    const auto messageKey = key(message);
    if (const auto cached = textCache_.find(messageKey); cached != textCache_.end()) return cached->second;
    if (textCache_.size() > 400) textCache_.clear();
    const auto* found = entry(message);
    const std::string text = found ? found->render.plainText : message.parsed->plainText();
    return textCache_.emplace(messageKey, QuoteStripper::strip(text)).first->second;
}

std::optional<MailAddress> ReaderRenderer::firstSender(const OpenMessage& message) {
    if (message.parsed && !message.parsed->from.empty()) return message.parsed->from.front();
    if (!message.summary.from.empty()) return message.summary.from.front();
    return std::nullopt;
}

std::string ReaderRenderer::dateText(Date date, Date now) {
    // The locale's short time and dates, as the list and every other date shows them.
    const std::string time = shortTime(date);
    const auto calendar = localCalendar();
    if (!calendar) return localDate(date, "yMMMd");
    WallCalendar wall(*calendar);
    if (wall.isSameDay(date, now)) return time;
    // Days back counted by date: whole calendar days from the start of the one day to the other's.
    const auto day = wall.startOfDay(date);
    const auto today = wall.startOfDay(now);
    const auto days = day && today ? wall.wholeDays(*day, *today) : std::nullopt;
    if (days && *days >= 1 && *days <= 6) return localDate(date, "EEE") + " " + time;
    return localDate(date, wall.year(date) == wall.year(now) ? "MMMd" : "yMMMd");
}

}  // namespace corvane
