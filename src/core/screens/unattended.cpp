#include "core/screens/unattended.h"

namespace kavrel {

bool OtomatikAktarim = false;

} // namespace kavrel
