/*
 * Moves the link's callbacks, and the completions of send, from the link's thread to the main
 * executor as posted closures. The constructor wires the callbacks, post guards each closure with
 * a shared alive flag, and the destructor clears that flag before it ends the link's thread.
 */
#include "MailStore/core/NotchBridge.h"

#include <utility>

#include <asio/post.hpp>

#include "Platform/DefaultsDomain.h"

namespace corvane {

NotchBridgeLink::Setup NotchBridge::systemSetup() {
    return {.socket = NotchBridgeLink::defaultSocket(),
            .peerExecutable = std::filesystem::path(notchAppExecutable),
            .appVersion = std::nullopt};
}

// executable_ is declared before link_, so it is copied from setup before setup is moved into the
// link.
NotchBridge::NotchBridge(asio::any_io_executor main, std::shared_ptr<DefaultsDomain> defaults,
                         NotchBridgeLink::Setup setup)
    : main_(std::move(main)), defaults_(std::move(defaults)), executable_(setup.peerExecutable),
      link_(std::make_unique<NotchBridgeLink>(std::move(setup))) {
    link_->onEvent = [this](const std::string& id, BridgeEvent event) {
        // The id is captured by copy because the hop runs after this callback, and its reference,
        // may have ended.
        post([this, id, event] { onEvent(id, event); });
    };
    link_->onLost = [this](const std::vector<std::string>& ids) {
        post([this, ids] { onLost(ids); });
    };
    link_->onState = [this](std::optional<BridgeState> state) {
        post([this, state] {
            state_ = state;
            if (state == BridgeState::paired && defaults_) (void)defaults_->set(pairedOnceKey, true);
        });
    };
}

// The link goes first: its thread ends before the hops it posted find the bridge gone.
NotchBridge::~NotchBridge() {
    *alive_ = false;
    link_.reset();
}

void NotchBridge::post(std::function<void()> work) {
    // The closure holds the flag weakly: one that comes up after the destructor finds it false or
    // gone and does nothing.
    asio::post(main_, [alive = std::weak_ptr<bool>(alive_), work = std::move(work)] {
        if (const auto live = alive.lock(); live && *live) work();
    });
}

void NotchBridge::send(BridgeMessage message, std::function<void(bool delivered)> completion) {
    link_->send(std::move(message), [this, completion = std::move(completion)](bool delivered) {
        post([completion, delivered] { completion(delivered); });
    });
}

bool NotchBridge::notchAppRunning() const { return NotchBridgeLink::peerRunning(executable_); }

}  // namespace corvane
