#pragma once

#include <cstdint>

// Deterministic pseudo-random numbers (SplitMix64). The standard library's
// distributions differ between implementations; this does not, so the
// photograph comes out bit for bit the same wherever it is drawn.
class Random {
public:
    explicit Random(std::uint64_t seed) : m_state(seed) {}

    std::uint64_t next();
    double uniform(); // [0, 1)
    double uniform(double lo, double hi);
    double normal();  // mean 0, deviation 1
    int below(int n); // [0, n)

private:
    std::uint64_t m_state;
};
