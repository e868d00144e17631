/*
 * Builds and starts the runner on the main thread once launching has finished and, on terminate,
 * stops it before posting the stop of the main context, so that handlers already queued still run.
 */
#include "HelperAppDelegate.h"

#include <asio/post.hpp>

#include <cstdio>
#include <cstdlib>
#include <utility>

#include "HelperRunner.h"

namespace corvane {

HelperAppDelegate::HelperAppDelegate(asio::io_context& mainContext,
                                     std::function<HelperServices()> makeServices)
    : context_(mainContext), makeServices_(std::move(makeServices)) {}

HelperAppDelegate::~HelperAppDelegate() {
    // Null when launching never finished.
    if (runner_) runner_->stop();
}

void HelperAppDelegate::applicationDidFinishLaunching() {
    if (!context_.get_executor().running_in_this_thread()) {
        std::fputs("Corvane_Helper: launching finished off the main thread\n", stderr);
        std::abort();
    }
    HelperServices services = makeServices_();
    // The callback keeps a bare `this`, so the delegate must outlive the runner's use of it.
    services.terminate = [this] { terminate(); };
    runner_ = HelperRunner::create(context_.get_executor(), std::move(services));
    runner_->start();
}

void HelperAppDelegate::terminate() {
    if (runner_) runner_->stop();
    // The pass that asked finishes first; then nothing is left to run and the process ends.
    asio::post(context_, [this] { context_.stop(); });
}

}  // namespace corvane
