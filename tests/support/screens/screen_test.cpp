#include "tests/support/screens/screen_test.h"
