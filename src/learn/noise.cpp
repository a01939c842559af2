/*
 * Makes random series of 2^rows values and translates colours and methods to and from their menu
 * texts. NoiseSeries picks a branch by colour and then by method, and fills the series from
 * element 1 upwards. The pink methods keep a bank of row values and redraw part of it at each
 * step, with VossRowsDrawn or LeadingZeros choosing the rows. The brown methods add a random step
 * to the value before, while the white ones draw each value afresh.
 */
#include "learn/noise.h"

#include <utility>

#include "numerics/optiontext.h"
#include "numerics/random.h"
#include "platform/coop.h"
#include "platform/onebased.h"
#include "platform/random.h"

namespace Learn {

namespace {

// These tables serve both reading and writing, so a text written from a value is read back as that
// same value.
constexpr std::pair<const char*, NoiseColour> kColours[] = {
    {"White", NoiseColour::White}, {"Pink", NoiseColour::Pink}, {"Brown", NoiseColour::Brown}};
constexpr std::pair<const char*, NoiseMethod> kMethods[] = {{"Uniform", NoiseMethod::Uniform},
                                                            {"Sum", NoiseMethod::Sum},
                                                            {"Voss", NoiseMethod::Voss},
                                                            {"Voss-McCartney", NoiseMethod::VossMcCartney},
                                                            {"Voss-McCartney White", NoiseMethod::VossMcCartneyWhite},
                                                            {"Discrete", NoiseMethod::Discrete},
                                                            {"Continuous", NoiseMethod::Continuous}};

}  // namespace

NoiseColour NoiseColourFromText(const String& text) {
  return Numerics::OptionFromText(text, kColours, "colour of noise");
}

NoiseMethod NoiseMethodFromText(const String& text) {
  return Numerics::OptionFromText(text, kMethods, "method of making noise");
}

String NoiseColourText(NoiseColour colour) { return Numerics::OptionName(colour, kColours); }

String NoiseMethodText(NoiseMethod method) { return Numerics::OptionName(method, kMethods); }

// White leaves the switch for the last return, so its two methods are also the fallback.
std::vector<NoiseMethod> NoiseMethods(NoiseColour colour) {
  switch (colour) {
    case NoiseColour::Pink: return {NoiseMethod::Voss, NoiseMethod::VossMcCartney, NoiseMethod::VossMcCartneyWhite};
    case NoiseColour::Brown: return {NoiseMethod::Discrete, NoiseMethod::Continuous};
    case NoiseColour::White: break;
  }
  return {NoiseMethod::Uniform, NoiseMethod::Sum};
}

// For 12 (binary 1100) the loop passes bits 1 and 2 and stops at 4 with a count of 3. For 0 no bit
// ever matches, and the limit on count ends the loop at 63.
Integer LeadingZeros(Integer a) {
  Integer count = 1;
  for (Integer b = 1; (a & b) == 0 && count < 63; b <<= 1) ++count;
  return count;
}

std::vector<Integer> VossRowsDrawn(Integer step, Integer rows) {
  // A set bit marks a row to redraw: step 5 compares 4 (100) with 3 (011), which differ in all
  // three bits, so rows 1, 2 and 3 are drawn; step 4 compares 3 with 2 and draws row 1 alone.
  const Integer changed = (step - 1) ^ (step - 2);
  std::vector<Integer> drawn;
  for (Integer l = 1; l <= rows; ++l)
    if ((changed & (Integer{1} << (l - 1))) > 0) drawn.push_back(l);
  return drawn;
}

std::vector<double> NoiseSeries(NoiseColour colour, NoiseMethod method, bool dice, Integer rows) {
  using Platform::At;
  const Integer n = Integer{1} << rows;
  std::vector<double> x(Platform::Index(n) + 1);
  auto draw = [dice] { return dice ? static_cast<double>(Numerics::DiceSum(1)) : Platform::UniformDraw(); };
  if (colour == NoiseColour::Pink) {
    std::vector<double> r(Platform::Index(rows) + 1);
    double total = 0;
    for (Integer l = 1; l <= rows; ++l) {
      At(r, l) = draw();
      total += At(r, l);
    }
    At(x, 1) = total;
    if (method == NoiseMethod::Voss) {
      for (Integer i = 2; i <= n; ++i) {
        // Row l comes up every 2^(l-1) steps, so high rows change slowly and low ones quickly.
        for (Integer l : VossRowsDrawn(i, rows)) At(r, l) = draw();
        total = 0;
        for (Integer l = 1; l <= rows; ++l) total += At(r, l);
        At(x, i) = total;
        Platform::YieldNow();
      }
    } else if (method == NoiseMethod::VossMcCartney || method == NoiseMethod::VossMcCartneyWhite) {
      for (Integer i = 2; i <= n; ++i) {
        // j stays within the bank because i - 1 is at most 2^rows - 1: with 3 rows it runs from 1
        // to 7, whose lowest set bit is at position 3 at the highest.
        const Integer j = LeadingZeros(i - 1);
        // The old row value must be taken off before the row is redrawn, or the carried total
        // would no longer match the bank.
        At(x, i) = At(x, i - 1) - At(r, j);
        At(r, j) = draw();
        At(x, i) += At(r, j);
        Platform::YieldNow();
      }
      // Added only once the whole series stands: each step above builds on the value before, so an
      // extra draw put in there would pile up from note to note.
      if (method == NoiseMethod::VossMcCartneyWhite)
        for (Integer i = 1; i <= n; ++i) At(x, i) += draw();
    }
  } else if (colour == NoiseColour::Brown) {
    if (method == NoiseMethod::Discrete) {
      At(x, 1) = static_cast<double>(Numerics::DiceSum(rows));
      for (Integer i = 2; i <= n; ++i) {
        // Indexed by the die itself, so element 0 is only a filler: a 1 steps down by 2, a 3 or 4
        // stays, a 6 steps up by 2.
        static constexpr double kStep[] = {0, -2, -1, 0, 0, 1, 2};
        At(x, i) = At(x, i - 1) + kStep[Numerics::DiceSum(1)];
        Platform::YieldNow();
      }
    } else {
      At(x, 1) = static_cast<double>(rows);
      for (Integer i = 2; i <= n; ++i) At(x, i) = At(x, i - 1) + Numerics::RndNormal(0, 1);
    }
  } else if (method == NoiseMethod::Sum) {
    for (Integer i = 1; i <= n; ++i) {
      if (dice) {
        At(x, i) = static_cast<double>(Numerics::DiceSum(rows));
      } else {
        double sum = 0;
        for (Integer k = 1; k <= rows; ++k) sum += Platform::UniformDraw();
        At(x, i) = sum;
      }
    }
  } else {
    for (Integer i = 1; i <= n; ++i) At(x, i) = Platform::UniformDraw();
  }
  return x;
}

}  // namespace Learn
