#pragma once
// The Noise window (Learn > "Noise"): each press of Generate runs the chosen
// noise generator (learn/noise.h) twice, the first series the durations and
// the second the pitches, and opens them as a new data set of the columns
// Note, Pitch and Duration, titled with the colour and " Noise", which
// becomes the front data window.

#include <vector>

#include "platform/controls.h"
#include "learn/demowindow.h"
#include "learn/noise.h"

// What "Generate" draws.
struct NoiseSettings {
  Integer Rows = 5;                                         // SampleMenu's row + 3: the series has 2^Rows notes
  Learn::NoiseColour Colour = Learn::NoiseColour::White;    // ColourMenu
  Learn::NoiseMethod Method = Learn::NoiseMethod::Uniform;  // MethodMenu: one of Learn::NoiseMethods(Colour)
  bool Dice = false;                                        // DiceCheck
};

class NoiseWindow : public DemoWindow {
 public:
  Platform::EntryField* VariableField = nullptr;
  Platform::TextLabel* StaticText1 = nullptr;
  Platform::TextLabel* StaticText3 = nullptr;
  Platform::ChoiceMenu* SampleMenu = nullptr;
  Platform::TextLabel* StaticText2 = nullptr;
  Platform::ChoiceMenu* ColourMenu = nullptr;
  Platform::CommandButton* GenerateButton = nullptr;
  Platform::TickBox* DiceCheck = nullptr;
  Platform::ChoiceMenu* MethodMenu = nullptr;
  Platform::TextLabel* StaticText4 = nullptr;

  void GenerateButton_Action();
  NoiseSettings Settings() const;
  void CreateDataWindow(const NoiseSettings& settings, const std::vector<double>& pitches,
                        const std::vector<double>& durations);
  // The methods of the chosen colour, the first selected; "Brown" throws
  // dice whatever the box says, so the box is then unticked and disabled.
  void ShowMethods();

 protected:
  void BuildForm() override;
  void MakeControls() override;
  void OnOpened() override;
};
