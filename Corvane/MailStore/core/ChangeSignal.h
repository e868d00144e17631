#pragma once
// A small observer list: the change signal of one group of the store's published properties. A
// Qt adapter connects one slot per group and emits its NOTIFY signals from it.
#include <cstddef>
#include <functional>
#include <utility>
#include <vector>

namespace corvane {

class ChangeSignal {
public:
    using Observer = std::function<void()>;

    // Returns a token for disconnect().
    std::size_t connect(Observer observer) {
        observers_.emplace_back(++lastToken_, std::move(observer));
        return lastToken_;
    }
    void disconnect(std::size_t token) {
        std::erase_if(observers_, [token](const auto& entry) { return entry.first == token; });
    }
    // Observers may connect or disconnect others while being told; those see the next change.
    void emit() const {
        const auto observers = observers_;
        for (const auto& [token, observer] : observers) observer();
    }

private:
    std::vector<std::pair<std::size_t, Observer>> observers_;
    std::size_t lastToken_ = 0;
};

}  // namespace corvane
