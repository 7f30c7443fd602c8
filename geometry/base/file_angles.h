#pragma once

// Angles, rotations, curve parameters and scales as files give them. A file
// may hold any double: NaN, an infinity, or an angle so far from zero that
// its fraction of a turn is lost (above about 1e16 degrees subtracting 360
// changes nothing, and a loop that takes off a turn at a time never ends).
// Readers take such a value for damage, and bring the others into range
// in one step.

// An angle more whole turns than this from zero is taken for damage.
inline constexpr double kMaxFileAngleTurns = 1e6;
// A scale larger than this (either sign) is taken for damage.
inline constexpr double kMaxFileScale = 1e9;

// Whether `angle`, of which `turn` make a full turn (360 for degrees, 2 pi
// for radians), is finite and within kMaxFileAngleTurns turns of zero.
bool IsFileAngle(double angle, double turn);

// Whether `scale` is finite and at most kMaxFileScale either way.
bool IsFileScale(double scale);

// Whether the direction (x, y, z) a file gives (an extrusion) can be made a
// unit vector as the drawing's arithmetic makes it, through x*x + y*y + z*z:
// that sum is finite and a normal double. Past it (1e155 each way) the sum
// overflows, short of it (0, or 1e-160 each way) it is lost, and either
// way every point of the entity turned to the origin.
bool IsFileDirection(double x, double y, double z);

// `angle` in [0, turn), in one step; NaN for an angle that is not finite.
double AngleInTurn(double angle, double turn);

// An arc's two angles as a file gives them, the arc running counter-
// clockwise from `start` to `end`, brought into one turn the way every
// reader takes them. A pair that already lies there (start not above end,
// end at most a turn, start at most a turn below zero, at most a turn
// apart) stays as it is; any other keeps where each end lies in the turn:
// the end in (0, turn], the start less than a turn below it. Ends at the
// same place of the turn (whole turns apart, to rounding) make the whole
// turn, 0 to `turn`; two equal angles an arc of nothing. Done in one step
// whatever the angles (1e308 too); NaN for an angle that is not finite.
struct ArcAngles {
  double start;
  double end;
};
ArcAngles ArcInOneTurn(double start, double end, double turn);

// Whether two angles `apart` apart (either sign) lie at one place of the
// turn: a whole number of turns apart, to the rounding of the turns taken
// off or of the arithmetic that made them. Every rule that brings an arc
// into one turn asks this, so that an end whole turns past the start is a
// whole turn wherever the arc lies.
bool WholeTurnsApart(double apart, double turn);

// The whole turns that `while (value > limit) value -= turn;` takes off,
// counted in one step: 0 when `value` is at most `limit` (or NaN).
double TurnsAbove(double value, double limit, double turn);
