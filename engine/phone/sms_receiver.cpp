/*
 * Holds the global receiver pointer and a receiver that keeps its link and log channel.
 */
#include "engine/phone/sms_receiver.h"

TSMSReceiver* SMSReceiver = nullptr;

TSMSReceiver::TSMSReceiver(TSerialCom* serialCom, int logChannel)
    : serialCom_(serialCom), logChannel_(logChannel) {}

// The link is not owned, so the destructor only forgets it.
TSMSReceiver::~TSMSReceiver() { serialCom_ = nullptr; }
