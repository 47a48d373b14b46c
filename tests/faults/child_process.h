#pragma once
// Moved to the shared test support; kept so that fault tests elsewhere find it here too.
#include "tests/support/child_process.h"
