#pragma once
// The receiver: reads a GSM phone or modem on the serial link. It copies the
// short messages the phone holds into the message store (received ones into
// "Inbox", stored outgoing ones into "Sent") and copies the phone book (the
// phone's memory or its SIM card) to and from the address book.
//
// Every operation opens the port itself and closes it before it returns.
// MessageBoxHandle is the owner of the boxes: not null gives an interactive
// run (a confirmation first, the status window, a box with the outcome);
// null gives a silent run (no box, no window; the outcome goes to the
// session log only). Either way the result is the same.
//
// While an operation holds the serial link no other operation gets it: a
// synchronisation asked for while a send (in any process of the program) or
// another synchronisation has the link is refused with a message, and a send
// waits until the synchronisation is over.
#include <cstdint>
#include <string>

#include "engine/phone/status_window.h"

class TSerialCom;

class TSMSReceiver {
 public:
  // The link is not owned.
  TSMSReceiver(TSerialCom* serialCom, int logChannel);
  ~TSMSReceiver();
  TSMSReceiver(const TSMSReceiver&) = delete;
  TSMSReceiver& operator=(const TSMSReceiver&) = delete;

  // The status window of interactive runs (not owned; null shows none).
  void SetStatusWindow(StatusWindow* window) { statusWindow_ = window; }

  // Copies the phone's messages into the store. sDevice: the phone's device
  // name (the configuration's MobilePort); sBaud: the port speed as a decimal
  // number (MobilePhoneSpeed); sInit: an initialisation command, sent when
  // longer than 2 characters ("" for none); bDeleteSMSAfterRead: erase
  // afterwards, on the phone, each message that is now in the store;
  // bImportSentFolder: copy the stored outgoing messages into "Sent" too.
  // 1 when the run completed (also when nothing new was stored), -1 when it
  // was cancelled, refused or failed. Messages stored before a failure stay
  // stored.
  int32_t SynchronizeInboxWithMobile(const std::string& sDevice, const std::string& sBaud,
                                     const std::string& sInit, bool bDeleteSMSAfterRead,
                                     bool bImportSentFolder, void* MessageBoxHandle);

  // Selects the phone book "ME" (the phone's memory) or "SM" (the SIM card)
  // on the open port; under a two-byte character set by the names the phone
  // lists (its first for "ME", its second for "SM"). True when the phone
  // answered "OK".
  bool SelectPhoneBookMemory(const std::string& sSyncType);

  // Copies the phone book. SyncType: 1 phone memory -> address book,
  // 2 SIM -> address book (an entry whose name the address book holds gets
  // the new number), 3 address book -> phone memory, 4 address book -> SIM
  // (entry i to location i, the phone's later entries erased up to the first
  // empty location). Device, speed and init string as above. True when the
  // copy ran to its end (entries that could not be written are logged).
  bool SynchronizeAddressbookWithMobile(const std::string& sDevice, const std::string& sBaud,
                                        const std::string& sInit, int32_t SyncType,
                                        void* MessageBoxHandle);

  TSerialCom* SerialLink() const { return serialCom_; }
  int Channel() const { return logChannel_; }

 private:
  TSerialCom* serialCom_;
  int32_t logChannel_;
  StatusWindow* statusWindow_ = nullptr;
};

extern TSMSReceiver* SMSReceiver;
