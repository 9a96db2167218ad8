#pragma once

// Which way a page slides in: forward from the right, back from the left. Openers called with
// Back also keep, as a rule, what their page already shows.
enum class Direction { Forward, Back };
