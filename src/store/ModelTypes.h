#pragma once

// The model types: the number each keyboard reports itself by, and the one
// set of names every layer uses for them. 0 is no keyboard. Ardel60 and
// Ardel9 (the pad) have layouts but no row in the supported-model table
// (device/SupportedModels.h), which says what each other model has.
namespace ModelType {
constexpr int None = 0;
constexpr int Ardel65 = 1;
constexpr int Ardel60 = 2;
constexpr int Ardel75 = 3;
constexpr int Ardel80 = 5;
constexpr int Ardel9 = 6;
constexpr int Ardel100 = 8;
constexpr int Ardel75N = 10;
constexpr int Ardel65V2 = 11;
}
