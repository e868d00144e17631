#include "MailStore/core/TLSPinStore.h"

#include <asio/post.hpp>

#include <algorithm>
#include <utility>
#include <variant>

#include "MailStore/core/KeychainPort.h"
#include "Platform/DefaultsDomain.h"
#include "Protocols/TLSCertificateReport.h"
#include "Protocols/TLSPinRegistry.h"
#include "Protocols/TLSPinStorage.h"
#include "Protocols/TLSPinning.h"

namespace corvane {

std::shared_ptr<TLSPinStore> TLSPinStore::create(asio::any_io_executor main, std::shared_ptr<KeychainPort> keychain,
                                                 std::shared_ptr<DefaultsDomain> defaults, TLSPinRegistry& registry) {
    return std::shared_ptr<TLSPinStore>(
        new TLSPinStore(std::move(main), std::move(keychain), std::move(defaults), registry));
}

TLSPinStore::TLSPinStore(asio::any_io_executor main, std::shared_ptr<KeychainPort> keychain,
                         std::shared_ptr<DefaultsDomain> defaults, TLSPinRegistry& registry)
    : main_(std::move(main)), keychain_(std::move(keychain)), defaults_(std::move(defaults)), registry_(registry) {}

void TLSPinStore::publish() {
    pins_ = registry_.snapshot();
    changed_.emit();
}

void TLSPinStore::load(std::function<void()> done) {
    if (loaded_) {
        if (done) done();
        return;
    }
    if (done) waiting_.push_back(std::move(done));
    if (loading_) return;
    loading_ = true;
    auto endpoints = TLSPinStorage::endpoints(*defaults_);
    readNext(std::move(endpoints), 0, {}, [weak = weak_from_this()] {
        auto self = weak.lock();
        if (!self) return;
        self->loaded_ = true;
        for (auto& waiter : std::exchange(self->waiting_, {})) waiter();
    });
}

void TLSPinStore::readNext(std::vector<std::string> endpoints, std::size_t index,
                           std::map<std::string, std::string> found, std::function<void()> done) {
    if (index >= endpoints.size()) {
        // What was trusted since launch is in the registry already and wins over the stored form.
        TLSPinStorage::install(registry_, std::move(found), registry_.snapshot());
        publish();
        if (done) done();
        return;
    }
    const std::string account = TLSPinStorage::account(endpoints[index]);
    std::weak_ptr<TLSPinStore> weak = weak_from_this();
    keychain_->password(account, [weak, main = main_, endpoints = std::move(endpoints), index, found = std::move(found),
                                  done = std::move(done)](KeychainPort::ReadResult result) mutable {
        asio::post(main, [weak, endpoints = std::move(endpoints), index, found = std::move(found), done = std::move(done),
                          result = std::move(result)]() mutable {
            auto self = weak.lock();
            if (!self) return;
            const std::string& endpoint = endpoints[index];
            if (const auto* item = std::get_if<KeychainPort::Found>(&result)) found[endpoint] = item->secret;
            if (const auto* failed = std::get_if<KeychainPort::Failed>(&result))
                self->unreadable_[endpoint] = KeychainPort::readFailureText(*failed);
            else
                self->unreadable_.erase(endpoint);
            self->readNext(std::move(endpoints), index + 1, std::move(found), std::move(done));
        });
    });
}

void TLSPinStore::trust(const TLSCertificateReport& report, std::function<void(std::optional<std::string>)> done) {
    const std::string endpoint = TLSPinning::endpointKey(report.host, report.port);
    const auto before = registry_.snapshot();
    const auto earlier = before.find(endpoint);
    const std::optional<std::string> previous =
        earlier == before.end() ? std::nullopt : std::optional<std::string>(earlier->second);
    if (auto pinned = registry_.pin(report.fingerprint, report.host, report.port); !pinned) {
        done(pinned.error().description());
        return;
    }
    std::weak_ptr<TLSPinStore> weak = weak_from_this();
    keychain_->setPassword(
        report.fingerprint, TLSPinStorage::account(endpoint), std::nullopt,
        [weak, main = main_, endpoint, previous, host = report.host, port = report.port,
         done = std::move(done)](KeychainPort::WriteResult written) mutable {
            asio::post(main, [weak, endpoint, previous, host, port, written = std::move(written),
                              done = std::move(done)]() mutable {
                auto self = weak.lock();
                if (!self) return;
                if (!written) {
                    // The keyring still holds the earlier fingerprint, if any: so does the registry.
                    if (previous)
                        (void)self->registry_.pin(*previous, host, port);
                    else
                        self->registry_.unpin(host, port);
                    self->publish();
                    done(written.error());
                    return;
                }
                self->unreadable_.erase(endpoint);
                auto list = TLSPinStorage::endpoints(*self->defaults_);
                list.push_back(endpoint);
                std::sort(list.begin(), list.end());
                list.erase(std::unique(list.begin(), list.end()), list.end());
                (void)self->defaults_->set(TLSPinStorage::endpointsKey, list);
                self->publish();
                done(std::nullopt);
            });
        });
}

void TLSPinStore::remove(const std::string& endpoint, std::function<void()> done) {
    const auto colon = endpoint.rfind(':');
    if (colon != std::string::npos && colon + 1 < endpoint.size() &&
        std::all_of(endpoint.begin() + static_cast<std::ptrdiff_t>(colon) + 1, endpoint.end(),
                    [](char c) { return c >= '0' && c <= '9'; }) &&
        endpoint.size() - colon - 1 <= 5) {
        std::string host = endpoint.substr(0, colon);
        if (host.size() >= 2 && host.front() == '[' && host.back() == ']') host = host.substr(1, host.size() - 2);
        registry_.unpin(host, std::stoi(endpoint.substr(colon + 1)));
    }
    std::weak_ptr<TLSPinStore> weak = weak_from_this();
    keychain_->deletePassword(TLSPinStorage::account(endpoint), [weak, main = main_, endpoint, done = std::move(done)] {
        asio::post(main, [weak, endpoint, done] {
            auto self = weak.lock();
            if (!self) return;
            auto list = TLSPinStorage::endpoints(*self->defaults_);
            std::erase(list, endpoint);
            (void)self->defaults_->set(TLSPinStorage::endpointsKey, list);
            self->publish();
            if (done) done();
        });
    });
}

std::set<std::string> TLSPinStore::pinnedFingerprints(const TLSCertificateReport& report) const {
    const auto found = pins_.find(TLSPinning::endpointKey(report.host, report.port));
    if (found == pins_.end()) return {};
    return {found->second};
}

std::optional<std::string> TLSPinStore::unreadableReason(const std::string& host, int port) const {
    const auto found = unreadable_.find(TLSPinning::endpointKey(host, port));
    if (found == unreadable_.end()) return std::nullopt;
    return found->second;
}

void TLSPinStore::readUnreadableAgain(std::function<void()> done) {
    std::vector<std::string> endpoints;
    for (const auto& [endpoint, reason] : unreadable_) endpoints.push_back(endpoint);
    readNext(std::move(endpoints), 0, {}, std::move(done));
}

}  // namespace corvane
