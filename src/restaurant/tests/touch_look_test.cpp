// The restaurant's tests see its windows with the sizes of a touch screen, as its users do.
#include "restaurant/screens/touch_look.h"

#include <gtest/gtest.h>

namespace kavrel::restaurant {
namespace {

class TouchLook final : public testing::Environment {
    void SetUp() override { installTouchLook(); }
};

const testing::Environment* const touchLook = testing::AddGlobalTestEnvironment(new TouchLook);

} // namespace
} // namespace kavrel::restaurant
