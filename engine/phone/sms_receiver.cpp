#include "engine/phone/sms_receiver.h"

TSMSReceiver* SMSReceiver = nullptr;

TSMSReceiver::TSMSReceiver(TSerialCom* serialCom, int logChannel)
    : pSerialCom(serialCom), LogChannel(logChannel) {}

TSMSReceiver::~TSMSReceiver() { pSerialCom = nullptr; }
