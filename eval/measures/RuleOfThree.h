#pragma once

#include <cstddef>
#include <optional>

// The rule of 3: no error in n independent tests bounds the rate at 3 / n with 95 %
// confidence, since (1 - 3/n)^n is about e^-3 = 0.05; at most 1, for n < 3. Only there: once
// an error is seen the intervals say more. Nothing where the rate is not 0 or there is no
// test.
std::optional<double> ruleOfThreeBound(double rate, std::size_t tests);
