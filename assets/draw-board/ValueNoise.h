#pragma once

#include <cstdint>
#include <vector>

// Smooth 2-D value noise on a wrapping lattice, summed over octaves: the
// slow mottling of solder mask, plastic and metal surfaces.
class ValueNoise {
public:
    ValueNoise(std::uint64_t seed, double cellSize, int octaves);

    double at(double x, double y) const; // roughly [0, 1]

private:
    double lattice(int x, int y) const;
    double single(double x, double y) const;

    static constexpr int kSize = 256;
    std::vector<double> m_values;
    double m_cellSize;
    int m_octaves;
};
