#pragma once
// The people the person writes to most, for the front page: at most five addresses, best first,
// ranked from the cached copies of every account's Sent folder (the own addresses left out). A
// load is skipped while the accounts and their Sent folders are those of the last one, unless
// forced; the reading and ranking run in the background, and only the newest load's result is
// taken, so one that finishes late never replaces a newer list.
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include <QObject>

#include "Kit/core/LatestLoad.h"
#include "MIME/MailAddress.h"

namespace corvane {

class MailStore;

class FrequentPeopleModel : public QObject {
    Q_OBJECT
public:
    explicit FrequentPeopleModel(QObject* parent = nullptr);
    ~FrequentPeopleModel() override;

    const std::vector<MailAddress>& people() const { return people_; }
    // The account ids in order, then "<account id>/<Sent path>" for each account with a Sent folder.
    static std::vector<std::string> keyOf(const MailStore& store);
    void load(MailStore& store, bool force);
    // How many loads were started (for tests).
    int started() const { return started_; }

Q_SIGNALS:
    void changed();

private:
    std::vector<MailAddress> people_;
    std::optional<std::vector<std::string>> loadedFor_;
    LatestLoad latest_;
    int started_ = 0;
};

}  // namespace corvane
