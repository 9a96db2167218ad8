#pragma once

// The report payload lives with the toolkit, next to its event type.
#include "ui/BMParams.h"
