#pragma once

#include <QString>

namespace kavrel {

/// What the program is in the middle of, as far as that changes how a refusal ends.
enum TExceptionAddress { eaFormulaCalc, eaInserting, eaDefault, eaRecordingException, eaOnMouseWheelHook };

inline TExceptionAddress ExceptionAddress = eaDefault;

/// Rolls the open transaction back, releases the screen, and raises the silent `Abort`.
/// Only inside a formula (`eaFormulaCalc`) does it return.
void RollbackAndAbort();

} // namespace kavrel
