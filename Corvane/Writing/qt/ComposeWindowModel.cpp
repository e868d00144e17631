/*
 * Connects one compose window's interface to the draft behind it: `view_` holds the draft and its
 * send state, `editor_` the body on screen, and the model carries changes between them. Typing
 * arrives through the editor's onChange and ends in edited(); changes `view_` makes itself arrive
 * through viewChanged(). `shown_` is the content both sides last agreed on, and comparing with it
 * tells a real change from an echo. The editor is loaded once appeared() has run, and closed()
 * makes the last save. File reading and journal lookups come back to the main executor and check
 * `alive_` before they touch the model.
 */
#include "Writing/qt/ComposeWindowModel.h"

#include <asio/co_spawn.hpp>
#include <asio/detached.hpp>
#include <asio/post.hpp>

#include <unicode/calendar.h>

#include <QDateTime>
#include <QLocale>

#include "Compose/AccountIdentities.h"
#include "Compose/RichPlainText.h"
#include "Compose/TemplateEngine.h"
#include "Kit/core/AppDefaults.h"
#include "Kit/core/PreferenceAccessors.h"
#include "Kit/qt/AlertChoices.h"
#include "Kit/qt/DesktopAccessibility.h"
#include "Kit/qt/ReplyDraft.h"
#include "Kit/qt/SettingsRouter.h"
#include "MIME/HTMLText.h"
#include "Compose/SignatureSwap.h"
#include "MIME/Signature.h"
#include "Platform/DefaultsDomain.h"
#include "MailStore/core/AISettings.h"
#include "MailStore/core/MailStore.h"
#include "MailStore/core/OnDeviceAI.h"
#include "Support/Clock.h"
#include "Support/ShortTime.h"
#include "Support/Text.h"
#include "Surfaces/MailtoRequest.h"
#include "Triage/SendLaterScheduler.h"
#include "Writing/core/ComposeAttachmentReader.h"
#include "Kit/qt/WhenPickerModel.h"
#include "Writing/core/ComposeDraftSafety.h"
#include "Writing/core/ComposeFromGroup.h"
#include "Writing/core/DockedReply.h"
#include "Writing/core/ComposeSchedulePickers.h"
#include "Writing/core/ComposeView.h"
#include "Writing/core/DraftJournalStore.h"
#include "Writing/core/SendBarForms.h"
#include "Writing/qt/ComposeEditorController.h"
#include "Writing/qt/ComposeFromPickerModel.h"
#include "Writing/qt/ComposeLinkPopoverModel.h"
#include "Writing/qt/ComposeRewriter.h"
#include "Writing/qt/TemplateFillModel.h"
#include "Writing/core/TemplateValues.h"

namespace corvane {

namespace {

QString qs(const std::string& text) { return QString::fromStdString(text); }

// Built anew for each call, so a changed time format is picked up at once. When ICU can't make a
// calendar there is no scheduler, and the callers then show no choices and no time instead of
// failing.
std::optional<SendLaterScheduler> sendLaterScheduler(const MailStore& store) {
    UErrorCode status = U_ZERO_ERROR;
    // In the person's time format: its captions sit beside the other times of the window.
    const std::unique_ptr<icu::Calendar> calendar(icu::Calendar::createInstance(timeLocale(), status));
    if (U_FAILURE(status) || !calendar) return std::nullopt;
    // The scheduler gets a function that reads the store's clock and not a fixed moment, so "now"
    // is whatever the clock says when the scheduler asks.
    return SendLaterScheduler(*calendar, [clock = store.environment().clock] { return clock->now(); });
}

// Options without a symbol of their own share the calendar one, so a kind added later still shows
// something.
QString sendLaterSymbol(const SendLaterOption& option) {
    if (std::holds_alternative<SendLaterOption::InOneHour>(option.value)) return QStringLiteral("clock");
    if (std::holds_alternative<SendLaterOption::TomorrowMorning>(option.value)) return QStringLiteral("sunrise");
    if (std::holds_alternative<SendLaterOption::TomorrowAfternoon>(option.value)) return QStringLiteral("sun.max");
    return QStringLiteral("calendar");
}

// A reply's or forward's plain body as a rich document: what was written above, then the quoted
// message as the document's quoted original (a "> " quote after an optional "On … wrote:" line,
// or everything from the forwarded-message line on), so it goes out as a quote in the HTML too.
RichDocument richBody(const std::string& body) {
    // Matched as the start of a line, so text after the dashes does not matter.
    constexpr std::string_view kForwarded = "---------- Forwarded message ----------";
    std::vector<std::string> lines;
    // Splits at each newline and keeps empty lines: "a\n\nb" gives "a", "" and "b". The last piece
    // is pushed before the loop ends, so an empty body still gives one empty line and `lines` is
    // never empty.
    for (std::size_t start = 0;;) {
        const auto end = body.find('\n', start);
        lines.push_back(body.substr(start, end == std::string::npos ? std::string::npos : end - start));
        if (end == std::string::npos) break;
        start = end + 1;
    }
    // Index of the first line that begins a quote or a forwarded message. Whichever comes first
    // decides the kind, so a forwarded message that itself holds "> " lines is still taken as a
    // forward.
    std::size_t quote = 0;
    while (quote < lines.size() && !lines[quote].starts_with('>') && !lines[quote].starts_with(kForwarded)) ++quote;
    // No quote anywhere: the whole body is written text and gets no quoted block.
    if (quote == lines.size()) return RichDocument::fromPlainText(body);
    QuotedOriginal original;
    // `first` is where the written text ends. It equals `quote` unless an attribution line above
    // the quote is taken into the header as well.
    std::size_t first = quote;
    std::vector<std::string> quoted;
    // In a forward the marker line becomes the header and all lines after it are taken as they
    // stand, with their own ">" marks left in.
    if (lines[quote].starts_with(kForwarded)) {
        original.kind = QuotedOriginal::Kind::forward;
        original.header = lines[quote];
        quoted.assign(lines.begin() + static_cast<std::ptrdiff_t>(quote) + 1, lines.end());
    } else {
        if (quote > 0 && lines[quote - 1].starts_with("On ") && lines[quote - 1].ends_with("wrote:"))
            original.header = lines[--first];
        // Runs to the end of the body, so lines below the quote that carry no ">" join the quoted
        // original too, unchanged.
        for (std::size_t i = quote; i < lines.size(); ++i) {
            std::string_view line = lines[i];
            // Takes off one level of quoting only: "> > a" becomes "> a", and ">a" becomes "a".
            // Deeper levels keep their marks, which is how an older quote inside the quote stays
            // recognizable.
            if (line.starts_with('>')) line.remove_prefix(line.starts_with("> ") ? 2 : 1);
            quoted.emplace_back(line);
        }
    }
    // The same lines are kept twice, as plain text joined by newlines and as HTML joined by <br>.
    // Each line is escaped before it is joined, otherwise a "<" or "&" in the quoted text would be
    // read as markup, while the breaks themselves must stay markup.
    for (std::size_t i = 0; i < quoted.size(); ++i) {
        original.text += (i > 0 ? "\n" : "") + quoted[i];
        original.html += (i > 0 ? "<br>" : "") + HTMLText::escape(quoted[i]);
    }
    // Joins the lines above the quote again. With `first` at 0 nothing was written and the
    // document starts from empty text.
    std::string written;
    for (std::size_t i = 0; i < first; ++i) written += (i > 0 ? "\n" : "") + lines[i];
    RichDocument document = RichDocument::fromPlainText(written);
    // The quoted original is the last block, below everything the person wrote.
    document.blocks.emplace_back(std::move(original));
    return document;
}

// The formatter handed along with each attachment result, for sizes named in messages. SI units
// with one decimal: 1500000 reads "1.5 MB" in an English locale.
std::string byteCount(std::uint64_t bytes) {
    return QLocale().formattedDataSize(static_cast<qint64>(bytes), 1, QLocale::DataSizeSIFormat).toStdString();
}

}  // namespace

// Wires the parts together and loads nothing into the editor yet; that waits for appeared(). The
// hooks capture `this` and look `view_` and `editor_` up when they run, which is why they can be
// set up before `view_` exists. The journal and the From picker are optional: without a journal
// there is no `safety_`, without a store no `from_`, so the methods below check both for null.
ComposeWindowModel::ComposeWindowModel(Services services, ComposeDraft draft, QList<QUrl> files, QObject* parent)
    : QObject(parent),
      services_(std::move(services)),
      editor_(std::make_unique<ComposeEditorController>()),
      link_(std::make_unique<ComposeLinkPopoverModel>(*editor_)),
      fill_(std::make_unique<TemplateFillModel>()),
      files_(std::move(files)) {
    ComposeView::Services view;
    view.store = services_.store;
    view.journal = services_.journal;
    // Only an edit still waiting for the editor's pause: a flush after the window changed the
    // body itself (another signature) must not hand the editor's older text back.
    view.flushEditor = [this] {
        if (editor_->changePending()) editor_->flushPendingChange();
    };
    view.dismissTemplatePopup = [this] { editor_->dismissTemplatePopup(); };
    // The close is confirmed before it is asked for: shouldClose() then answers yes at once and
    // does not put the save question to someone whose message is already dealt with.
    view.dismiss = [this] {
        closeConfirmed_ = true;
        Q_EMIT closeNow();
    };
    view.changed = [this] { viewChanged(); };
    // Holds the store weakly, so the hook neither keeps it alive nor fails once it is gone; the
    // sender is then just not recorded.
    view.recordRecentSender = [store = std::weak_ptr<MailStore>(services_.store)](const std::optional<Uuid>& account,
                                                                                 const std::optional<std::string>& email) {
        if (auto mail = store.lock()) ComposeFromGroup::recordRecentSender(*mail, account, email);
    };
    view.announce = [this](const std::string& text) {
        announcement_ = qs(text);
        Q_EMIT announced();
    };
    // The body changes where it is shown, as one edit of the text that differs, so a rich body
    // keeps its formatting around the signature.
    view.replaceSignature = [this](const std::optional<std::string>& from, const std::optional<std::string>& to) {
        // False says the editor has not made the change. Before the window has appeared, or
        // without a document, there is nothing on screen to edit.
        if (!view_->appeared || !editor_->document()) return false;
        // A body partly kept out of the editor changes as text, and the editor loads it again.
        if (editor_->hasUnshownText()) {
            // Typing still waiting for the editor's pause is brought into the draft first, or the
            // change of the draft's text would start from an older body.
            editor_->flushPendingChange();
            return false;
        }
        // Finds the smallest differing range by cutting the common start and end.
        // "Hello\nBest\nquote" to "Hello\nBye\nquote" has a head of 7 and a tail of 6, so 3
        // characters at position 7, "est", give way to "ye". The rest is never touched and keeps
        // its formatting. Positions count QString's UTF-16 units, so both texts are compared as
        // QStrings.
        const QString current = editor_->text();
        const QString next = qs(SignatureSwap::swap(current.toStdString(), from, to));
        qsizetype head = 0;
        while (head < current.size() && head < next.size() && current[head] == next[head]) ++head;
        // The tail may not reach back into the head. For "aa" to "aaa" the head is already 2,
        // nothing of the current text is left for a tail, and one "a" is inserted at 2. Without
        // the bound the replaced length would turn negative.
        qsizetype tail = 0;
        while (tail < current.size() - head && tail < next.size() - head &&
               current[current.size() - 1 - tail] == next[next.size() - 1 - tail])
            ++tail;
        // Both texts are equal, so there is nothing to edit, and the hook still reports the swap
        // as done.
        if (head == current.size() && head == next.size()) return true;
        editor_->replaceText(static_cast<int>(head), static_cast<int>(current.size() - head - tail),
                             next.mid(head, next.size() - head - tail).toStdString());
        // Sends the edit through onChange now and not after the pause, so the draft holds the new
        // signature when the hook returns.
        editor_->flushPendingChange();
        return true;
    };
    view_ = std::make_unique<ComposeView>(std::move(view), std::move(draft));
    if (services_.journal) safety_ = std::make_unique<ComposeDraftSafety>(services_.journal, *view_);
    if (services_.store) {
        // chooseSender() changes the draft and the picker then asks for the autosave itself,
        // because viewChanged() does not schedule one.
        from_ = std::make_unique<ComposeFromPickerModel>(*services_.store, [this](Uuid account, std::optional<std::string> email) {
            view_->chooseSender(account, email);
            view_->scheduleAutosave();
        });
        from_->setSender(view_->draft.accountID, view_->draft.identityEmail);
    }
    // The starting point for the comparisons in setBody() and viewChanged(), which read `shown_`
    // without a null check. It has to be set before either can run.
    shown_ = view_->currentContent();
    // A snapshot that comes after the message is finished is dropped. Otherwise `shown_` is
    // renewed right after the draft takes the text; a later viewChanged() would else see a
    // difference and load the person's own typing back into the editor.
    editor_->onChange = [this](ComposeEditorController::Snapshot body) {
        if (view_->finished) return;
        view_->editorChanged(std::move(body.plain), std::move(body.rich), std::move(body.images));
        shown_ = view_->currentContent();
        edited();
    };
    editor_->onFiles = [this](const std::vector<QUrl>& urls) { addFiles(QList<QUrl>(urls.begin(), urls.end())); };
    editor_->onError = [this](const std::string& text) {
        view_->error = text;
        Q_EMIT changed();
    };
    // Returns true in each case, so the key counts as handled even when nothing can be sent. With
    // the forgotten-attachment banner up, the same keys pressed again mean "send anyway". Shift
    // asks for archiving, and only a reply passes that on.
    editor_->onCommandReturn = [this](bool shift) {
        if (!canSend()) return true;
        if (bannerKind() == QLatin1String("forgottenAttachment")) sendAnyway();
        else send(shift && isReply());
        return true;
    };
    editor_->templateSource = [this] { return services_.store->books().templates; };
    // The range is the part of the body the template takes the place of; a pick from the menu has
    // none and goes to the top.
    editor_->onTemplatePick = [this](const MailTemplate& picked, int location, int length) {
        pickTemplate(picked, std::pair(location, length));
    };
    // The range is taken and cleared in one step, so it serves one insertion only.
    fill_->onInsert = [this](const MailTemplate& picked, const TemplateFillModel::Values& values) {
        applyTemplate(picked, values, std::exchange(pendingTemplateRange_, std::nullopt));
    };
    // A fill sheet closed without inserting forgets the range, so a later template can't land at a
    // position that belonged to an earlier pick.
    connect(fill_.get(), &TemplateFillModel::changed, this, [this] {
        if (!fill_->shown()) pendingTemplateRange_.reset();
    });
    // The port handed in by the window's services wins over the one built on the store. With
    // neither, the rewriter is given an empty port.
    ComposeRewriter::Port port;
    if (services_.rewrite) {
        port = [ask = services_.rewrite](std::string text, OnDeviceAI::RewriteStyle style,
                                         std::function<void(ComposeRewriter::Answer)> done) {
            ask(std::move(text), static_cast<int>(style), std::move(done));
        };
    } else if (services_.store) {
        // The store is held weakly for the life of the window. When it is gone, `done` is still
        // called, with an error, so the request ends with an answer instead of staying open.
        port = [store = std::weak_ptr<MailStore>(services_.store)](std::string text, OnDeviceAI::RewriteStyle style,
                                                                    std::function<void(ComposeRewriter::Answer)> done) {
            const auto mail = store.lock();
            if (!mail) return done(std::unexpected(std::string(OnDeviceAI::noModelMessage)));
            // Shared so that the coroutine can own it: the lambda below captures `ai` and not the
            // store, and the object lives until the answer is in. Spawning on the main executor
            // makes `done` run there, as the port requires.
            auto ai = std::make_shared<OnDeviceAI>(mail->aiSettings());
            asio::co_spawn(
                mail->environment().main,
                [ai, text = std::move(text), style, done = std::move(done)]() -> asio::awaitable<void> {
                    auto asking = ai->rewrite(text, style);
                    auto answer = co_await std::move(asking);
                    done(std::move(answer));
                },
                asio::detached);
        };
    }
    rewriter_ = std::make_unique<ComposeRewriter>(*editor_, std::move(port));
    rewriter_->onChange = [this] { Q_EMIT changed(); };
    rewriter_->onError = [this](const std::string& text) {
        view_->error = text;
        Q_EMIT changed();
    };
    connect(editor_.get(), &ComposeEditorController::linkRequested, this, &ComposeWindowModel::openLinkPopover);
    connect(editor_.get(), &ComposeEditorController::typingChanged, this, &ComposeWindowModel::changed);
    connect(editor_.get(), &ComposeEditorController::formatChanged, this, &ComposeWindowModel::changed);
}

// The body runs before the members are destroyed, so closed() can still save through `view_` and
// `safety_`. If the window was already closed, `left_` makes the call do nothing. The weak copies
// of `alive_` expire after this, when the member itself goes.
ComposeWindowModel::~ComposeWindowModel() {
    *alive_ = false;
    closed();
}

// Builds the draft a window opens with from one of three sources, tried in this order: a draft
// carried whole in the fields, a link's request that the store turns into a draft, and last a new
// draft with the single fields laid over it.
ComposeDraft ComposeWindowModel::draftFromFields(MailStore& store, const QVariantMap& fields) {
    // A reply or forward the store built comes whole; a link's request and a new message the
    // store builds here.
    if (auto built = ReplyDraft::carried(fields)) return std::move(*built);
    if (const auto request = ReplyDraft::linkRequest(fields)) return store.screenedDraft(*request);
    ComposeDraft draft = store.newDraft();
    // What is left are fields written by hand (a docked reply handed over): its text may hold
    // the quote the reply box showed.
    const auto text = [&fields](const char* key) { return fields.value(QLatin1String(key)).toString().toStdString(); };
    // An empty field and a missing one both become "no value", so the draft never carries an empty
    // address or message ID where an optional is expected.
    const auto optionalText = [&text](const char* key) {
        auto value = text(key);
        return value.empty() ? std::nullopt : std::optional(std::move(value));
    };
    // Remembers that the plain body was replaced, since the rich document of the new draft then no
    // longer matches it and must be built again.
    bool rewritten = false;
    // An account ID that does not parse, or names the account the draft already has, changes
    // nothing. For another account the body is rebuilt, as the new draft's body was made before
    // that account was known.
    if (const auto account = Uuid::parse(text("accountID")); account && account != draft.accountID) {
        draft.accountID = *account;
        draft.body = Signature::apply(store.signature(draft.accountID), "");
        rewritten = true;
    }
    draft.identityEmail = optionalText("identityEmail");
    draft.to = text("to");
    draft.cc = text("cc");
    draft.bcc = text("bcc");
    draft.subject = text("subject");
    // Asks whether the key is there and not whether it has text: an empty body handed over still
    // replaces the draft's own.
    if (fields.contains(QStringLiteral("body"))) {
        // The signature goes above a quoted original, as the person would place it.
        const auto identity = store.identity(draft);
        // Needs the account and sender address set above, because the identity is looked up from
        // the draft. Moving this up would fetch the signature of the wrong sender.
        const auto body = text("body");
        // With "Thanks" written above a quote "> Hi", the signature is applied to "Thanks" alone
        // and "> Hi" follows after a blank line. Without a quote the tail is empty and nothing is
        // added.
        const auto split = ComposeView::quotedTextStart(body);
        draft.body = Signature::apply(identity ? identity->signature : std::nullopt, split.written);
        if (!split.tail.empty()) draft.body += "\n\n" + split.tail;
        rewritten = true;
    }
    // The plain body is read back from the rich document afterwards, so both say the same.
    // richBody() may have taken the quote marks off, and the text built above would no longer be
    // what the document yields.
    if (rewritten && draft.format == ComposeFormat::rich) {
        draft.rich = richBody(draft.body);
        draft.body = RichPlainText::text(*draft.rich);
    }
    draft.inReplyTo = optionalText("inReplyTo");
    for (const auto& reference : fields.value(QStringLiteral("references")).toStringList())
        draft.references.push_back(reference.toStdString());
    // A reply with no list of references still names the message it answers, so the thread has at
    // least that one entry.
    if (draft.references.empty() && draft.inReplyTo) draft.references.push_back(*draft.inReplyTo);
    draft.replyMailbox = optionalText("replyMailbox");
    // Set only when the key is present, because isReply() asks whether there is a value and not
    // which one it is.
    if (fields.contains(QStringLiteral("replyUID"))) draft.replyUID = fields.value(QStringLiteral("replyUID")).toUInt();
    return draft;
}

// --- Fields ---------------------------------------------------------------------------------------

QString ComposeWindowModel::to() const { return qs(view_->draft.to); }
QString ComposeWindowModel::cc() const { return qs(view_->draft.cc); }
QString ComposeWindowModel::bcc() const { return qs(view_->draft.bcc); }
QString ComposeWindowModel::subject() const { return qs(view_->draft.subject); }
QString ComposeWindowModel::body() const { return qs(view_->draft.body); }

// Like the three setters after it, writes straight into the draft and reports an edit. edited()
// does not emit fieldsChanged, which is kept for values that go from the window back to the
// fields.
void ComposeWindowModel::setTo(const QString& text) {
    view_->draft.to = text.toStdString();
    edited();
}
void ComposeWindowModel::setCc(const QString& text) {
    view_->draft.cc = text.toStdString();
    edited();
}
void ComposeWindowModel::setBcc(const QString& text) {
    view_->draft.bcc = text.toStdString();
    edited();
}
void ComposeWindowModel::setSubject(const QString& text) {
    view_->draft.subject = text.toStdString();
    edited();
}
// The field handing back the text it was just given is not an edit; comparing with `shown_` stops
// that echo from marking the draft as changed and reloading the editor.
void ComposeWindowModel::setBody(const QString& text) {
    std::string written = text.toStdString();
    if (written == shown_->body) return;
    view_->draft.body = std::move(written);
    // Needed even though connectEditor() takes the content again: before the window has appeared
    // the editor is not loaded, and this is then the only update of `shown_`.
    shown_ = view_->currentContent();
    // The editor holds the body from now on: it takes the text as written.
    if (view_->appeared) connectEditor();
    edited();
}

// The end of each change the person makes: the journal hears of it first, then the autosave is
// scheduled, then the interface reads the new state.
void ComposeWindowModel::edited() {
    if (safety_) safety_->changed();
    view_->scheduleAutosave();
    Q_EMIT changed();
}

// Runs after `view_` changed its own state, and brings the From picker, the two time pickers, the
// body and the interface in line with it. Unlike edited() it schedules no autosave; callers such
// as the restore in appeared() ask for that themselves.
void ComposeWindowModel::viewChanged() {
    if (safety_) safety_->changed();
    if (from_) from_->setSender(view_->draft.accountID, view_->draft.identityEmail);
    syncPickers();
    // A body changed by the window itself (a restore, another signature) goes back to the field
    // and into the editor.
    if (view_->draft.body != shown_->body) {
        // Renewed before the editor is loaded, so a call that comes back in here meanwhile finds
        // both bodies equal and does not load a second time.
        shown_ = view_->currentContent();
        if (view_->appeared) connectEditor();
        Q_EMIT fieldsChanged();
    }
    Q_EMIT changed();
}

QString ComposeWindowModel::title() const { return qs(view_->title()); }
bool ComposeWindowModel::showCc() const { return view_->showCc; }
bool ComposeWindowModel::showBcc() const { return view_->showBcc; }

bool ComposeWindowModel::focusAwaitsActiveWindow() { return DesktopAccessibility::screenReaderRunning(); }

// A field that `view_` asks for wins over the pending focus of the body. Empty text means that no
// one is asking for the focus.
QString ComposeWindowModel::focusField() const {
    if (!view_->focus) return bodyFocusPending_ ? QStringLiteral("body") : QString();
    switch (*view_->focus) {
        case ComposeView::Field::to: return QStringLiteral("to");
        case ComposeView::Field::cc: return QStringLiteral("cc");
        case ComposeView::Field::bcc: return QStringLiteral("bcc");
        case ComposeView::Field::subject: return QStringLiteral("subject");
    }
    return {};
}

void ComposeWindowModel::showCcLine() {
    view_->showCc = true;
    view_->focus = ComposeView::Field::cc;
    Q_EMIT changed();
}

void ComposeWindowModel::showBccLine() {
    view_->showBcc = true;
    view_->focus = ComposeView::Field::bcc;
    Q_EMIT changed();
}

// Clears both requests once the focus has moved. Left standing, they would be read again at the
// next change and pull the caret out of whatever the person is using.
void ComposeWindowModel::focusTaken() {
    view_->focus.reset();
    bodyFocusPending_ = false;
}

// --- From -----------------------------------------------------------------------------------------

bool ComposeWindowModel::showsFromRow() const {
    // The docked reply's rule, and a draft that names its sender shows it too.
    return DockedReply::hasSeveralSenders(services_.store->accounts()) || view_->draft.identityEmail.has_value();
}

// --- Attachments ----------------------------------------------------------------------------------

QVariantList ComposeWindowModel::attachments() const {
    QVariantList list;
    const QLocale locale;
    for (const auto& attachment : view_->attachments) {
        // The byte count goes over as a double, which holds whole numbers exactly up to 2 to the
        // power of 53, far above any attachment. The readable size beside it follows the locale.
        list.append(QVariantMap{{QStringLiteral("name"), qs(attachment->filename)},
                                {QStringLiteral("bytes"), static_cast<double>(attachment->size())},
                                {QStringLiteral("size"), locale.formattedDataSize(static_cast<qint64>(attachment->size()))}});
    }
    return list;
}

bool ComposeWindowModel::loadingAttachments() const { return view_->loadingAttachments > 0; }
QString ComposeWindowModel::loadingText() const { return qs(view_->loadingText()); }
bool ComposeWindowModel::showsSizeWarning() const { return view_->showsSizeWarning(); }
QString ComposeWindowModel::discardMessage() const {
    return view_->draft.savedAsDraft ? QStringLiteral("The saved draft will be deleted.") : QString();
}
// The order of the buttons is what answerClose() reads: 0 is Save, the default, and 1 is Don't
// Save. Changing it here means changing it there.
QVariantMap ComposeWindowModel::closeChoices() {
    return AlertChoices::withDefault({QStringLiteral("Save"), QStringLiteral("Don't Save")}, 0).toVariant();
}
QVariantMap ComposeWindowModel::discardChoices() {
    return AlertChoices::destructive({QStringLiteral("Discard")}, 1).toVariant();
}
bool ComposeWindowModel::dropTargeted() const { return view_->dropTargeted; }
void ComposeWindowModel::setDropTargeted(bool targeted) {
    if (view_->dropTargeted == targeted) return;
    view_->dropTargeted = targeted;
    Q_EMIT changed();
}

void ComposeWindowModel::addFiles(const QList<QUrl>& urls) { addFiles(urls, false); }

// Reads files without blocking the window. `handedIn` marks the files the window was opened with,
// which `view_` finishes in a separate way from files added later.
void ComposeWindowModel::addFiles(const QList<QUrl>& urls, bool handedIn) {
    std::vector<std::filesystem::path> paths;
    // Addresses that are no local files are skipped. If none is left the method ends before the
    // loading count is raised, as no result would ever come to bring it down.
    for (const auto& url : urls)
        if (url.isLocalFile()) paths.emplace_back(url.toLocalFile().toStdString());
    if (paths.empty()) return;
    // Taken before `paths` is moved into the job below. The count is raised at once, so the window
    // shows that it is waiting, and the same number travels with the result.
    const int count = static_cast<int>(paths.size());
    view_->loadingAttachments += count;
    Q_EMIT changed();
    const auto& environment = services_.store->environment();
    // The files are read on the background executor; the result comes back on the main one.
    asio::post(environment.background, [paths = std::move(paths), main = environment.main, count, handedIn,
                                        alive = std::weak_ptr<bool>(alive_), self = this] {
        // On the background executor only the captured paths are used. `self` is carried through
        // untouched, since the window may close while the files are being read.
        auto result = ComposeAttachmentReader::readAttachments(paths);
        asio::post(main, [result = std::move(result), count, handedIn, alive, self]() mutable {
            // Checked here, on the main executor where the model is used and not earlier: a check
            // before the post could pass and the window still be gone when this runs. The result
            // is then dropped.
            if (alive.expired()) return;
            if (handedIn) self->view_->finishAddingStartingFiles(std::move(result), count, byteCount);
            else self->view_->finishAdding(std::move(result), count, byteCount);
            self->view_->scheduleAutosave();
        });
    });
}

void ComposeWindowModel::attach() {
    if (view_->sending || !services_.chooseFiles) return;
    addFiles(services_.chooseFiles());
}

// An index outside the list is ignored. The attachment is removed by its ID, so `view_` does not
// depend on positions.
void ComposeWindowModel::removeAttachment(int index) {
    if (index < 0 || static_cast<std::size_t>(index) >= view_->attachments.size()) return;
    view_->removeAttachment(view_->attachments[index]->id);
    view_->scheduleAutosave();
}

// --- The send bar ---------------------------------------------------------------------------------

bool ComposeWindowModel::canSend() const { return view_->canSend(); }
bool ComposeWindowModel::sending() const { return view_->sending; }
bool ComposeWindowModel::isReply() const { return view_->draft.replyUID.has_value(); }
QString ComposeWindowModel::sendTitle() const { return view_->sendAt ? QStringLiteral("Schedule") : QStringLiteral("Send"); }

// Waiting for attachments comes before the other texts, because it explains why the button can't
// be used at that moment.
QString ComposeWindowModel::sendHelp() const {
    if (view_->loadingAttachments > 0) return QStringLiteral("Waiting for attachments\u2026");
    return view_->sendAt ? QStringLiteral("Schedule (Ctrl+Return)") : QStringLiteral("Send (Ctrl+Return)");
}

QString ComposeWindowModel::sendAccessibleName() const {
    return view_->sendAt ? QStringLiteral("Schedule for ") + sendAtText() : QStringLiteral("Send");
}

// Empty without a chosen time, and also when no scheduler could be made; sendAccessibleName() then
// reads "Schedule for " with nothing after it.
QString ComposeWindowModel::sendAtText() const {
    if (!view_->sendAt) return {};
    const auto scheduler = sendLaterScheduler(*services_.store);
    return scheduler ? qs(scheduler->label(*view_->sendAt)) : QString();
}

QString ComposeWindowModel::reminderText() const {
    return view_->followUpDays ? qs(ComposeView::reminderText(*view_->followUpDays)) : QString();
}

// 0 stands for no reminder, and setFollowUpDays() reads 0 or less back as none, so the two agree.
int ComposeWindowModel::followUpDays() const { return view_->followUpDays.value_or(0); }

QVariantList ComposeWindowModel::sendLaterChoices() const {
    QVariantList list;
    const auto scheduler = sendLaterScheduler(*services_.store);
    if (!scheduler) return list;
    for (const auto& [option, date] : scheduler->choices())
        list.append(QVariantMap{{QStringLiteral("title"), qs(std::string(option.title()) + "  " + scheduler->label(date))},
                                {QStringLiteral("symbol"), sendLaterSymbol(option)}});
    return list;
}

// The choices are computed again, and an index outside them is ignored. Setting showSendLater to
// false makes viewChanged() drop the open picker through syncPickers().
void ComposeWindowModel::chooseSendLater(int index) {
    const auto scheduler = sendLaterScheduler(*services_.store);
    if (!scheduler) return;
    const auto choices = scheduler->choices();
    if (index < 0 || static_cast<std::size_t>(index) >= choices.size()) return;
    view_->sendAt = choices[index].second;
    view_->showSendLater = false;
    viewChanged();
}

bool ComposeWindowModel::showSendLater() const { return view_->showSendLater; }
void ComposeWindowModel::setShowSendLater(bool shown) {
    if (view_->showSendLater == shown) return;
    view_->showSendLater = shown;
    // The picker is made or dropped before `changed` goes out, so the interface never reads
    // "shown" while sendLaterPicker() is still null.
    syncPickers();
    Q_EMIT changed();
}

bool ComposeWindowModel::showReminder() const { return view_->showReminder; }
void ComposeWindowModel::setShowReminder(bool shown) {
    if (view_->showReminder == shown) return;
    view_->showReminder = shown;
    syncPickers();
    Q_EMIT changed();
}

QObject* ComposeWindowModel::sendLaterPicker() const { return sendLaterPicker_; }
QObject* ComposeWindowModel::reminderPicker() const { return reminderPicker_; }

// Makes each picker exist exactly while its flag in `view_` is set. It is called after every
// change of `view_`, so it returns early when both already match and builds a calendar only when
// needed. If ICU gives none, the pickers stay as they are and the next call tries again.
void ComposeWindowModel::syncPickers() {
    if (view_->showSendLater == (sendLaterPicker_ != nullptr) && view_->showReminder == (reminderPicker_ != nullptr))
        return;
    UErrorCode status = U_ZERO_ERROR;
    const icu::Locale locale = timeLocale();
    const std::unique_ptr<icu::Calendar> calendar(icu::Calendar::createInstance(locale, status));
    if (U_FAILURE(status) || !calendar) return;
    const ComposeSchedulePickers::Calendar wording{*calendar, locale,
                                                   [clock = services_.store->environment().clock] { return clock->now(); }};
    bool replaced = false;
    // A picker is dropped later: the pick that closes it is still running inside it.
    const auto follow = [&](bool shown, QObject*& picker, auto build) {
        // Leaves a picker alone when it already matches its flag, so opening one does not rebuild
        // the other and lose what was entered in it.
        if (shown == (picker != nullptr)) return;
        if (picker) {
            picker->deleteLater();
            picker = nullptr;
        } else {
            // `build` runs only here, when a picker is really needed. The model is its parent, so
            // a picker still open when the window ends is destroyed with it.
            picker = new WhenPickerModel(build(), this);
            connect(static_cast<WhenPickerModel*>(picker), &WhenPickerModel::refused, this, [this] {
                if (services_.beep) services_.beep();
            });
        }
        replaced = true;
    };
    follow(view_->showSendLater, sendLaterPicker_,
           [&] { return ComposeSchedulePickers::sendLater(*view_, wording, [this] { viewChanged(); }); });
    follow(view_->showReminder, reminderPicker_,
           [&] { return ComposeSchedulePickers::reminder(*view_, wording, [this] { viewChanged(); }); });
    // One signal covers both pickers, sent after both pointers are final.
    if (replaced) Q_EMIT pickersChanged();
}

// Only takes the chosen time away; nothing is sent here. The button goes back from "Schedule" to
// "Send".
void ComposeWindowModel::sendNowInstead() {
    view_->sendAt.reset();
    viewChanged();
}

void ComposeWindowModel::setFollowUpDays(int days) {
    view_->followUpDays = days > 0 ? std::optional(days) : std::nullopt;
    viewChanged();
}

QString ComposeWindowModel::undoSendTitle() const {
    const auto seconds = services_.store->undoSeconds();
    return seconds < 1 ? QStringLiteral("Undo Send: Off\u2026") : QStringLiteral("Undo Send: %1 Seconds\u2026").arg(seconds);
}

void ComposeWindowModel::openUndoSendSettings() {
    // The place is requested before the settings open, so they can open on it directly.
    SettingsRouter::shared().requestPlace(SettingsPane::writing, SettingID::undoSend);
    if (services_.openSettings) services_.openSettings();
}

// The second argument tells whether to send in spite of the forgotten-attachment warning.
// sendAnyway() passes true, together with the archive choice kept in `pendingArchive` from the
// first try, so that choice is not lost to the warning.
void ComposeWindowModel::send(bool archive) { view_->send(archive, false); }
void ComposeWindowModel::sendAnyway() { view_->send(view_->pendingArchive, true); }
void ComposeWindowModel::editRecipients() { view_->editRecipientProblem(); }

// Clears everything a banner can come from. Clearing just the one on screen could let the next one
// appear in its place.
void ComposeWindowModel::dismissBanner() {
    view_->attachmentWarning.reset();
    view_->showRecipientProblems = false;
    view_->error.reset();
    Q_EMIT changed();
}

void ComposeWindowModel::saveDraft() { view_->saveDraft(true); }

QString ComposeWindowModel::statusText() const {
    return qs(view_->statusText([](Date at) { return shortTime(at); }));
}

bool ComposeWindowModel::statusFailed() const { return view_->saveState.kind == ComposeView::SaveState::Kind::failed; }

// The names are shared with the interface, and onCommandReturn compares with
// "forgottenAttachment", so renaming one here would quietly change what Ctrl+Return does.
QString ComposeWindowModel::bannerKind() const {
    const auto banner = view_->banner();
    if (!banner) return {};
    switch (banner->kind) {
        case ComposeView::Banner::Kind::forgottenAttachment: return QStringLiteral("forgottenAttachment");
        case ComposeView::Banner::Kind::recipientProblems: return QStringLiteral("recipientProblems");
        case ComposeView::Banner::Kind::error: return QStringLiteral("error");
    }
    return {};
}

QString ComposeWindowModel::bannerText() const {
    const auto banner = view_->banner();
    return banner ? qs(banner->text) : QString();
}

QString ComposeWindowModel::toProblems() const { return qs(view_->recipientProblems("to")); }
QString ComposeWindowModel::ccProblems() const { return qs(view_->recipientProblems("cc")); }
QString ComposeWindowModel::bccProblems() const { return qs(view_->recipientProblems("bcc")); }

// --- Life and the close guard ---------------------------------------------------------------------

void ComposeWindowModel::connectEditor() {
    // Loads the editor from the draft. The body is settled first, because the content taken below
    // must be the settled one.
    view_->settleBody();
    std::vector<OutgoingAttachment> images;
    for (const auto& image : view_->inlineImages) images.push_back(*image);
    // The editor shares the window's copy of the content: loading copies no body of megabytes.
    shown_ = view_->currentContent();
    // Both pointers made below point into this content and share its ownership. The editor can
    // keep using the body after `shown_` has moved on to a newer copy, and the old one is freed
    // when its last user lets go. Without a rich document a null pointer is passed.
    const auto& content = shown_;
    editor_->load(*content->format, std::shared_ptr<const std::string>(content, &content->body),
                  content->rich ? std::shared_ptr<const RichDocument>(content, &*content->rich) : nullptr,
                  std::move(images));
}

QObject* ComposeWindowModel::editorObject() const { return editor_.get(); }
QObject* ComposeWindowModel::linkObject() const { return link_.get(); }
QObject* ComposeWindowModel::fromObject() const { return from_.get(); }

// The numbers are positions in `kFormats` of chooseFormat(): 0 rich, 1 plain, 2 Markdown. Both
// have to keep the same order.
int ComposeWindowModel::formatIndex() const {
    switch (editor_->format()) {
        case ComposeFormat::rich: return 0;
        case ComposeFormat::plain: return 1;
        case ComposeFormat::markdown: return 2;
    }
    return 0;
}

QString ComposeWindowModel::formatNote() const {
    switch (editor_->format()) {
        case ComposeFormat::rich: return {};
        case ComposeFormat::plain: return QStringLiteral("Sent as plain text only. Images become attachments.");
        case ComposeFormat::markdown:
            return QStringLiteral("Sent as formatted mail, with your Markdown as the plain-text version.");
    }
    return {};
}

QString ComposeWindowModel::formatName() const {
    switch (editor_->format()) {
        case ComposeFormat::rich:
            return QStringLiteral("Rich Text");
        case ComposeFormat::plain:
            return QStringLiteral("Plain Text");
        case ComposeFormat::markdown:
            return QStringLiteral("Markdown");
    }
    return {};
}

QString ComposeWindowModel::linkHelp() const {
    return editor_->link().isEmpty() ? QStringLiteral("Add Link (Ctrl+Shift+K)") : QStringLiteral("Edit Link (Ctrl+Shift+K)");
}

bool ComposeWindowModel::formatMenuEnabled() const {
    return editor_->format() == ComposeFormat::rich && !view_->sending && !view_->finished;
}

// Switches the body to another format. The order matters: pending typing goes into the draft under
// the old format, then the draft's format changes, then the editor converts, and the converted
// body is flushed into the draft before edited() has it saved.
void ComposeWindowModel::chooseFormat(int index) {
    static constexpr ComposeFormat kFormats[] = {ComposeFormat::rich, ComposeFormat::plain, ComposeFormat::markdown};
    // Choosing the current format again does nothing, so the body is not converted needlessly, and
    // a message being sent keeps its format.
    if (index < 0 || index >= 3 || kFormats[index] == editor_->format() || view_->sending) return;
    const ComposeFormat format = kFormats[index];
    editor_->flushPendingChange();
    // The switch hands the converted body back through onChange; the format must be set first so
    // a rich body is taken in as rich.
    const ComposeFormat before = *view_->draft.format;
    view_->draft.format = format;
    // A draft that is no longer rich must not keep its old rich document beside the new text. The
    // old format is read beforehand, as the line above has already overwritten it.
    if (before == ComposeFormat::rich && format != ComposeFormat::rich) view_->draft.rich.reset();
    auto left = editor_->switchFormat(format);
    view_->formatSwitched(format, std::move(left));
    editor_->flushPendingChange();
    // The choice also becomes the preferred format, stored in the defaults if the store has them.
    if (const auto& defaults = services_.store->environment().defaults)
        PreferenceAccessors::setPreferredComposeFormat(*defaults, format);
    link_->close();
    edited();
}

QStringList ComposeWindowModel::templateNames() const {
    QStringList names;
    for (const auto& t : services_.store->books().templates) names << qs(t.name);
    return names;
}

QObject* ComposeWindowModel::templateFillObject() const { return fill_.get(); }

void ComposeWindowModel::pickTemplate(int index) {
    const auto& templates = services_.store->books().templates;
    if (index < 0 || static_cast<std::size_t>(index) >= templates.size()) return;
    pickTemplate(templates[static_cast<std::size_t>(index)], std::nullopt);
}

// Looks for the draft's account by its ID. A draft without one takes the first account, as
// `!account` holds only until one is found. An ID that matches no account leaves it empty, and the
// values are made without one.
std::map<std::string, std::string> ComposeWindowModel::automaticTemplateValues() const {
    std::optional<MailAccount> account;
    for (const auto& a : services_.store->accounts())
        if (view_->draft.accountID ? a.id == *view_->draft.accountID : !account) account = a;
    return TemplateValues::automatic(view_->draft, account, services_.store->environment().clock->now());
}

// Applies the template at once if the known values fill every blank. Otherwise the range is put
// aside, the sheet asks for the rest, and its onInsert continues in applyTemplate() with the same
// range.
void ComposeWindowModel::pickTemplate(const MailTemplate& picked, std::optional<std::pair<int, int>> range) {
    const auto values = automaticTemplateValues();
    if (TemplateValues::unfilledBlanks(picked, values).empty()) return applyTemplate(picked, values, range);
    // Stored even when empty, which overwrites a range left from an earlier pick.
    pendingTemplateRange_ = range;
    fill_->open(picked, values);
}

// With a range the template replaces that part of the body; without one it goes to the top. A
// subject the person wrote is kept in both cases.
void ComposeWindowModel::applyTemplate(const MailTemplate& picked, const std::map<std::string, std::string>& values,
                                       std::optional<std::pair<int, int>> range) {
    const auto subject = TemplateEngine::render(picked.subject, values);
    const auto body = TemplateEngine::render(picked.body, values);
    if (range) {
        if (view_->draft.subject.empty() && !subject.empty()) view_->draft.subject = subject;
        editor_->insertTemplate(body, range->first, range->second);
    } else {
        // The template's own subject with its blanks still open counts as not written by the
        // person, so the filled-in one may replace it.
        if (view_->draft.subject.empty() || view_->draft.subject == picked.subject) view_->draft.subject = subject;
        // A template applied again replaces its own unfilled text at the top.
        const QString unrendered = qs(picked.body);
        if (!unrendered.isEmpty() && editor_->text().startsWith(unrendered))
            editor_->replaceText(0, static_cast<int>(unrendered.size()), body);
        else
            editor_->replaceText(0, 0, body + "\n\n");
    }
    // Brings the inserted text into the draft at once, so the fields and the autosave that follow
    // work with the body as it now stands.
    editor_->flushPendingChange();
    Q_EMIT fieldsChanged();
    edited();
}

void ComposeWindowModel::editTemplates() {
    SettingsRouter::shared().requestPlace(SettingsPane::writing, SettingID::templates);
    if (services_.openSettings) services_.openSettings();
}

// Three conditions: a store, writing help turned on (a setting never made counts as off), and a
// provider. For the last it is enough that one of the two features is routed away from this
// computer.
bool ComposeWindowModel::rewriteOffered() const {
    if (!services_.store) return false;
    const auto& defaults = services_.store->environment().defaults;
    if (!defaults || !defaults->boolean(AppDefaults::aiWritingHelpKey).value_or(false)) return false;
    // No language model runs on this computer: only a provider the person set up can rewrite.
    const auto& settings = services_.store->aiSettings();
    return settings && (!settings->route(AIFeature::rewrite).isOnDevice() || !settings->route(AIFeature::replyIdeas).isOnDevice());
}

bool ComposeWindowModel::rewriting() const { return rewriter_->rewriting(); }

QString ComposeWindowModel::rewriteTitle() const {
    return rewriting() ? QStringLiteral("Rewriting\u2026") : QStringLiteral("Rewrite");
}

QVariantMap ComposeWindowModel::sendBarForms(double room, double chipsFull, double chipsCompact,
                                             double toolsFull, double toolsCompact) const {
    const auto forms = SendBarForms::fitting({room, chipsFull, chipsCompact, toolsFull, toolsCompact});
    return {{QStringLiteral("chipsFull"), forms.chipsFull}, {QStringLiteral("toolsFull"), forms.toolsFull}};
}

// `style` is a position in allRewriteStyles, and others are ignored, as is a request after the
// message is finished. A request during a running rewrite is turned down by the rewriter itself.
void ComposeWindowModel::rewrite(int style) {
    if (style < 0 || style >= static_cast<int>(OnDeviceAI::allRewriteStyles.size()) || view_->finished) return;
    rewriter_->rewrite(OnDeviceAI::allRewriteStyles[static_cast<std::size_t>(style)]);
}

void ComposeWindowModel::openLinkPopover() {
    if (link_->open()) Q_EMIT changed();
}

// Prepares the window the first time it shows, and returns at once on later calls, so files are
// not added twice and the journal is not restored over newer text. The draft is prepared before
// the editor is loaded from it.
void ComposeWindowModel::appeared() {
    if (view_->appeared) return;
    if (safety_) safety_->appeared();
    view_->prepareOnFirstAppearance();
    connectEditor();
    // A message made from a template with blanks opens on the sheet, the known ones filled in.
    if (auto made = std::exchange(view_->templateToFill, std::nullopt)) fill_->open(*made, automaticTemplateValues());
    // A reply starts in the body, a new message in the To field.
    bodyFocusPending_ = !view_->focus;
    if (services_.journal) {
        // The journal's copy comes back on its executor; it is applied on the main one.
        services_.journal->entry(view_->draft.id, [main = services_.store->environment().main,
                                                    alive = std::weak_ptr<bool>(alive_),
                                                    self = this](std::optional<DraftJournalPort::Restored> entry) {
            asio::post(main, [entry = std::move(entry), alive, self] {
                // The window may have closed while the journal was read. `alive` is tested first,
                // because `self` may be used only if it has not expired.
                if (alive.expired() || !self->safety_) return;
                // Lets the restore be recognized as a real change. If the journal held nothing
                // new, the editor is not loaded again and no save is scheduled.
                const auto before = self->view_->currentSnapshot();
                self->safety_->restore(entry);
                // The editor shows what the next autosave will save: the restored copy.
                // A restored copy is an edit like any other: it is saved 4 s later.
                if (self->view_->currentSnapshot() != before) {
                    self->connectEditor();
                    self->view_->scheduleAutosave();
                }
                self->viewChanged();
            });
        });
    }
    // The files the window was opened with wait until now, because adding them changes state the
    // window has just prepared. The list is then emptied, as it has done its work.
    addFiles(files_, true);
    files_.clear();
    Q_EMIT changed();
}

bool ComposeWindowModel::confirmDiscard() const { return view_->confirmDiscard; }

// True lets the window close. With unsaved changes it answers no and raises the question once;
// further tries to close while it is open do not raise it again. The window closes later, through
// closeNow from answerClose().
bool ComposeWindowModel::shouldClose() {
    if (closeConfirmed_ || !view_->needsSave()) return true;
    if (!askingToSave_) {
        askingToSave_ = true;
        Q_EMIT changed();
    }
    return false;
}

// Takes the choice by its position in closeChoices(), and 2 for staying in the window. Save needs
// no step of its own: the close is confirmed and closed() makes the last save. An answer without
// an open question is ignored.
void ComposeWindowModel::answerClose(int answer) {
    if (!askingToSave_) return;
    askingToSave_ = false;
    if (answer == 2) return Q_EMIT changed();
    if (answer == 1) {
        // Nothing is saved: the window ends without its last save, and its journal copy goes.
        view_->finished = true;
        if (safety_) safety_->dontSave();
    }
    // Confirmed before closeNow goes out, or shouldClose() would find the unsaved changes again
    // and ask a second time.
    closeConfirmed_ = true;
    Q_EMIT changed();
    Q_EMIT closeNow();
}

void ComposeWindowModel::requestDiscard() {
    if (!view_->sending) view_->requestDiscard();
}

// The draft is discarded first, then the journal's copy goes too, so the message does not come
// back at the next start.
void ComposeWindowModel::discard() {
    view_->discard();
    if (safety_) safety_->dontSave();
}

void ComposeWindowModel::keepEditing() {
    view_->confirmDiscard = false;
    Q_EMIT changed();
}

// Makes the last save once, however often it is called: the window's close and the destructor both
// may get here. A window that never appeared has nothing to save. The save comes before the
// journal is told that the window has left.
void ComposeWindowModel::closed() {
    if (left_ || !view_->appeared) return;
    left_ = true;
    // Also at a quit, which closes the open windows first and waits for their saves; the journal
    // keeps its copy for the next start meanwhile.
    view_->saveOnDisappear();
    if (safety_) safety_->left();
}

}  // namespace corvane
