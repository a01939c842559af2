#pragma once
// The view of the perspective scatter: two view angles with their sines and
// cosines, the distance of the eye, and the screen scale and centre. It
// projects a point of model space (the cube with corners (±1, ±1, ±1) in
// which the scatter scales its variables) onto canvas pixels.
//
// The eye sits at Rho · (SinPhi·CosTheta, SinPhi·SinTheta, CosPhi) and looks
// at the origin. The model z axis always projects onto the vertical line
// through CX, whatever the angles, so the third variable stands upright.
//
// The sines and cosines belong to the angles the picture shows, which during
// a drag are Theta and Phi plus the drag's offsets; ScreenCoords reads only
// them, never Theta or Phi, and evaluates no trigonometric function, since it
// runs for every point of every repaint.

struct ScreenPoint {
  double Column = 0;
  double Row = 0;
};

class ViewThreeD {
 public:
  ViewThreeD() = default;
  virtual ~ViewThreeD() = default;

  // The pixel position of the model point (x, y, z): fractional pixels, no
  // clipping (every point within Rho of the origin lies in front of the eye).
  virtual ScreenPoint ScreenCoords(double x, double y, double z) const;

  // The angles the picture shows become (theta, phi): their sines and
  // cosines are set; Theta and Phi are not changed.
  void ShowAngles(double theta, double phi);
  // Theta and Phi become (theta, phi) and the picture shows them.
  void SetAngles(double theta, double phi);

  double SinTheta = 0;
  double CosTheta = 0;
  double SinPhi = 0;
  double CosPhi = 0;
  double Magnification = 0;  // pixels per model unit at depth 1
  double CX = 0;             // pixel column of the model origin
  double CY = 0;             // pixel row of the model origin
  double Theta = 0;          // committed azimuth, radians
  double Phi = 0;            // committed angle between the z axis and the eye
  double Rho = 80;           // distance of the eye from the origin
};
