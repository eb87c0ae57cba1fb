// Settings in velmira.ini [Settings], with their defaults.
#include <gtest/gtest.h>

#include "common/settings.h"
#include "tests/support/test_support.h"

TEST(Settings, DefaultsAndStoredValues) {
  testsupport::TempDir dir;
  EXPECT_EQ(SettingText("GatewayWebHost", "gw.example"), "gw.example");  // no file: every default
  EXPECT_EQ(SettingInt("AnsiCodePage", 1252), 1252);

  dir.Write("velmira.ini", "[Settings]\r\nansicodepage=1251\r\nBadNumber=12x\r\nTls=yes\r\nOff=0\r\nOdd=maybe\r\n"
                           "Host = \"h.local\" \r\n[Other]\r\nHost2=x\r\n");
  EXPECT_EQ(SettingInt("AnsiCodePage", 1252), 1251);
  EXPECT_EQ(SettingInt("BadNumber", 7), 7);  // not a number: the default
  EXPECT_TRUE(SettingBool("Tls", false));
  EXPECT_FALSE(SettingBool("Off", true));
  EXPECT_TRUE(SettingBool("Odd", true));
  EXPECT_EQ(SettingText("host", ""), "h.local");
  EXPECT_EQ(SettingText("Host2", "dflt"), "dflt");  // other sections do not count

  ASSERT_TRUE(WriteSetting("Timeout", "30"));
  EXPECT_EQ(SettingInt("Timeout", 0), 30);
  EXPECT_NE(dir.Read("velmira.ini").find("[Settings]\r\nansicodepage=1251"), std::string::npos);
  EXPECT_EQ(SettingsPath(), dir.File("velmira.ini"));
}

TEST(Settings, AnsiCodePageFollowsTheCharacterSetUnlessSet) {
  testsupport::TempDir dir;
  const int expected[] = {1252, 1252, 1252, 1252, 1252, 1257, 1251, 1256, 1253, 1255, 1254, 1252};
  for (int set = 0; set <= 11; ++set) EXPECT_EQ(ConfiguredAnsiCodePage(set), expected[set]) << set;
  ASSERT_TRUE(WriteSetting("AnsiCodePage", "1250"));
  EXPECT_EQ(ConfiguredAnsiCodePage(6), 1250);
  ASSERT_TRUE(WriteSetting("AnsiCodePage", "437"));  // not one of ours: the character set decides
  EXPECT_EQ(ConfiguredAnsiCodePage(6), 1251);
}
