#pragma once

// The report type lives with the toolkit, so that widgets and screens share it.
#include "ui/BMEvent.h"
