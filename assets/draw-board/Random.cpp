/*
 * Each draw advances m_state by a fixed step and scrambles the result, so a value depends on the
 * seed and on how many draws came before it.
 */
#include "Random.h"

#include <cmath>
#include <numbers>

std::uint64_t Random::next() {
    std::uint64_t z = (m_state += 0x9E3779B97F4A7C15ull);
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
    return z ^ (z >> 31);
}

double Random::uniform() {
    // The top 53 bits fit a double exactly; the largest result is 1 - 2^-53, so 1 is not reached.
    return double(next() >> 11) * 0x1.0p-53;
}

double Random::uniform(double lo, double hi) {
    return lo + (hi - lo) * uniform();
}

// Box-Muller transform; each call uses up two draws.
double Random::normal() {
    // Turns [0, 1) into (0, 1], because log(0) would be infinite.
    const double u1 = 1.0 - uniform();
    const double u2 = uniform();
    return std::sqrt(-2.0 * std::log(u1)) * std::cos(2.0 * std::numbers::pi * u2);
}

int Random::below(int n) {
    // n must be positive; zero would divide by zero.
    return int(next() % std::uint64_t(n));
}
