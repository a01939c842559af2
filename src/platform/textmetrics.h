#pragma once
// Text measures in pixels, taken from the real font: the line height, the
// ascent and the advance width of a string, for a font name and a size in
// pixels. The program's font names are "System" and "SmallSystem"; any other
// name is looked up as a font family. A size of 0 (or below, or not a number)
// means the font's default size.
//
// The measures need the platform's application object; when none exists yet
// a headless one is made on first use.

#include "platform/types.h"

namespace Platform {

// Default pixel sizes of the program's two fonts.
constexpr double kSystemTextPixels = 13;
constexpr double kSmallSystemTextPixels = 11;

// The pixel size a text of this font and size is drawn at.
double EffectiveTextPixels(const String& fontName, double pixels);

double TextHeight(const String& fontName, double pixels);
double TextAscent(const String& fontName, double pixels);
double StringWidth(const String& text, const String& fontName, double pixels);

}  // namespace Platform
