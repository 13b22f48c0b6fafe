#pragma once

#include "platform.h"

namespace velmora {

/// The same effects on a Linux desktop: on X11 the EWMH _NET_WM_STATE_ABOVE state asked
/// of the window manager for the mapped window; elsewhere Qt's stays-on-top hint. URLs
/// go to the user's default handler through QDesktopServices.
PlatformCalls* LinuxPlatformCalls();

}  // namespace velmora
