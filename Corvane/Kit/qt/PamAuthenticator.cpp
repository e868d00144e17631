/*
 * Runs each password check as a task on Qt's global thread pool and posts the result back through
 * a receiver object. The receiver lives on the thread that constructed the authenticator, and that
 * thread's event loop runs the callback.
 */
#include "Kit/qt/PamAuthenticator.h"

#include <QMetaObject>
#include <QObject>
#include <QPointer>
#include <QThreadPool>

namespace corvane {

// Lives on the asking thread; answers are queued to it and dropped once it is gone.
class PamAuthenticator::Receiver : public QObject {};

PamAuthenticator::PamAuthenticator(std::optional<std::filesystem::path> configFolder)
    : check_{std::move(configFolder)}, receiver_(new Receiver) {}

PamAuthenticator::~PamAuthenticator() { receiver_->deleteLater(); }

bool PamAuthenticator::canAuthenticate() const { return check_.available(); }

void PamAuthenticator::authenticate(std::string password, std::function<void(Result)> done) {
    QPointer<QObject> receiver(receiver_);
    // The task holds its own check, password and callback instead of this object, so it doesn't
    // depend on the authenticator outliving the check.
    QThreadPool::globalInstance()->start([check = check_, password = std::move(password), receiver,
                                          done = std::move(done)]() mutable {
        auto result = check.check(password);
        std::fill(password.begin(), password.end(), '\0');
        if (!receiver) return;
        // Queued, so the callback never runs on the pool thread.
        QMetaObject::invokeMethod(
            receiver.data(), [done = std::move(done), result = std::move(result)] { done(result); }, Qt::QueuedConnection);
    });
}

}  // namespace corvane
