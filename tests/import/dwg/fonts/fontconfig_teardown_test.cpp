#include "tests/import/dwg/fontconfig_teardown.h"
