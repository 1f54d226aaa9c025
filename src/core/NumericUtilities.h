#pragma once

// Rounding of doubles, 16.16 fixed point, angles and tolerant comparison.
namespace Dravon {

double PI();
double RadiansToDegrees(double radians);
double DegreesToRadians(double degrees);

double TruncF(double x); // toward zero
double RoundF(double x); // nearest, halves away from zero
double FloorF(double x);
double CeilF(double x);
// The value unchanged: the rounding of callers that round nothing, so that
// only the truncation toward zero of a conversion to integers applies.
double IdentityF(double x);

// Fixed point: a signed 32-bit value holding x * 65536.
int TIntToFix(int i);
int TFloatToFix(double x);
double TFixToFloat(int f);

// Whether b - epsilon <= a <= b + epsilon.
bool CompareFloatsWithEpsilon(double a, double b, double epsilon);

} // namespace Dravon
