#pragma once
// What the launch does for the files the app keeps: once the store exists (looked for 40 times,
// a quarter of a second apart) its mail cache is narrowed to owner-only and marked as a cache
// folder, off the main thread; and every hour the copies of opened attachments older than six
// hours are removed. The work runs on a pool of its own, joined when this object goes.
#include <memory>

#include <QObject>
#include <QThreadPool>
#include <QTimer>

namespace corvane {

class AppStore;

class SecurityHousekeeping : public QObject {
public:
    explicit SecurityHousekeeping(AppStore& store, QObject* parent = nullptr);
    ~SecurityHousekeeping() override;

    // Once per process, at the end of the launch.
    void start();

private:
    void protectCacheWhenTheStoreExists(int checksLeft);

    AppStore& store_;
    QThreadPool pool_;
    QTimer sweep_;
    bool started_ = false;
};

}  // namespace corvane
