#pragma once
// Radix-2 fast Fourier transforms on 1-based arrays.
//
// Sign convention: the forward direction uses the positive exponent
// exp(+2πi·j·k/n). Fourier1 never scales; the inverse of RealFFT is scaled so
// that a forward transform followed by the inverse gives back the values.
//
// Packed real spectrum (the result of RealFFT(data, 1)), for n real values x
// and F(k) = Σ x(j + 1)·exp(+2πi·j·k/n):
//   data(1)                            F(0), the sum of the values
//   data(2)                            F(n/2), x(1) − x(2) + x(3) − ...
//   data(2k + 1), data(2k + 2)         real and imaginary part of F(k),
//                                      k = 1 .. n/2 − 1
// The other frequencies are the complex conjugates of these.

#include <vector>

#include "platform/types.h"

namespace Numerics {

// Transforms in place the nn complex points held in data(1..2·nn) (point m
// has its real part in data(2m − 1), its imaginary part in data(2m)) into
// X(k) = Σ x(m)·exp(isign·2πi·m·k/nn). nn must be a power of two and the
// array must hold 2·nn values after element 0; otherwise the data are left
// as they are.
void Fourier1(std::vector<double>& data, Integer nn, Integer isign);

// isign = 1: replaces the n real values data(1..n) by their packed spectrum.
// Any other isign: replaces a packed spectrum by the values it belongs to.
// A length that is not a power of two is first extended with zeros to the
// next power of two (the array grows). Fewer than two values are their own
// transform and are left unchanged.
void RealFFT(std::vector<double>& data, Integer isign);

// a halved count times, each halving truncated toward zero.
Integer BitwiseShiftRight(Integer a, Integer count);

// |a| shifted left by count bits in a 64-bit integer (bits shifted out are lost).
Integer BitwiseShiftLeft(Integer a, Integer count);

}  // namespace Numerics
