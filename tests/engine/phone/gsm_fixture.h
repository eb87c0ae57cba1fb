/*
 * Builds a TSMSSender on the serial fixture's link and puts a simulated GSM phone behind a
 * pseudo-terminal, so a test can send through the real sender and then inspect what reached the
 * phone. SetUp creates the sender before each test and TearDown destroys it before the base
 * teardown runs. StartPhone must be called before Device or Send, because both dereference
 * device_. Decode passes PDUs through a Python gammu script and parses the JSON it prints.
 */
#pragma once
// A GSM sender on a simulated phone, and the gammu decoding of what the
// phone received.
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <memory>
#include <string>
#include <vector>

#include "engine/sms_sender.h"
#include "storage/records.h"
#include "tests/engine/serial/serial_fixture.h"
#include "tests/peers/gsm_phone.h"

class GsmFixture : public SerialFixture {
 protected:
  void SetUp() override {
    SerialFixture::SetUp();
    sender_ = std::make_unique<TSMSSender>(link_.get(), nullptr, 0);
    // Every test starts from character set 0, whatever an earlier test left in the global config.
    SystemConfig.CharacterSet = 0;
  }
  void TearDown() override {
    // Reset before the base teardown because the sender was built from link_.get().
    sender_.reset();
    SerialFixture::TearDown();
  }

  // Starts a phone with the script; its device path is Device().
  void StartPhone(const peers::PhoneScript& script = {}) {
    // Each call destroys the previous simulator and phone, so the PDUs and commands a test reads
    // cover only the sends made since this call.
    phone_ = std::make_shared<peers::GsmPhone>(script);
    device_ = std::make_unique<peers::PtySimulator>(phone_);
  }
  std::string Device() const { return device_->DevicePath(); }

  bool Send(const std::string& number, const std::string& message, int32_t type,
            const std::string& pictureText = "") {
    // Returns the sender's success flag; on failure the pager receipt holds the reason, which the
    // tests print.
    return sender_->SendAlphaNumPagerMsgPDU(Device(), number, message, "9600,n,8,1", "",
                                            pictureText, type);
  }

  // gammu's reading of PDUs: {"messages": [...], "linked": [...]}.
  static QJsonObject Decode(const std::vector<std::string>& pdus) {
    std::string input;
    // The script reads one PDU per line from standard input.
    for (const auto& pdu : pdus) input += pdu + "\n";
    std::string output;
    const int code = testsupport::RunProgram(
        {testsupport::kSystemPython,
         testsupport::SourceDir() + "/tests/peers/gammu_decode_submit.py"},
        input, &output);
    // A non-zero exit fails the test but parsing still goes ahead. Output that is not JSON gives a
    // null document, whose object() is empty, so the field checks that follow fail as well.
    EXPECT_EQ(code, 0) << output;
    return QJsonDocument::fromJson(QByteArray::fromStdString(output)).object();
  }

  std::unique_ptr<TSMSSender> sender_;
  std::shared_ptr<peers::GsmPhone> phone_;
  std::unique_ptr<peers::PtySimulator> device_;
};
