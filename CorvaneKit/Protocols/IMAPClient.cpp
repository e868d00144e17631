// The command engine: tags, argument encoding (quoted strings and literals), the go-ahead for
// synchronising literals, reading up to the tagged completion, capabilities and the transcript.
//
// Every co_await stands in a statement of its own with its operation named first: GCC 12
// mishandles temporaries with destructors inside a co_await expression. Coroutines are kept out
// of line so that their frame allocation is not inlined into every caller.
#include "Protocols/IMAPClient.h"

#include <fmt/core.h>

#include <algorithm>
#include <chrono>
#include <deque>
#include <map>
#include <memory>
#include <variant>

#include "Protocols/IMAPClientSupport.h"
#include "Protocols/IMAPResponseParser.h"
#include "Protocols/LineBreakOrNul.h"
#include "Support/HashCombine.h"
#include "Support/Text.h"

namespace corvane {

using imapclient::failure;
using imapclient::upperASCII;

namespace {

// Up to this size a literal may be non-synchronising under LITERAL- (and an astring under
// either extension).
constexpr std::size_t kSmallLiteral = 4096;

// The first two space-separated words of a raw keyword argument ("UID FETCH 1:5 (FLAGS)" gives
// "UID FETCH"): all the transcript and the errors ever show of a command.
std::string commandName(std::string_view raw) {
    const auto pieces = text::nonEmptyPieces(raw, ' ');
    std::string name;
    for (std::size_t i = 0; i < pieces.size() && i < 2; ++i) {
        if (i > 0) name += ' ';
        name += pieces[i];
    }
    return name;
}

// True for the commands whose answers carry message data the client asked for, so literals of
// any size the framer allows.
bool asksForMessageData(std::string_view name) {
    const std::string upper = upperASCII(name);
    return upper == "FETCH" || upper == "UID FETCH";
}

std::string quoted(std::string_view text) {
    std::string out;
    out.reserve(text.size() + 2);
    out += '"';
    for (char c : text) {
        if (c == '\\' || c == '"') out += '\\';
        out += c;
    }
    out += '"';
    return out;
}

std::string statusWord(IMAPStatus status) { return std::string(status.rawValue()); }

// True when a frame starts a response: untagged, a go-ahead, or tagged the way nextTag tags.
bool beginsClientResponse(std::string_view frame) {
    if (frame.starts_with("* ") || frame.starts_with("+")) return true;
    if (!frame.starts_with('A')) return false;
    std::size_t digits = 1;
    while (digits < frame.size() && frame[digits] >= '0' && frame[digits] <= '9') ++digits;
    return digits > 1 && digits < frame.size() && frame[digits] == ' ';
}

constexpr std::string_view kLineBreakRefused =
    "A command to the IMAP server contained a line break or a NUL byte. Nothing was sent.";

// The failure of a command that met the server's BYE, unless it is LOGOUT's.
std::optional<IMAPClientError> closedBy(const UntaggedResponse& untagged, bool isLogout) {
    const auto* status = untagged.as<UntaggedResponse::Status>();
    if (status == nullptr || status->status != IMAPStatus::bye || isLogout) return std::nullopt;
    return failure(MailError::protocolError("Server closed session: " + status->text)).error();
}

bool anyRawHoldsLineBreakOrNul(const std::vector<IMAPArg>& arguments) {
    for (const IMAPArg& argument : arguments) {
        if (const auto* raw = argument.as<IMAPArg::Raw>(); raw != nullptr && holdsLineBreakOrNul(raw->text)) return true;
        if (const auto* list = argument.as<IMAPArg::List>(); list != nullptr && anyRawHoldsLineBreakOrNul(list->items))
            return true;
    }
    return false;
}

// True when some argument would go as a literal that waits for the server's go-ahead, the way
// CommandLine writes it.
bool needsGoAhead(const std::vector<IMAPArg>& arguments, bool literalPlus, bool nonSynchronisingAllowed) {
    for (const IMAPArg& argument : arguments) {
        if (const auto* text = argument.as<IMAPArg::AString>()) {
            if (IMAPClient::needsLiteral(text->text) && !(nonSynchronisingAllowed && text->text.size() <= kSmallLiteral))
                return true;
        } else if (const auto* literal = argument.as<IMAPArg::Literal>()) {
            if (!literalPlus && !(nonSynchronisingAllowed && literal->bytes.size() <= kSmallLiteral)) return true;
        } else if (const auto* list = argument.as<IMAPArg::List>()) {
            if (needsGoAhead(list->items, literalPlus, nonSynchronisingAllowed)) return true;
        }
    }
    return false;
}

// The wire form of a command's arguments. Each piece but the last ends in a synchronising
// literal's announcement and is followed, after the server's go-ahead, by the payload at the
// same index; `line` is what follows the last of them.
struct CommandLine {
    bool literalPlus = false;
    bool nonSynchronisingAllowed = false;
    std::vector<std::string> pieces;
    std::vector<std::string> payloads;
    std::string line;

    void addLiteral(std::string bytes, bool nonSynchronising) {
        line += fmt::format("{{{}{}}}\r\n", bytes.size(), nonSynchronising ? "+" : "");
        if (nonSynchronising) {
            line += bytes;
        } else {
            pieces.push_back(std::move(line));
            payloads.push_back(std::move(bytes));
            line.clear();
        }
    }

    // The arguments separated by single spaces.
    void write(std::vector<IMAPArg>& arguments) {
        bool first = true;
        for (IMAPArg& argument : arguments) {
            if (!first) line += ' ';
            first = false;
            write(argument);
        }
    }

    void write(IMAPArg& argument) {
        if (auto* raw = std::get_if<IMAPArg::Raw>(&argument.value())) {
            line += raw->text;
        } else if (auto* text = std::get_if<IMAPArg::AString>(&argument.value())) {
            if (!IMAPClient::needsLiteral(text->text)) {
                line += quoted(text->text);
            } else {
                const bool small = text->text.size() <= kSmallLiteral;
                addLiteral(std::move(text->text), nonSynchronisingAllowed && small);
            }
        } else if (auto* literal = std::get_if<IMAPArg::Literal>(&argument.value())) {
            const bool nonSynchronising = literalPlus || (nonSynchronisingAllowed && literal->bytes.size() <= kSmallLiteral);
            addLiteral(std::move(literal->bytes), nonSynchronising);
        } else if (auto* list = std::get_if<IMAPArg::List>(&argument.value())) {
            line += '(';
            write(list->items);
            line += ')';
        }
    }
};

}  // namespace

IMAPClient::IMAPClient(std::shared_ptr<MailTransport> transport, Clock* clock)
    : transport_(std::move(transport)), clock_(clock) {
    if (clock != nullptr) {
        deadline_.emplace(*clock);
        lastProgress_ = clock->monotonicNow();
    }
}

void IMAPClient::setOverallDeadline(std::optional<Clock::TimePoint> until) {
    if (deadline_) deadline_->limitTo(until);
}

void IMAPClient::setStallHook(double seconds, StallHook hook) {
    stallSeconds_ = seconds;
    stallHook_ = std::move(hook);
}

void IMAPClient::noteProgress() {
    if (clock_ == nullptr) return;
    lastProgress_ = clock_->monotonicNow();
    if (!stalled_) return;
    stalled_ = false;
    if (stallHook_) stallHook_(false, std::nullopt);
}

void IMAPClient::noteStall() {
    if (stalled_) return;
    stalled_ = true;
    if (stallHook_) stallHook_(true, deadline_ ? deadline_->remaining() : std::nullopt);
}

std::string IMAPClient::nextTag() {
    ++tagCounter_;
    return fmt::format("A{:04d}", tagCounter_);
}

bool IMAPClient::supports(std::string_view capability) const {
    return capabilities_.contains(upperASCII(capability));
}

bool IMAPClient::needsLiteral(std::string_view text) {
    for (char c : text) {
        const auto byte = static_cast<unsigned char>(c);
        if (byte > 0x7E || byte == 0x00 || byte == 0x0A || byte == 0x0D) return true;
    }
    return false;
}

void IMAPClient::absorbCapabilities(std::string_view code) {
    if (!imapclient::startsWithUpper(code, "CAPABILITY ")) return;
    const auto pieces = text::nonEmptyPieces(code, ' ');
    std::set<std::string> names;
    for (std::size_t i = 1; i < pieces.size(); ++i) names.insert(upperASCII(pieces[i]));
    capabilities_ = std::move(names);
}

[[gnu::noinline]] asio::awaitable<IMAPClient::Result<void>> IMAPClient::send(std::string bytes) {
    if (deadline_) deadline_->moved(bytes.size());
    auto sending = transport_->send(std::move(bytes));
    auto sent = co_await std::move(sending);
    if (!sent) co_return std::unexpected(IMAPClientError(std::move(sent.error())));
    co_return Result<void>{};
}

[[gnu::noinline]] asio::awaitable<IMAPClient::Result<IMAPResponse>> IMAPClient::readResponse() {
    // When the present silence began: a wait woken to tell of a stall goes on with what is left of
    // the read time-out, so that a silent server still fails after the read time-out in all.
    std::optional<Clock::TimePoint> silentSince;
    const auto secondsSince = [this](Clock::TimePoint then) {
        return std::chrono::duration<double>(clock_->monotonicNow() - then).count();
    };
    for (;;) {
        auto frame = framer_.nextFrame();
        if (!frame) {
            // A FETCH response whose literal is past the limits costs only that response: its
            // line is dropped, and whatever the server sent in the literal's place is passed over
            // up to the next response.
            if (skipsUnreadable_ && framer_.buffer().starts_with("* ") && framer_.dropBrokenFrame()) {
                ++unreadableResponses_;
                lastUnreadable_ = std::move(frame.error());
                passingBrokenResponse_ = true;
                continue;
            }
            co_return std::unexpected(IMAPClientError(std::move(frame.error())));
        }
        if (*frame) {
            literalProgress_ = 0;
            noteProgress();
            if (passingBrokenResponse_) {
                if (!beginsClientResponse(**frame)) continue;
                passingBrokenResponse_ = false;
            }
            auto parsed = IMAPResponseParser::parse(**frame);
            if (!parsed) {
                if (skipsUnreadable_ && (*frame)->starts_with("* ")) {
                    ++unreadableResponses_;
                    lastUnreadable_ = std::move(parsed.error());
                    continue;
                }
                co_return std::unexpected(IMAPClientError(std::move(parsed.error())));
            }
            co_return std::move(*parsed);
        }
        // A wait for more never outlasts the command's deadline, and wakes to tell of a stall: the
        // read time-out is shortened to the nearer of the two for this one read.
        auto* adjustable = dynamic_cast<ReadTimeoutAdjustable*>(transport_.get());
        enum class Bound { readTimeout, deadline, stall } bound = Bound::readTimeout;
        std::optional<double> wait;
        if (adjustable != nullptr && clock_ != nullptr) {
            if (!silentSince) silentSince = clock_->monotonicNow();
            wait = adjustable->readTimeout() - secondsSince(*silentSince);
            if (*wait <= 0) co_return failure(MailError::timeout());
        }
        if (const auto left = deadline_ ? deadline_->remaining() : std::nullopt) {
            if (*left <= 0) {
                commandDeadlinePassed_ = true;
                co_return failure(MailError::timeout());
            }
            if (!wait || *left < *wait) {
                wait = *left;
                bound = Bound::deadline;
            }
        }
        // IDLE's own waits (no deadline runs) are silent by design: never a stall.
        if (stallHook_ && !stalled_ && lastProgress_ && deadline_ && deadline_->remaining()) {
            const double untilStall = stallSeconds_ - secondsSince(*lastProgress_);
            if (untilStall <= 0) {
                noteStall();
            } else if (!wait || untilStall < *wait) {
                wait = untilStall;
                bound = Bound::stall;
            }
        }
        std::optional<double> savedTimeout;
        if (adjustable != nullptr && wait && *wait < adjustable->readTimeout()) {
            savedTimeout = adjustable->readTimeout();
            adjustable->setReadTimeout(*wait);
        }
        auto receiving = transport_->receive();
        auto chunk = co_await std::move(receiving);
        if (savedTimeout) adjustable->setReadTimeout(*savedTimeout);
        if (!chunk) {
            const MailError* mail = chunk.error().as<MailError>();
            if (savedTimeout && mail != nullptr && mail->is<MailError::Timeout>()) {
                // The read was cut short to the command's deadline, and that is what ended it.
                if (bound == Bound::deadline) commandDeadlinePassed_ = true;
                // Cut short to tell of a stall: the wait goes on.
                if (bound == Bound::stall) {
                    noteStall();
                    continue;
                }
            }
            co_return std::unexpected(IMAPClientError(std::move(chunk.error())));
        }
        if (chunk->empty()) co_return failure(MailError::connectionClosed());
        silentSince.reset();
        if (deadline_) deadline_->moved(chunk->size());
        framer_.append(*chunk);
        // A large literal (a message body) moves while it comes, a line only once it ends.
        if (framer_.literalRemaining() > 0) {
            const auto pending = static_cast<std::size_t>(framer_.literalRemaining());
            const std::size_t received =
                std::min(framer_.buffer().size() - static_cast<std::size_t>(framer_.scanPos()), pending);
            if (received < literalProgress_) literalProgress_ = 0;  // the next literal of the response
            if (received >= literalProgress_ + static_cast<std::size_t>(CommandDeadline::bytesPerSecond)) {
                literalProgress_ = received;
                noteProgress();
            }
        }
    }
}

[[gnu::noinline]] asio::awaitable<IMAPClient::Result<IMAPCommandResult>> IMAPClient::command(std::vector<IMAPArg> arguments,
                                                                           bool idempotent,
                                                                           ContinuationHandler continuation,
                                                                           UntaggedSink sink) {
    // A raw argument is the caller's own syntax; a line break or NUL in it would end the command
    // early and let the rest be read as another command, so it is refused before anything is sent.
    if (anyRawHoldsLineBreakOrNul(arguments)) {
        co_return failure(MailError::protocolError(std::string(kLineBreakRefused)));
    }
    std::string name;
    for (const IMAPArg& argument : arguments) {
        if (const auto* raw = argument.as<IMAPArg::Raw>(); raw != nullptr && name.empty()) name = commandName(raw->text);
    }

    const std::string upperName = upperASCII(name);
    const imapclient::LiteralBound bound(framer_, asksForMessageData(name));
    const imapclient::FlagScope skipping(skipsUnreadable_, skipsUnreadableFetch_ && asksForMessageData(name));
    if (deadline_) deadline_->begin();
    noteProgress();

    const std::string tag = nextTag();
    const bool literalPlus = supports("LITERAL+");

    CommandLine written{literalPlus, literalPlus || supports("LITERAL-"), {}, {}, tag + " "};
    written.write(arguments);
    std::string line = std::move(written.line);
    std::vector<std::string>& pieces = written.pieces;
    std::vector<std::string>& payloads = written.payloads;
    line += "\r\n";

    if (log_) log_("C: " + tag + " " + name);
    if (!idempotent) sentNonIdempotentCommand_ = true;

    // Collected in a deque: untagged responses (FETCH above all) are costly to copy, and a vector
    // that grows copies them, their move not being declared noexcept.
    std::deque<UntaggedResponse> untaggedResponses;
    if (pieces.empty()) {
        auto sending = send(std::move(line));
        auto sent = co_await std::move(sending);
        if (!sent) co_return std::unexpected(std::move(sent.error()));
    } else {
        for (std::size_t i = 0; i < pieces.size(); ++i) {
            auto sending = send(std::move(pieces[i]));
            auto sent = co_await std::move(sending);
            if (!sent) co_return std::unexpected(std::move(sent.error()));
            // Wait for the go-ahead. A BYE is only collected here: the command is judged once it
            // has been sent completely.
            for (bool goAhead = false; !goAhead;) {
                auto reading = readResponse();
                auto response = co_await std::move(reading);
                if (!response) co_return std::unexpected(std::move(response.error()));
                if (const auto* tagged = response->as<IMAPResponse::Tagged>()) {
                    if (tagged->tag != tag) continue;
                    co_return failure(MailError::commandFailed(name, statusWord(tagged->status) + " " + tagged->text));
                }
                if (auto* untagged = response->as<UntaggedResponse>()) {
                    if (!sink || !sink(*untagged)) untaggedResponses.push_back(std::move(*untagged));
                    continue;
                }
                goAhead = true;
            }
            auto payloadSending = send(std::move(payloads[i]));
            auto payloadSent = co_await std::move(payloadSending);
            if (!payloadSent) co_return std::unexpected(std::move(payloadSent.error()));
        }
        auto sending = send(std::move(line));
        auto sent = co_await std::move(sending);
        if (!sent) co_return std::unexpected(std::move(sent.error()));
    }

    const bool isLogout = upperName == "LOGOUT";
    for (;;) {
        auto reading = readResponse();
        auto response = co_await std::move(reading);
        if (!response) co_return std::unexpected(std::move(response.error()));
        if (auto* untagged = response->as<UntaggedResponse>()) {
            if (auto closed = closedBy(*untagged, isLogout)) co_return std::unexpected(std::move(*closed));
            if (!sink || !sink(*untagged)) untaggedResponses.push_back(std::move(*untagged));
            continue;
        }
        if (const auto* request = response->as<IMAPResponse::Continuation>()) {
            std::string answer = continuation ? continuation(request->text) : std::string("*");
            answer += "\r\n";
            auto sending = send(std::move(answer));
            auto sent = co_await std::move(sending);
            if (!sent) co_return std::unexpected(std::move(sent.error()));
            continue;
        }
        const auto& tagged = *response->as<IMAPResponse::Tagged>();
        if (tagged.tag != tag) continue;
        co_return completed(tagged, name, untaggedResponses);
    }
}

IMAPClient::Result<IMAPCommandResult> IMAPClient::completed(const IMAPResponse::Tagged& tagged, const std::string& name,
                                                            std::deque<UntaggedResponse>& untaggedResponses) {
    if (tagged.code) absorbCapabilities(*tagged.code);
    for (const UntaggedResponse& untagged : untaggedResponses) {
        if (const auto* names = untagged.as<UntaggedResponse::Capability>()) {
            std::set<std::string> upper;
            for (const std::string& capabilityName : names->names) upper.insert(upperASCII(capabilityName));
            capabilities_ = std::move(upper);
        }
    }
    if (tagged.status != IMAPStatus::ok) {
        std::string text = statusWord(tagged.status) + " ";
        if (tagged.code) text += "[" + *tagged.code + "] ";
        text += tagged.text;
        return failure(MailError::commandFailed(name, std::move(text)));
    }
    IMAPCommandResult result;
    result.untagged.reserve(untaggedResponses.size());
    for (UntaggedResponse& untagged : untaggedResponses) result.untagged.push_back(std::move(untagged));
    result.code = tagged.code;
    result.text = tagged.text;
    return result;
}

[[gnu::noinline]] asio::awaitable<IMAPClient::Result<std::vector<IMAPCommandResult>>> IMAPClient::pipeline(
    std::vector<std::vector<IMAPArg>> commands, UntaggedSink sink, FollowUp followUp) {
    std::vector<IMAPCommandResult> results;
    if (commands.empty()) co_return results;
    for (const std::vector<IMAPArg>& arguments : commands) {
        if (anyRawHoldsLineBreakOrNul(arguments)) {
            co_return failure(MailError::protocolError(std::string(kLineBreakRefused)));
        }
    }
    const bool literalPlus = supports("LITERAL+");
    const bool nonSynchronisingAllowed = literalPlus || supports("LITERAL-");
    bool waitsForGoAhead = false;
    for (const std::vector<IMAPArg>& arguments : commands) {
        waitsForGoAhead = waitsForGoAhead || needsGoAhead(arguments, literalPlus, nonSynchronisingAllowed);
    }
    if (waitsForGoAhead) {
        // A literal that waits for the server's go-ahead can't be followed by the next command
        // before it has gone: such a batch goes one command after another.
        for (std::vector<IMAPArg>& arguments : commands) {
            auto commanding = command(std::move(arguments), true, {}, sink);
            auto result = co_await std::move(commanding);
            if (!result) co_return std::unexpected(std::move(result.error()));
            results.push_back(std::move(*result));
        }
        co_return results;
    }

    // Every command of the batch keeps its entry until the batch ends, so an entry stays small:
    // the untagged responses the sink leaves are made for the first one and dropped at the
    // completion (most commands of a long batch get none, and an empty deque still holds a block),
    // and the rare failures wait apart.
    struct Running {
        std::string tag;
        std::string name;
        std::unique_ptr<std::deque<UntaggedResponse>> untagged;
        std::optional<IMAPCommandResult> result;  // once it completed without failing
        bool done = false;
        bool asksForMessageData = false;
    };
    std::deque<Running> running;  // a deque: follow-ups join without moving the others
    std::map<std::size_t, IMAPClientError> failures;  // by the index of the failed command
    bool isLogout = false;
    // The wire form of the commands, added to the batch; a follow-up that would wait for a
    // go-ahead or holds a line break fails on its own without being sent.
    const auto write = [&](std::vector<std::vector<IMAPArg>>& added) {
        std::string bytes;
        for (std::vector<IMAPArg>& arguments : added) {
            Running& entry = running.emplace_back();
            for (const IMAPArg& argument : arguments) {
                if (const auto* raw = argument.as<IMAPArg::Raw>(); raw != nullptr && entry.name.empty()) {
                    entry.name = commandName(raw->text);
                }
            }
            if (anyRawHoldsLineBreakOrNul(arguments)) {
                entry.done = true;
                failures.emplace(running.size() - 1,
                                 failure(MailError::protocolError(std::string(kLineBreakRefused))).error());
                continue;
            }
            if (needsGoAhead(arguments, literalPlus, nonSynchronisingAllowed)) {
                entry.done = true;
                failures.emplace(running.size() - 1,
                                 failure(MailError::protocolError(
                                             "A command added to pipelined IMAP commands held a literal that "
                                             "waits for the server. Nothing was sent."))
                                     .error());
                continue;
            }
            isLogout = isLogout || upperASCII(entry.name) == "LOGOUT";
            entry.asksForMessageData = asksForMessageData(entry.name);
            entry.tag = nextTag();
            CommandLine written{literalPlus, nonSynchronisingAllowed, {}, {}, entry.tag + " "};
            written.write(arguments);
            bytes += written.line;
            bytes += "\r\n";
            if (log_) log_("C: " + entry.tag + " " + entry.name);
        }
        return bytes;
    };
    // All in one write: the server reads the next command while it still answers the first.
    // Each completion starts the time of the next command still running.
    if (deadline_) deadline_->begin();
    noteProgress();
    {
        auto sending = send(write(commands));
        auto sent = co_await std::move(sending);
        if (!sent) co_return std::unexpected(std::move(sent.error()));
    }

    // Untagged responses the sink leaves belong to the oldest command still running, as servers
    // answer in order. Every completion is read, also after a refusal, so that nothing of this
    // batch is left for the next command to read.
    const auto open = [&running] {
        return std::any_of(running.begin(), running.end(), [](const Running& entry) { return !entry.done; });
    };
    // Literals are bounded as for command() unless a FETCH of the batch is still running: servers
    // may answer commands that don't depend on one another in any order, so its data may come
    // before an earlier command's completion.
    const auto fetchRunning = [&running] {
        return std::any_of(running.begin(), running.end(),
                           [](const Running& entry) { return !entry.done && entry.asksForMessageData; });
    };
    imapclient::LiteralBound bound(framer_, fetchRunning());
    imapclient::FlagScope skipping(skipsUnreadable_, skipsUnreadableFetch_ && fetchRunning());
    std::deque<UntaggedResponse> noResponses;  // what a command that got none completes with
    std::size_t oldest = 0;
    while (open()) {
        while (running[oldest].done) ++oldest;
        bound.ask(fetchRunning());
        skipping.set(skipsUnreadableFetch_ && fetchRunning());
        auto reading = readResponse();
        auto response = co_await std::move(reading);
        if (!response) co_return std::unexpected(std::move(response.error()));
        if (auto* untagged = response->as<UntaggedResponse>()) {
            if (auto closed = closedBy(*untagged, isLogout)) co_return std::unexpected(std::move(*closed));
            if (!sink || !sink(*untagged)) {
                std::unique_ptr<std::deque<UntaggedResponse>>& kept = running[oldest].untagged;
                if (!kept) kept = std::make_unique<std::deque<UntaggedResponse>>();
                kept->push_back(std::move(*untagged));
            }
            continue;
        }
        if (response->as<IMAPResponse::Continuation>() != nullptr) {
            // No command here waits for one: refused as command() refuses one it has no answer for.
            auto refusing = send("*\r\n");
            auto refused = co_await std::move(refusing);
            if (!refused) co_return std::unexpected(std::move(refused.error()));
            continue;
        }
        const auto& tagged = *response->as<IMAPResponse::Tagged>();
        std::size_t index = running.size();
        for (std::size_t candidate = oldest; candidate < running.size(); ++candidate) {
            if (!running[candidate].done && running[candidate].tag == tagged.tag) {
                index = candidate;
                break;
            }
        }
        if (index == running.size()) continue;
        Running& finished = running[index];
        if (deadline_) deadline_->begin();
        auto outcome = completed(tagged, finished.name, finished.untagged ? *finished.untagged : noResponses);
        finished.untagged.reset();
        finished.done = true;
        if (!outcome) {
            failures.emplace(index, std::move(outcome.error()));
            continue;
        }
        finished.result = std::move(*outcome);
        if (!followUp) continue;
        std::vector<std::vector<IMAPArg>> added = followUp(index);
        std::string bytes = write(added);
        if (bytes.empty()) continue;
        auto sending = send(std::move(bytes));
        auto sent = co_await std::move(sending);
        if (!sent) co_return std::unexpected(std::move(sent.error()));
    }
    if (!failures.empty()) co_return std::unexpected(std::move(failures.begin()->second));
    results.reserve(running.size());
    for (Running& entry : running) results.push_back(std::move(*entry.result));
    co_return results;
}

}  // namespace corvane

std::size_t std::hash<corvane::IMAPClient::SelectInfo>::operator()(
    const corvane::IMAPClient::SelectInfo& info) const noexcept {
    std::size_t h = std::hash<std::int64_t>{}(info.exists);
    corvane::hashCombine(h, std::hash<std::uint32_t>{}(info.uidValidity));
    corvane::hashCombine(h, std::hash<std::uint32_t>{}(info.uidNext));
    for (const std::string& flag : info.flags) corvane::hashCombine(h, std::hash<std::string>{}(flag));
    return h;
}
