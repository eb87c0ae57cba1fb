#pragma once
// A real SMS gateway for one test: Kannel's bearerbox and smsbox with its
// fake SMSC (fakesmsc), all bound to 127.0.0.1 on free ports, started by the
// constructor and stopped by the destructor. The fake SMSC's log lines
// "Got message N: <from to text ...>" show what reached the SMSC.
#include <QProcess>
#include <memory>
#include <string>
#include <vector>

#include "tests/support/test_support.h"

class KannelGateway {
 public:
  // One account of the sendsms interface.
  static constexpr const char* kUser = "tester";
  static constexpr const char* kPassword = "foobar";

  KannelGateway();
  ~KannelGateway();
  KannelGateway(const KannelGateway&) = delete;
  KannelGateway& operator=(const KannelGateway&) = delete;

  // False (with the reason in Problem()) when the boxes did not come up.
  bool Ready() const { return problem_.empty(); }
  const std::string& Problem() const { return problem_; }
  // "http://127.0.0.1:<port>": the sendsms interface.
  std::string SendsmsBase() const;
  // The messages the fake SMSC received so far: what stands between the
  // angle brackets of each "Got message N: <...>" line ("sender recipient
  // kind text"). Kannel hands a UCS-2 text ("ucs-2") to the fake SMSC
  // URL-encoded in UTF-16BE: such a text is given here decoded, in UTF-8,
  // as a plain text ("text") already is.
  std::vector<std::string> SmscMessages() const;

 private:
  void Start(QProcess& process, const std::string& program, const std::vector<std::string>& args,
             const std::string& outputFile);
  std::string AdminStatus() const;

  std::unique_ptr<testsupport::TempDir> dir_;
  int adminPort_ = 0, boxPort_ = 0, smscPort_ = 0, sendsmsPort_ = 0;
  QProcess bearerbox_, fakesmsc_, smsbox_;
  std::string problem_;
};
