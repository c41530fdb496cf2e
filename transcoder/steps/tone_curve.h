// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The tone curve that brings an HDR picture's highlights into the range of an SDR display,
// and the transfer functions it is defined with. Pure arithmetic: no FFmpeg, no zimg.
//
// Light is counted in nits (candela per square metre) here; the colour step works in linear
// light where 1.0 is SDR white at 100 nits.

#include <cstdint>
#include <vector>

// PQ (SMPTE ST 2084): a code value in [0, 1] to nits and back.
double PqToNits(double code);
double NitsToPq(double nits);

// HLG (ARIB STD-B67): a code value in [0, 1] to scene light in [0, 1] (the inverse OETF), and
// the system gamma of a display of the given peak (1.2 at 1,000 nits).
double HlgToSceneLight(double code);
double HlgSystemGamma(double displayPeakNits);

// The BT.2390 EETF, on PQ code values normalised to the source's peak: unchanged up to the
// knee 1.5 maxLum - 0.5 (maxLum: the target's peak on the same scale), then a Hermite spline
// that rolls the highlights off to the target's peak. Black stays black: neither the source
// nor an SDR display is taken to have a raised black level.
class ToneCurve {
public:
    // sourcePeakNits at or below targetPeakNits: the curve changes nothing.
    ToneCurve(double sourcePeakNits, double targetPeakNits);

    // Nits in, nits out: increasing, and never above the target's peak (light past the
    // source's peak, which damage or understated metadata may bring, goes to it too).
    double Map(double nits) const;
    bool identity() const { return m_identity; }
    // Where the curve starts to bend, in nits.
    double kneeNits() const;

private:
    bool m_identity = true;
    double m_sourcePq = 1.0; // the source's peak in PQ
    double m_maxLum = 1.0;   // the target's peak, normalised
    double m_knee = 1.0;     // normalised
};

// The curve as a table over linear light (1.0 = SDR white), read by a float's exponent and
// top mantissa bits: the factor that scales a pixel whose largest channel is `light`. Cheap
// enough for every pixel of every frame, where the curve itself costs several pow() calls.
class ToneTable {
public:
    ToneTable(const ToneCurve& curve, double whiteNits);
    // The factor for a pixel whose largest channel is `light` (>= 0).
    float Factor(float light) const;

private:
    std::vector<float> m_factors;
    uint32_t m_first = 0;    // the index bits of the table's first step
    float m_lowest = 0.0F;   // the light at its start
    float m_below = 1.0F;    // the factor for light darker than that
    float m_endLight = 1.0F; // the curve's value at the table's end
};
