// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// How a picture must be turned to be seen upright. Phones store the picture the way the sensor
// saw it and put the turn into a display matrix beside it; the encoder reads it here both for
// the media summary that gives the job list its size and for the picture it makes, so the two
// agree.

#include <cmath>
#include <cstdint>

// The turn as three plane operations, done in this order: swap (the picture's rows become its
// columns), then mirror left to right, then top to bottom. A quarter turn clockwise is a swap
// and a flip top to bottom; a half turn is both flips.
struct DisplayTurn {
    bool swap = false;
    bool flipX = false;
    bool flipY = false;
    bool any() const { return swap || flipX || flipY; }
};

// matrix: the nine 32-bit values of a display matrix (16.16 fixed point, 2.30 in the last
// column), as FFmpeg gives them. The angle is read the way FFmpeg's own command-line tool
// reads it, so that both turn a picture the same way; turns other than whole quarters are
// left alone (no player makes them, and turning by them would need new borders).
inline DisplayTurn TurnForDisplayMatrix(const int32_t matrix[9]) {
    DisplayTurn turn;
    const double a = matrix[0] / 65536.0;
    const double b = matrix[1] / 65536.0;
    const double c = matrix[3] / 65536.0;
    const double d = matrix[4] / 65536.0;
    const double scaleX = std::hypot(a, c);
    const double scaleY = std::hypot(b, d);
    if (!(scaleX > 0) || !(scaleY > 0)) {
        return turn;
    }
    // Degrees clockwise, in [0, 360).
    double degrees = std::round(std::atan2(b / scaleY, a / scaleX) * 180.0 / M_PI);
    degrees -= 360.0 * std::floor(degrees / 360.0 + 0.9 / 360.0);
    // Where the matrix also mirrors, the sign of the other diagonal says which way.
    if (std::fabs(degrees - 90) < 1.0) {
        turn.swap = true;
        turn.flipY = !(matrix[3] > 0); // a plain quarter turn clockwise, else only the swap
    } else if (std::fabs(degrees - 180) < 1.0) {
        turn.flipX = matrix[0] < 0;
        turn.flipY = matrix[4] < 0;
    } else if (std::fabs(degrees - 270) < 1.0) {
        turn.swap = true;
        turn.flipX = true;
        turn.flipY = matrix[3] < 0; // a plain quarter turn anticlockwise, else mirrored too
    } else if (std::fabs(degrees) < 1.0) {
        turn.flipY = matrix[4] < 0;
    }
    return turn;
}
