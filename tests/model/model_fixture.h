// A core object with the headless fakes for tests that build models in memory.
#pragma once

#include "support/core_test.h"

class CoreModelTest : public CoreTest {};
