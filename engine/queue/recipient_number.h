#pragma once
// The recipient number checks live in storage, where the address book's own
// import uses them too.
#include "storage/recipient_number.h"
