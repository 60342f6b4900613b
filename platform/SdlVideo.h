#pragma once
// SDL's video subsystem, which the desktop, clipboard and window stand-ins
// need. Initialised on first use and kept for the life of the process.
namespace Platform {
// True when the video subsystem is up (false without a display).
bool EnsureSdlVideo();
}  // namespace Platform
