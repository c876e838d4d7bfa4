#pragma once

// The one generator of the evaluation's random draws: splitmix64 (Steele, Lea and Flood, 2014),
// small enough that a check in another language repeats its draws exactly. Each user starts
// its own stream from --seed and an index (streamSeed), so that what it draws depends on the
// seed and that index alone, never on which thread draws it.

#include <cstddef>
#include <cstdint>

// splitmix64's output function.
constexpr std::uint64_t splitMix64Mix(std::uint64_t z) {
    z = (z ^ (z >> 30U)) * 0xBF58476D1CE4E5B9U;
    z = (z ^ (z >> 27U)) * 0x94D049BB133111EBU;
    return z ^ (z >> 31U);
}

// The start of stream `index` of `seed`: mix(mix(seed) xor index).
constexpr std::uint64_t streamSeed(std::uint64_t seed, std::uint64_t index) {
    return splitMix64Mix(splitMix64Mix(seed) ^ index);
}

class SplitMix64 {
  public:
    explicit SplitMix64(std::uint64_t state) : state_(state) {}

    // The state grows by 0x9E3779B97F4A7C15 before each output.
    std::uint64_t next() {
        state_ += 0x9E3779B97F4A7C15U;
        return splitMix64Mix(state_);
    }

    // Uniform over 0 to n - 1 (n > 0): the next output x, drawn again while x < 2^64 mod n,
    // gives x mod n, without the bias of a plain modulo.
    std::size_t below(std::size_t n) {
        const std::uint64_t bound = n;
        const std::uint64_t rejected = (0 - bound) % bound;  // 2^64 mod n
        std::uint64_t x = next();
        while (x < rejected) {
            x = next();
        }
        return static_cast<std::size_t>(x % bound);
    }

    // Uniform in [0, 1): the top 53 bits of the next output times 2^-53.
    double unit() { return static_cast<double>(next() >> 11U) * 0x1p-53; }

    // Uniform in [-bound, bound): -bound + 2 bound unit().
    double symmetric(double bound) { return -bound + 2.0 * bound * unit(); }

  private:
    std::uint64_t state_;
};
