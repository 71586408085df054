#pragma once
// Measuring text needs fonts but no renderer; one set serves every measure of the process.
namespace ov {

class FontSet;

FontSet& MeasureFonts();

}  // namespace ov
