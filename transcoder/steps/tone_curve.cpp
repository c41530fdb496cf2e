// SPDX-License-Identifier: GPL-3.0-or-later
#include "tone_curve.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstdint>

namespace {

// SMPTE ST 2084's constants.
constexpr double kM1 = 0.1593017578125;
constexpr double kM2 = 78.84375;
constexpr double kC1 = 0.8359375;
constexpr double kC2 = 18.8515625;
constexpr double kC3 = 18.6875;
constexpr double kPqPeakNits = 10000.0;

// ARIB STD-B67's constants.
constexpr double kHlgA = 0.17883277;
constexpr double kHlgB = 0.28466892;
constexpr double kHlgC = 0.55991073;

// The table: light from 2^kLowestExponent up to 2^(kHighestExponent+1), each octave in
// 2^kMantissaBits steps (0.4 % apart: the factor changes far more slowly than that).
constexpr int kLowestExponent = -14;
constexpr int kHighestExponent = 8;
constexpr int kMantissaBits = 8;
// Shifting a float's bits right by this keeps its exponent and top 8 mantissa bits, so consecutive
// indices are consecutive steps, running on across octave boundaries.
constexpr int kShift = 23 - kMantissaBits;

uint32_t Bits(float value) {
    return std::bit_cast<uint32_t>(value);
}

uint32_t FirstIndexBits() {
    return Bits(std::ldexp(1.0F, kLowestExponent)) >> kShift;
}

} // namespace

// Clamps the code to [0, 1]: at 1, p is 1 and both 1 - kC1 and kC2 - kC3 equal 0.1640625, so the
// result is exactly 10,000 nits.
double PqToNits(double code) {
    code = std::clamp(code, 0.0, 1.0);
    const double p = std::pow(code, 1.0 / kM2);
    return kPqPeakNits * std::pow(std::max(p - kC1, 0.0) / (kC2 - kC3 * p), 1.0 / kM1);
}

double NitsToPq(double nits) {
    const double y = std::pow(std::clamp(nits / kPqPeakNits, 0.0, 1.0), kM1);
    return std::pow((kC1 + kC2 * y) / (1.0 + kC3 * y), kM2);
}

double HlgToSceneLight(double code) {
    code = std::clamp(code, 0.0, 1.0);
    // Both branches meet at 0.5, where each gives 1/12.
    if (code <= 0.5) {
        return code * code / 3.0;
    }
    return (std::exp((code - kHlgC) / kHlgA) + kHlgB) / 12.0;
}

double HlgSystemGamma(double displayPeakNits) {
    // At 1,000 nits the logarithm is 0, leaving 1.2; a brighter display gets a higher gamma.
    return 1.2 + 0.42 * std::log10(displayPeakNits / 1000.0);
}

ToneCurve::ToneCurve(double sourcePeakNits, double targetPeakNits) {
    // Written negated so that a NaN peak also leaves the curve as the identity.
    if (!(sourcePeakNits > targetPeakNits) || !(targetPeakNits > 0)) {
        return;
    }
    m_identity = false;
    m_sourcePq = NitsToPq(sourcePeakNits);
    // Below 1 here, since the target is below the source.
    m_maxLum = NitsToPq(targetPeakNits) / m_sourcePq;
    // For example, maxLum 0.5 gives a knee of 0.25; a maxLum under 1/3 gives a knee of 0, so the
    // whole range bends.
    m_knee = std::max(1.5 * m_maxLum - 0.5, 0.0);
}

double ToneCurve::kneeNits() const {
    return m_identity ? 1e300 : PqToNits(m_knee * m_sourcePq);
}

double ToneCurve::Map(double nits) const {
    if (m_identity || !(nits > 0)) {
        return std::max(nits, 0.0);
    }
    const double e = NitsToPq(nits) / m_sourcePq;
    if (e <= m_knee) {
        return nits;
    }
    // The clamp sends light past the source's peak to t = 1, and so to maxLum.
    const double t = std::min((e - m_knee) / (1.0 - m_knee), 1.0);
    const double t2 = t * t;
    const double t3 = t2 * t;
    const double span = 1.0 - m_knee;
    // A Hermite spline from the knee to maxLum, leaving the knee with slope 1 and arriving flat.
    const double mapped =
        (2 * t3 - 3 * t2 + 1) * m_knee + (t3 - 2 * t2 + t) * span + (-2 * t3 + 3 * t2) * m_maxLum;
    return PqToNits(mapped * m_sourcePq);
}

ToneTable::ToneTable(const ToneCurve& curve, double whiteNits) {
    const uint32_t first = FirstIndexBits();
    // 23 octaves of 256 steps each: 5,888 entries.
    const size_t count = static_cast<size_t>(kHighestExponent - kLowestExponent + 1)
                         << kMantissaBits;
    m_factors.resize(count, 1.0F);
    auto factorAt = [&](double light) {
        return light > 0 ? static_cast<float>(curve.Map(light * whiteNits) / whiteNits / light)
                         : 1.0F;
    };
    for (size_t i = 0; i < count; ++i) {
        // The middle of the step's range of light.
        const uint32_t bits = ((first + static_cast<uint32_t>(i)) << kShift) | (1U << (kShift - 1));
        m_factors[i] = factorAt(std::bit_cast<float>(bits));
    }
    m_first = first;
    m_lowest = std::ldexp(1.0F, kLowestExponent);
    m_below = factorAt(m_lowest);
    const double end = std::ldexp(1.0, kHighestExponent + 1);
    m_endLight = static_cast<float>(curve.Map(end * whiteNits) / whiteNits);
}

float ToneTable::Factor(float light) const {
    // The negated test also sends NaN to m_below.
    if (!(light >= m_lowest)) {
        return m_below;
    }
    // The unsigned difference is at or past the size for light beyond the table's last octave.
    const uint32_t offset = (Bits(light) >> kShift) - m_first;
    // Light past the table's end, far beyond what PQ or HLG can carry, goes to the curve's top.
    return offset < m_factors.size() ? m_factors[offset] : m_endLight / light;
}
