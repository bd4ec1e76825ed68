#pragma once
// The rotor period of the present setting.
#include <string>
#include "machine/model.h"

namespace ZIFFRA_NS {

// Finds the period and shows the report (or the failure) in a message box owned by the
// active child; the machine ends where it started.
short Period();
// The report text Period shows, or an empty text when no period was found within the
// step limit. The machine ends where it started.
std::string PeriodReport();

inline constexpr const char* kPeriodFailure = "Cannot determine the period\nfrom this rotor setting.";

}  // namespace ZIFFRA_NS
