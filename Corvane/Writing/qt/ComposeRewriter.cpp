#include "Writing/qt/ComposeRewriter.h"

#include "Support/Text.h"
#include "Writing/core/ComposeView.h"
#include "Writing/qt/ComposeEditorController.h"

namespace corvane {

ComposeRewriter::ComposeRewriter(ComposeEditorController& editor, Port port) : editor_(editor), port_(std::move(port)) {}

std::string ComposeRewriter::authoredText() const {
    const auto [location, length] = editor_.authoredRange();
    return editor_.text().mid(location, length).toStdString();
}

bool ComposeRewriter::rewrite(OnDeviceAI::RewriteStyle style) {
    if (rewriting_ || !port_) return false;
    const int location = editor_.authoredRange().first;
    const std::string authored = authoredText();
    const std::string sent = ComposeView::rewritableText(authored);
    if (text::trimWhitespaceAndNewlines(sent).empty()) return false;
    const auto sentLength = static_cast<int>(QString::fromStdString(sent).size());
    rewriting_ = true;
    if (onChange) onChange();
    std::weak_ptr<bool> alive = alive_;
    port_(sent, style, [this, alive, authored, location, sentLength](Answer answer) {
        if (alive.expired()) return;
        answered(authored, location, sentLength, std::move(answer));
    });
    return true;
}

void ComposeRewriter::answered(const std::string& authored, int location, int sentLength, Answer answer) {
    rewriting_ = false;
    if (!answer) {
        if (onError) onError(answer.error());
    } else if (!answer->empty() && editor_.authoredRange().first == location && authoredText() == authored) {
        editor_.replaceText(location, sentLength, *answer);
        editor_.flushPendingChange();
    }
    if (onChange) onChange();
}

}  // namespace corvane
