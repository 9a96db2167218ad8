#include "main/lx/More.h"

More::More() : StandInPage("More") {}
