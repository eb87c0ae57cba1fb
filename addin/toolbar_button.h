#pragma once
// The "&SMS" button: added, temporary, to the "New" popup (control 1874) of
// the explorer's "Standard" bar, after its control 1757. Any failure on the
// way ends the placing quietly; the face is handed over as a picture.
#include <memory>

#include "addin/addin_services.h"
#include "addin/host/command_bars.h"
#include "addin/host/object_model.h"

namespace dorvane {

inline constexpr int kNewPopupId = 1874;
inline constexpr int kPlaceAfterId = 1757;

// The new button (also when setting it up failed half-way, as it exists
// then), or null. "Outlook menu added" is logged once it is set up.
std::shared_ptr<mailclient::CommandBarControl> AddSMSMenuButton(mailclient::Application& application,
                                                                const mailclient::FacePicture& face,
                                                                HandOver& handOver);

}  // namespace dorvane
