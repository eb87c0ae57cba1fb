// The meanings of "+CMS ERROR" codes named in result texts.
#include <gtest/gtest.h>

#include "engine/phone/cms_error.h"

TEST(CmsErrorTest, ListedCodesAreNamedAndOthersShowTheirNumberOnly) {
  EXPECT_EQ(CmsErrorText("38"), "+CMS ERROR: 38 (Network out of order)");
  EXPECT_EQ(CmsErrorText("195"), "+CMS ERROR: 195 (Invalid SME address)");
  EXPECT_EQ(CmsErrorText("322"), "+CMS ERROR: 322 (Memory full)");
  EXPECT_EQ(CmsErrorText("500"), "+CMS ERROR: 500 (Unknown error)");
  EXPECT_EQ(CmsErrorText("999"), "+CMS ERROR: 999");
  EXPECT_EQ(CmsErrorText("SIM busy"), "+CMS ERROR: SIM busy");
  EXPECT_EQ(CmsErrorText("1\x01"), "+CMS ERROR: 1 ");
}
