/*
 * Fills a square table with random values once, then answers each query by blending the four table
 * values around the point, repeated at finer scales and averaged. The same seed gives the same
 * surface, and queries change nothing.
 */
#include "ValueNoise.h"

#include "Random.h"

#include <cmath>

ValueNoise::ValueNoise(std::uint64_t seed, double cellSize, int octaves)
    : m_values(kSize * kSize), m_cellSize(cellSize), m_octaves(octaves) {
    Random rng(seed);
    for (double& v : m_values)
        v = rng.uniform();
}

double ValueNoise::lattice(int x, int y) const {
    // The mask wraps because kSize is a power of two, and it works for negative indices too: -1
    // becomes 255.
    return m_values[std::size_t((y & (kSize - 1)) * kSize + (x & (kSize - 1)))];
}

double ValueNoise::single(double x, double y) const {
    // floor rather than a cast, so negative positions work: -0.25 lies in cell -1 at fraction
    // 0.75.
    const double fx = std::floor(x);
    const double fy = std::floor(y);
    const int ix = int(fx);
    const int iy = int(fy);
    // Flat at 0 and 1, so neighbouring cells join without a visible crease; 0.25 becomes about
    // 0.16.
    auto smooth = [](double t) { return t * t * (3.0 - 2.0 * t); };
    const double tx = smooth(x - fx);
    const double ty = smooth(y - fy);
    const double top = lattice(ix, iy) + (lattice(ix + 1, iy) - lattice(ix, iy)) * tx;
    const double bottom =
        lattice(ix, iy + 1) + (lattice(ix + 1, iy + 1) - lattice(ix, iy + 1)) * tx;
    return top + (bottom - top) * ty;
}

double ValueNoise::at(double x, double y) const {
    double sum = 0.0;
    double weight = 0.5;
    double total = 0.0;
    double scale = 1.0 / m_cellSize;
    for (int o = 0; o < m_octaves; ++o) {
        // Offset each octave so lattice points do not line up.
        sum += weight * single(x * scale + 17.3 * o, y * scale + 31.7 * o);
        total += weight;
        weight *= 0.5;
        scale *= 2.0;
    }
    // Three octaves weigh 0.5 + 0.25 + 0.125 = 0.875; dividing by that restores the full range. At
    // least one octave is needed, or this is 0 / 0.
    return sum / total;
}
