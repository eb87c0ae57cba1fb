// The configuration record as a start-up reads it and the windows store it:
// a first start without a record, damaged values, a store that fails.
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>

#include "common/globals.h"
#include "common/language.h"
#include "engine/system_config.h"
#include "storage/databases.h"
#include "tests/support/database_home.h"
#include "tests/support/test_support.h"

namespace {

// Each test gets a new temporary directory, then fresh databases; System.DB and SESSION.LOG are
// read and written in that directory. Teardown closes the databases before the directory goes.
class SystemConfigTest : public ::testing::Test {
 protected:
  void SetUp() override {
    dir_ = std::make_unique<testsupport::TempDir>();
    testsupport::OpenFreshDatabases();
  }
  void TearDown() override {
    testsupport::CloseFreshDatabases();
    // Puts a default record back into the global SystemConfig, so values one test loaded or set
    // cannot reach the next test.
    SystemConfig = TSystemConfig{};
    dir_.reset();
  }
  // Reads the record back from the configuration database under kSystemConfigKey; a read that is
  // not Done fails the test without stopping it, and the default-built record is returned.
  TSystemConfig Stored() {
    TSystemConfig c;
    EXPECT_EQ(DBGetRecord(fDB->DBConfiguration, kSystemConfigKey, c), DBResult::Done);
    return c;
  }
  std::unique_ptr<testsupport::TempDir> dir_;
};

// Each case damages one field of a record that is otherwise in range and expects exactly the
// listed repair texts; languages is the language count passed in, and with 0 a language of 5 is
// left as it is.
TEST(SystemConfigRepair, OutOfRangeValuesTakeTheirDefaultsAndSaySo) {
  struct Case {
    const char* what;
    void (*damage)(TSystemConfig&);
    int languages;
    std::vector<std::string> repairs;
  } cases[] = {
      {"sound", [](TSystemConfig&) {}, 2, {}},
      {"character set", [](TSystemConfig& c) { c.CharacterSet = 99; }, 2,
       {"CharacterSet=99 is out of range; 0 is used"}},
      {"negative character set", [](TSystemConfig& c) { c.CharacterSet = -1; }, 2,
       {"CharacterSet=-1 is out of range; 0 is used"}},
      {"link", [](TSystemConfig& c) { c.LinkType = 2; }, 2, {"LinkType=2 is out of range; 3 is used"}},
      {"language beyond the file's", [](TSystemConfig& c) { c.Language = 2; }, 2,
       {"Language=2 is out of range; 0 is used"}},
      {"language while the file is unknown", [](TSystemConfig& c) { c.Language = 5; }, 0, {}},
      {"delay", [](TSystemConfig& c) { c.MultipleMsgsDelay = -3; }, 2,
       {"MultipleMsgsDelay=-3 is out of range; 0 is used"}},
  };
  for (const Case& c : cases) {
    TSystemConfig config;
    config.LinkType = ltDirectLink;
    config.CharacterSet = 10;
    config.Language = 1;
    config.MultipleMsgsDelay = 2;
    c.damage(config);
    TSystemConfig before = config;
    EXPECT_EQ(RepairSystemConfig(config, c.languages), c.repairs) << c.what;
    // Only an undamaged case can check that an in-range character set such as 10 is left as it
    // was.
    if (c.repairs.empty()) {
      EXPECT_EQ(config.CharacterSet, before.CharacterSet) << c.what;
    }
  }
  // Two damaged fields at once: a link type of 0 becomes ltInternet, and a character set of 11,
  // one past the 10 accepted above, becomes 0.
  TSystemConfig damaged;
  damaged.LinkType = 0;
  damaged.CharacterSet = 11;
  RepairSystemConfig(damaged, 2);
  EXPECT_EQ(damaged.LinkType, ltInternet);
  EXPECT_EQ(damaged.CharacterSet, 0);
}

// A cleared ID stands for a record that was never stored; loading must store a default one under
// the key without writing to the log.
TEST_F(SystemConfigTest, AFirstStartWithoutARecordStoresOneUnderItsKey) {
  SystemConfig.ID.clear();  // as a start-up that found no record left it
  LoadSystemConfig();
  EXPECT_EQ(SystemConfig.ID, kSystemConfigKey);
  EXPECT_EQ(SystemConfig.LinkType, ltInternet);
  EXPECT_EQ(dir_->Read("SESSION.LOG"), "");  // nothing was damaged
  SystemConfig.LinkType = ltModem;
  SystemConfig.FirstRun = 1;
  // Storing with the ID cleared again must still end in the single record under the key, as the
  // record list checked below shows.
  SystemConfig.ID.clear();
  EXPECT_EQ(StoreSystemConfig(), "");
  EXPECT_EQ(Stored().LinkType, ltModem);
  EXPECT_EQ(Stored().FirstRun, 1);
  SystemConfig.SenderID = "again";
  EXPECT_EQ(StoreSystemConfig(), "");  // now an update
  EXPECT_EQ(Stored().SenderID, "again");
  EXPECT_EQ(fDB->DBConfiguration.GetRecordList(), std::vector<std::string>{kSystemConfigKey});
}

// An INI text written by hand; DBCheckChanged makes the database read the file again before
// loading. LinkType=4 is kept as ltDirectLink, and only the character set is repaired.
TEST_F(SystemConfigTest, AHandEditedDamagedValueIsRepairedWithALogLine) {
  dir_->Write("System.DB", "[Index]\r\nSYSTEM=#\r\n[Defaults]\r\n_Entries=1\r\n[SYSTEM]\r\nLinkType=4\r\n"
                           "CharacterSet=99\r\nFirstRun=1\r\n");
  DBCheckChanged(fDB->DBConfiguration);
  LoadSystemConfig();
  EXPECT_EQ(SystemConfig.CharacterSet, 0);
  EXPECT_EQ(SystemConfig.LinkType, ltDirectLink);
  EXPECT_NE(dir_->Read("SESSION.LOG").find("System.DB, record SYSTEM: CharacterSet=99 is out of range; 0 is used"),
            std::string::npos)
      << dir_->Read("SESSION.LOG");
}

// A record the wizard stored before a phone was chosen, and one written by
// hand with a stable USB device name.
TEST_F(SystemConfigTest, LeftOutPortsAndSpeedTakeTheirDefaultsAndALongDevicePathStaysWhole) {
  // A device path far longer than a short port name, which must come through load and store
  // unchanged.
  const std::string byId = "/dev/serial/by-id/usb-FTDI_FT232R_USB_UART_A50285BI-if00-port0";
  struct Case {
    const char* name;
    std::string fields;
    std::string commPort, mobilePort, speed;
  } cases[] = {
      {"nothing chosen", "LinkType=3\r\n", "(None)", "(None)", "9600"},
      {"empty fields", "LinkType=4\r\nMobilePort=\r\nMobilePhoneSpeed=\r\nCommPort=\r\n", "(None)", "(None)",
       "9600"},
      {"long path", "LinkType=4\r\nMobilePort=" + byId + "\r\nMobilePhoneSpeed=19200\r\n", "(None)", byId,
       "19200"},
  };
  // Each case writes the whole file again, so no field is left over from the case before; left-out
  // or empty ports read as "(None)" and the speed as "9600".
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    dir_->Write("System.DB", "[Index]\r\nSYSTEM=#\r\n[Defaults]\r\n_Entries=1\r\n[SYSTEM]\r\n" + c.fields +
                                 "FirstRun=1\r\n");
    DBCheckChanged(fDB->DBConfiguration);
    LoadSystemConfig();
    EXPECT_EQ(SystemConfig.CommPort, c.commPort);
    EXPECT_EQ(SystemConfig.MobilePort, c.mobilePort);
    EXPECT_EQ(SystemConfig.MobilePhoneSpeed, c.speed);
    EXPECT_EQ(StoreSystemConfig(), "");
    EXPECT_EQ(Stored().MobilePort, c.mobilePort);
  }
  // Defaults for fields that were left out are not repairs, so they write nothing to the log.
  EXPECT_EQ(dir_->Read("SESSION.LOG"), "");
}

// A folder in place of System.DB makes the store fail; the text it returns must also appear in the
// log after "System.DB: ".
TEST_F(SystemConfigTest, AStoreThatFailsIsLoggedAndReported) {
  LoadSystemConfig();
  // The file's place is taken by a folder: it can be neither read nor replaced.
  std::filesystem::remove(dir_->File("System.DB"));
  std::filesystem::create_directory(dir_->File("System.DB"));
  DBCheckChanged(fDB->DBConfiguration);
  const std::string failure = StoreSystemConfig();
  EXPECT_NE(failure, "");
  EXPECT_NE(dir_->Read("SESSION.LOG").find("System.DB: " + failure), std::string::npos) << dir_->Read("SESSION.LOG");
}

}  // namespace
