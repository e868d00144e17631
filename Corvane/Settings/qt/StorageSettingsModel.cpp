/*
 * Turns the storage controller's measurements and the store's accounts into rows, texts and
 * choices for a settings page. Signals from the controller and from the accounts are passed on as
 * changed(), upon which the view reads everything again. Showing the page attaches the store and
 * starts a measurement. Clearing takes two steps: askClear() remembers an account, then
 * confirmClear() or cancelClear() settles it.
 */
#include "Settings/qt/StorageSettingsModel.h"

#include <QVariantMap>

#include <algorithm>

#include "Accounts/StorageFormat.h"
#include "Accounts/StorageLimit.h"
#include "MailStore/core/MailStore.h"
#include "MailStore/core/StorageController.h"

namespace corvane {

namespace {

QString sizeText(std::int64_t bytes) { return QString::fromStdString(StorageFormat::bytes(bytes)); }

// Gives null for an unknown ID, which confirmTitle() answers with its general wording.
const MailAccount* accountWithID(const MailStore& store, const Uuid& id) {
    for (const MailAccount& account : store.accounts())
        if (account.id == id) return &account;
    return nullptr;
}

}  // namespace

StorageSettingsModel::StorageSettingsModel(std::shared_ptr<StorageController> controller,
                                           std::function<MailStore*()> store, QObject* parent)
    : QObject(parent), controller_(std::move(controller)), store_(std::move(store)),
      accounts_({StoreGroup::accounts}, false, [this] {
          // Account changes always refresh the view, but they start a new measurement only while
          // the page is shown.
          Q_EMIT changed();
          if (shown_) controller_->measure();
      }) {
    // The lambda captures this and the controller is shared, so it may outlive the model. The
    // token is kept so that the destructor can disconnect before the capture dangles.
    controllerToken_ = controller_->changed().connect([this] { Q_EMIT changed(); });
}

StorageSettingsModel::~StorageSettingsModel() { controller_->changed().disconnect(controllerToken_); }

// The order of allCases() is the contract here: limitIndex() and chooseLimit() count positions in
// the same list.
QStringList StorageSettingsModel::limitChoices() const {
    QStringList titles;
    for (const StorageLimit limit : StorageLimit::allCases()) titles << QString::fromUtf8(limit.title().data(), static_cast<int>(limit.title().size()));
    return titles;
}

// Gives -1, no selection, when the current limit is not among the offered cases.
int StorageSettingsModel::limitIndex() const {
    const auto& cases = StorageLimit::allCases();
    const auto found = std::find(cases.begin(), cases.end(), controller_->limit());
    return found == cases.end() ? -1 : static_cast<int>(found - cases.begin());
}

bool StorageSettingsModel::working() const { return controller_->isWorking(); }

// The byte count that fills a whole bar. With a limit of 500 and a largest account of 300 it is
// 500; if the largest is 700, it is 700. Without a limit the largest account fills its bar. The
// result is at least 1, because rows() divides by it.
std::int64_t StorageSettingsModel::barScale(std::optional<std::int64_t> largest, std::optional<std::int64_t> limitBytes) {
    const std::int64_t biggest = largest.value_or(0);
    if (limitBytes) return std::max({biggest, *limitBytes, std::int64_t{1}});
    return biggest > 0 ? biggest : 1;
}

QVariantList StorageSettingsModel::rows() const {
    QVariantList rows;
    const MailStore* store = store_ ? store_() : nullptr;
    if (!store) return rows;
    const auto& usage = controller_->usage();
    std::optional<std::int64_t> largest;
    if (usage)
        for (const auto& [id, entry] : *usage) largest = std::max(largest.value_or(0), entry.total());
    const double scale = static_cast<double>(barScale(largest, controller_->limit().bytes()));
    for (const MailAccount& account : store->accounts()) {
        const QString email = QString::fromStdString(account.email);
        // Stays empty when the account has no entry yet, which keeps "Measuring" apart from a
        // measured size of zero. The fractions use zeros in the meantime.
        std::optional<CacheUsage> measured;
        if (usage)
            if (const auto found = usage->find(account.id); found != usage->end()) measured = found->second;
        const CacheUsage shown = measured.value_or(CacheUsage{});
        // The bodies part first, the index after it, together never past the bar's end.
        const double bodies = std::min(1.0, static_cast<double>(shown.bodies) / scale);
        // With a scale of 1000, bodies of 600 and an index of 200 give 0.6 and min(0.4, 0.2) =
        // 0.2. The index gets at most what the bodies leave over, which also absorbs rounding.
        const double index = std::min(std::max(1.0 - bodies, 0.0), static_cast<double>(shown.index) / scale);
        rows.append(QVariantMap{
            {QStringLiteral("id"), QString::fromStdString(account.id.string())},
            {QStringLiteral("email"), email},
            {QStringLiteral("colorIndex"), store->colorIndex(account.id)},
            {QStringLiteral("sizeText"), measured ? sizeText(shown.total()) : QString()},
            {QStringLiteral("accessibleSize"),
             measured ? sizeText(shown.bodies) + QStringLiteral(" of mail, ") + sizeText(shown.index) + QStringLiteral(" index")
                      : QStringLiteral("Measuring")},
            {QStringLiteral("bodiesFraction"), bodies},
            {QStringLiteral("indexFraction"), index},
            {QStringLiteral("clearEnabled"), measured && shown.bodies > 0 && !controller_->isWorking()},
            {QStringLiteral("clearLabel"), QStringLiteral("Clear Cached Bodies for ") + email},
        });
    }
    return rows;
}

// Empty before the first measurement, while a measurement without entries gives a total of zero.
QString StorageSettingsModel::totalText() const {
    const auto& usage = controller_->usage();
    if (!usage) return {};
    std::int64_t total = 0;
    for (const auto& [id, entry] : *usage) total += entry.total();
    return QStringLiteral("Total ") + sizeText(total);
}

QString StorageSettingsModel::confirmTitle() const {
    QString who = QStringLiteral("this account");
    if (const MailStore* store = store_ ? store_() : nullptr; store && confirmAccount_)
        if (const MailAccount* account = accountWithID(*store, *confirmAccount_)) who = QString::fromStdString(account->email);
    return QStringLiteral("Clear cached mail for ") + who + QStringLiteral("?");
}

// Without a store this returns before setting shown_, so it has to be called again once there is
// one. The controller is given the store before it is asked to measure.
void StorageSettingsModel::shown() {
    MailStore* store = store_ ? store_() : nullptr;
    if (!store) return;
    shown_ = true;
    accounts_.follow(store);
    controller_->attach(*store);
    controller_->measure();
    Q_EMIT changed();
}

// Stops just the measuring on account changes; the model still follows the store and still emits
// changed().
void StorageSettingsModel::hidden() { shown_ = false; }

// An index outside the list, including the -1 of limitIndex(), is ignored.
void StorageSettingsModel::chooseLimit(int index) {
    const auto& cases = StorageLimit::allCases();
    if (index < 0 || index >= static_cast<int>(cases.size())) return;
    controller_->setLimit(cases[static_cast<std::size_t>(index)]);
}

// Clears nothing yet. A second call before the confirmation replaces the remembered account.
void StorageSettingsModel::askClear(const QString& accountID) {
    confirmAccount_ = Uuid::parse(accountID.toStdString());
    Q_EMIT changed();
}

void StorageSettingsModel::confirmClear() {
    // The exchange empties the pending account before the controller is called, so a repeated
    // confirmation clears nothing more.
    if (const auto account = std::exchange(confirmAccount_, std::nullopt)) controller_->clearCachedBodies(*account);
    Q_EMIT changed();
}

void StorageSettingsModel::cancelClear() {
    confirmAccount_.reset();
    Q_EMIT changed();
}

}  // namespace corvane
