/*
 * Makes and deletes the program-wide globals: database object, translator, serial and internet
 * links, sender and receiver. Each Make call creates only what is still null, so repeating it is
 * harmless. DeleteObjects nulls every pointer it deletes, so the destructor may call it again
 * after an explicit call. The databases outlive DeleteObjects and go only in the destructor.
 */
#include "app/program_objects.h"

#include "common/globals.h"
#include "common/language.h"
#include "common/settings.h"
#include "engine/internet/inet_com.h"
#include "engine/phone/sms_receiver.h"
#include "engine/serial/serial_com.h"
#include "engine/sms_sender.h"
#include "engine/system_config.h"
#include "platform/core/ansi_codec.h"
#include "storage/databases.h"

ProgramObjects::~ProgramObjects() {
  DeleteObjects();
  delete fDB;
  fDB = nullptr;
}

std::string ProgramObjects::MakeDatabasesAndLanguage() {
  if (!fDB) fDB = new TfDB();
  if (!Language) {
    Language = new TLanguage();
    Language->LoadLanguageFile(ApplicationDir + "language.csv");
  }
  OpenDatabases();
  // The configuration record can only be read once the databases are open; its failure text is
  // passed back rather than thrown.
  const std::string problem = LoadSystemConfig();
  // Texts are bytes of the code page that the configured character set implies.
  platform::SetAnsiCodePage(ConfiguredAnsiCodePage(SystemConfig.CharacterSet));
  // The record keeps the 0-based index of the language; columns count from 1.
  Language->SetLanguage(SystemConfig.Language + 1);
  return problem;
}

void ProgramObjects::MakeEngine() {
  if (!SerialCom) {
    // Made first because the sender and the receiver are given this link.
    SerialCom = new TSerialCom(0);
    if (DebugMode) SerialCom->StartTracing();
  }
  if (!INETCom) INETCom = new TINETCom(0);
  if (!SMSSender) SMSSender = new TSMSSender(SerialCom, INETCom, 0);
  if (!SMSReceiver) SMSReceiver = new TSMSReceiver(SerialCom, 0);
}

bool ProgramObjects::EngineMade() const { return SMSSender != nullptr; }

void ProgramObjects::DeleteObjects() {
  delete SerialCom;
  SerialCom = nullptr;
  delete INETCom;
  INETCom = nullptr;
  delete SMSSender;
  SMSSender = nullptr;
  delete SMSReceiver;
  SMSReceiver = nullptr;
  // The translator is deleted after the engine objects.
  delete Language;
  Language = nullptr;
}
