#pragma once
// A rewrite of the text the person wrote in a compose body, by the AI provider set up for it.
// Only what was sent is replaced: the part past the provider's limit, or past an inline image,
// stays as it is, and so do the signature, the quoted original and the formatting around the
// rewritten range. A late answer never overwrites newer typing: when the written text changed
// meanwhile, the answer is dropped. One rewrite at a time; main thread only.
#include <expected>
#include <functional>
#include <memory>
#include <string>

#include "MailStore/core/OnDeviceAI.h"

namespace corvane {

class ComposeEditorController;

class ComposeRewriter {
public:
    using Answer = std::expected<std::string, std::string>;
    // Asks for the rewrite; `done` runs on the main thread, at most once.
    using Port = std::function<void(std::string text, OnDeviceAI::RewriteStyle style, std::function<void(Answer)> done)>;

    ComposeRewriter(ComposeEditorController& editor, Port port);

    bool rewriting() const { return rewriting_; }
    // False when nothing was asked: a rewrite is running, or there is no written text to send.
    bool rewrite(OnDeviceAI::RewriteStyle style);

    // The running state switched or the body was replaced.
    std::function<void()> onChange;
    std::function<void(const std::string&)> onError;

private:
    void answered(const std::string& authored, int location, int sentLength, Answer answer);
    std::string authoredText() const;

    ComposeEditorController& editor_;
    Port port_;
    bool rewriting_ = false;
    std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
};

}  // namespace corvane
