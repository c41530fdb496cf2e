// SPDX-License-Identifier: GPL-3.0-or-later
// The HDR tone curve and the transfer functions it is defined with, against their published
// values, and the fast table the colour step reads against the curve itself.

#include <cmath>

#include <gtest/gtest.h>

#include "steps/tone_curve.h"

namespace {

TEST(TransferFunctions, MatchTheirPublishedValues) {
    struct Case {
        double nits;
        double pq;
    };
    // SMPTE ST 2084's table of reference values.
    for (const Case c : {Case{0.0, 0.0}, Case{100.0, 0.5081}, Case{203.0, 0.5806},
                         Case{1000.0, 0.7518}, Case{10000.0, 1.0}}) {
        SCOPED_TRACE(c.nits);
        EXPECT_NEAR(NitsToPq(c.nits), c.pq, 5e-4);
        EXPECT_NEAR(PqToNits(NitsToPq(c.nits)), c.nits, c.nits * 1e-9 + 1e-9);
    }
    // HLG: the knee between its square-root and logarithmic parts, and its peak.
    EXPECT_NEAR(HlgToSceneLight(0.5), 1.0 / 12.0, 1e-12);
    EXPECT_NEAR(HlgToSceneLight(1.0), 1.0, 1e-6);
    EXPECT_DOUBLE_EQ(HlgSystemGamma(1000.0), 1.2);
    EXPECT_NEAR(HlgSystemGamma(2000.0), 1.2 + 0.42 * std::log10(2.0), 1e-12);
}

TEST(ToneCurve, LeavesTheDarkAloneAndRollsTheHighlightsOffToWhite) {
    for (const double peak : {400.0, 1000.0, 4000.0, 10000.0}) {
        SCOPED_TRACE(peak);
        const ToneCurve curve(peak, 100.0);
        ASSERT_FALSE(curve.identity());
        // BT.2390's knee for a 1,000-nit source shown at 100 nits: maxLum = PQ(100) / PQ(1000).
        if (peak == 1000.0) {
            const double maxLum = NitsToPq(100.0) / NitsToPq(1000.0);
            EXPECT_NEAR(curve.kneeNits(), PqToNits((1.5 * maxLum - 0.5) * NitsToPq(1000.0)), 1e-6);
        }
        for (const double below : {0.0, 0.5, 5.0, 0.99 * curve.kneeNits()}) {
            EXPECT_NEAR(curve.Map(below), below, 1e-9) << below;
        }
        EXPECT_NEAR(curve.Map(peak), 100.0, 1e-6);
        EXPECT_NEAR(curve.Map(peak * 3), 100.0, 1e-6) << "past the peak stays at white";
        double previous = -1.0;
        for (double nits = 0.01; nits < peak; nits *= 1.05) {
            const double mapped = curve.Map(nits);
            EXPECT_GT(mapped, previous) << nits;
            EXPECT_LE(mapped, 100.0 + 1e-9) << nits;
            EXPECT_LE(mapped, nits + 1e-9) << nits;
            previous = mapped;
        }
    }
}

TEST(ToneCurve, ChangesNothingWhereTheSourceFitsTheTarget) {
    for (const double peak : {50.0, 100.0}) {
        const ToneCurve curve(peak, 100.0);
        EXPECT_TRUE(curve.identity());
        EXPECT_DOUBLE_EQ(curve.Map(73.5), 73.5);
    }
}

TEST(ToneTable, GivesTheCurvesFactorAcrossTheWholeRange) {
    const ToneCurve curve(1000.0, 100.0);
    const ToneTable table(curve, 100.0);
    // Light in units of SDR white: from deep shadow to past the source's peak.
    for (double light = 1e-6; light < 200.0; light *= 1.013) {
        const double expected = curve.Map(light * 100.0) / 100.0;
        EXPECT_NEAR(table.Factor(static_cast<float>(light)) * light, expected,
                    expected * 0.005 + 1e-7)
            << light;
    }
    EXPECT_FLOAT_EQ(table.Factor(0.0F), 1.0F);
    EXPECT_NEAR(table.Factor(1e6F) * 1e6F, 1.0F, 1e-4) << "far past the table: white";
}

} // namespace
