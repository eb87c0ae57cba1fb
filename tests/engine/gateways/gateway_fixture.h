/*
 * Provides the shared setup for the gateway tests. Construction writes a small language file into
 * a temporary directory and installs it as the global Language. It then points the global fDB at
 * the fixture's database, opens the databases, and routes each gateway host to one local HTTP
 * server. The destructor resets these globals, the debug flag, the secrets and SystemConfig so
 * that nothing carries into the next test. AddService stores a record built on the shared
 * templates, and Send hands the same templates to the sender's internet send, with a fixed access
 * ID, API value and sender name.
 */
#pragma once
// A fresh ApplicationDir with the databases, a small language file of known
// texts, an HTTP server standing in for every gateway host, and a sender on
// its own internet link.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "common/globals.h"
#include "common/language.h"
#include "common/session_log.h"
#include "engine/internet/inet_com.h"
#include "engine/sms_sender.h"
#include "storage/databases.h"
#include "tests/engine/gateways/fake_facts.h"
#include "tests/peers/http_test_server.h"
#include "tests/support/test_support.h"

class GatewayFixture : public testing::Test {
 protected:
  GatewayFixture() {
    // Several texts end in a space because the sender joins them to more text. For example, the
    // sender tests expect "No answer", then ". ", then "Server: ", then the gateway's reason.
    dir.Write("language.csv",
              "Key;English\r\n"
              "msg->msgMsgSent;Sent\r\n"
              "msg->msgSMSCenterNotRespond;No answer\r\n"
              "msg->msgServerResult;Server: \r\n"
              "msg->msgTryingHost;Trying \r\n"
              "msg->msgMessageHasBeenAcceptedByTheServer;Accepted.\r\n"
              "msg->msgWAPDownloadFailed;No credit\r\n"
              "msg->msgFTPUploadFailed;Upload failed \r\n"
              "msg->msgReason;, reason: \r\n"
              "msg->msgFileNotFound;no file\r\n"
              "msg->msgFTPPleaseCheckProxiSettings;Check proxy.\r\n"
              "msg->msgFTPServerOffersNoTls;no TLS offered\r\n"
              "msg->msgAFileUploaded;Get \r\n"
              "msg->msgWMLBrowse;.htm now\r\n");
    language.LoadLanguageFile(dir.File("language.csv"));
    language.SetLanguage(1);
    Language = &language;
    // The pointer is set before the databases are opened, and it is cleared in the destructor
    // while db still exists.
    fDB = &db;
    OpenDatabases();
    TINETCom::SetConnectTo({server.ConnectToEntry("gw.test"), server.ConnectToEntry("www.kzqnet.example"),
                            server.ConnectToEntry("upload.kzqnet.example"),
                            server.ConnectToEntry("sms.kzqnet.example"),
                            server.ConnectToEntry("api.infobip.test"),
                            server.ConnectToEntry("api.clickatell.com")});
  }
  ~GatewayFixture() override {
    TINETCom::SetConnectTo({});
    fDB = nullptr;
    Language = nullptr;
    DebugMode = false;
    ClearSecrets();
    SystemConfig = TSystemConfig{};
  }

  // A service of the generic test template with the given keywords.
  void AddService(const std::string& name, const std::string& host, const std::string& keywords) {
    TPagerService service;
    service.ServiceName = name;
    service.AccessID = "me";
    service.Parameter1 = host;
    service.Parameter2 = kFragments;
    service.Parameter3 = kPathsAndKeys;
    service.Parameter4 = keywords;
    service.Capability = "11111111";
    ASSERT_EQ(DBAddRecord(fDB->DBPagerService, service), DBResult::Done);
  }

  bool Send(const std::string& service, const std::string& host, const std::string& number,
            const std::string& message, int type, const std::string& password = "s3cret",
            const std::string& picture = "", bool sendSenderId = false) {
    return sender.SendAlphaNumPagerMsgINET(service, number, message, "me", "42", password, host,
                                           kFragments, kPathsAndKeys, "Bob & Co", picture, type,
                                           sendSenderId);
  }

  // Seven fragments, one per slot: text, flash, tone, operator logo, group logo, picture and an
  // unused one. The sender tests show type=text added for a text message and type=pic for a
  // picture.
  static inline const std::string kFragments =
      "&type=text|&type=flash|&type=tone|&type=oplogo|&type=grplogo|&type=pic|&unused";
  // Four paths (text, tone, binary, unused), then the key list: user, API, password, number, text,
  // tone, data, operator and sender keys. The rest, flash=1, is appended to flash messages.
  static inline const std::string kPathsAndKeys =
      "/send.php|/tone.php|/bin.php|/unused|user=&api=&pw=&to=&text=&tone=&data=&op=&from=&flash=1";

  testsupport::TempDir dir;
  FakeFacts facts{"TESTBOX", 0x0BADF00D};
  TLanguage language;
  TfDB db;
  testpeers::HttpTestServer server;
  // Members are built in declaration order, so the link exists before the sender that holds its
  // address.
  TINETCom link{0};
  TSMSSender sender{nullptr, &link, 0};
};
