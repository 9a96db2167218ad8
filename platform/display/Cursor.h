#pragma once

namespace platform {

// The pointer's look that a display object asks for while the pointer is over it. The host
// shows it: the window as the system cursor, the headless host by recording it.
enum class Cursor { Arrow, Hand };

}  // namespace platform
