/*
 * Turns a model point into eye coordinates and divides by depth; until angles are set, every point
 * lands on (CX, CY).
 */
#include "plots/viewthreed.h"

#include <cmath>

ScreenPoint ViewThreeD::ScreenCoords(double x, double y, double z) const {
  // Depth from the eye: with theta 0, phi π/2 and Rho 80, x = 1 gives 79, magnifying nearer points
  // more.
  const double d = -x * SinPhi * CosTheta - y * SinPhi * SinTheta - z * CosPhi + Rho;
  const double u = -x * SinTheta + y * CosTheta;
  const double v = -x * CosTheta * CosPhi - y * SinTheta * CosPhi + z * SinPhi;
  return {Magnification * u / d + CX, Magnification * v / d + CY};
}

void ViewThreeD::ShowAngles(double theta, double phi) {
  SinTheta = std::sin(theta);
  CosTheta = std::cos(theta);
  SinPhi = std::sin(phi);
  CosPhi = std::cos(phi);
}

void ViewThreeD::SetAngles(double theta, double phi) {
  Theta = theta;
  Phi = phi;
  ShowAngles(theta, phi);
}
