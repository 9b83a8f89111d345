// A core object with the headless fakes, and a scratch folder for files.
#pragma once

#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <memory>
#include <string>

#include "app/vexabase.h"
#include "model/mystring.h"
#include "support/core_file_test.h"
#include "support/fake_ui.h"

class IoTest : public CoreFileTest {};
