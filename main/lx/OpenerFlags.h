#pragma once

// Named flags of the openers, so that a call reads as what it does.

// The account screen opened for a log-out clears the login state.
enum class LogOut { No, Yes };
// The galleries list as the regular list or as the gallery directory.
enum class GalleryList { Regular, Directory };
// An opener that keeps what its page shows instead of building it again.
enum class Content { Rebuild, Keep };
// The artwork page opened after a photo was recognised shows its own title.
enum class WorkOrigin { Browsing, Recognition };
// The about page may slide the top bar in.
enum class TopBarEntry { Unchanged, Show };
