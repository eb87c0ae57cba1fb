// The Smart Messaging headers: port element alone, or with the
// concatenation element in either order.
#include <gtest/gtest.h>

#include "encoding/user_data_header.h"

namespace {

TEST(SmartHeaders, PortAndConcatenationElementsInEitherOrder) {
  EXPECT_EQ(SmartPortUdh(smart::kPortRingTone), "06050415810000");
  EXPECT_EQ(SmartConcatPortUdh(0x42, 3, 1, smart::kPortPicture), "0B00034203010504158A0000");
  EXPECT_EQ(SmartConcatPortUdh(1, 3, 2, smart::kPortPicture, UdhOrder::kPortFirst),
            "0B0504158A00000003010302");
}

}  // namespace
