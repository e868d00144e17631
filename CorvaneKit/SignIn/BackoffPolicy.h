#pragma once
// An exponential retry delay with a cap and symmetric random jitter.
#include "SignIn/SyncFailureKind.h"

namespace corvane {

struct BackoffPolicy {
    double base = 0;    // seconds: the delay after the first failure
    double factor = 1;  // multiplier for each further failure
    double cap = 0;     // seconds: the largest delay before jitter
    double jitter = 0;  // the largest relative deviation either way (0.2: up to 20 %)

    // 15 s doubling up to 900 s, ±20 %: network and server failures.
    static const BackoffPolicy network;
    // 120 s doubling up to 1800 s, ±20 %: temporary refusals of sign-in.
    static const BackoffPolicy refusal;

    // `refusal` for temporaryRefusal, `network` for every other kind.
    static const BackoffPolicy& forKind(SyncFailureKind kind);

    // The delay in seconds, never negative, after failure number `attempt` (0 for the first of a
    // run of failures; clamped to 0...30). `random` is a draw from 0 to 1: 0 gives the shortest
    // delay, 0.5 the unjittered one, 1 the longest; values outside are clamped.
    double delay(int attempt, double random) const;

    friend bool operator==(const BackoffPolicy&, const BackoffPolicy&) = default;
};

}  // namespace corvane
