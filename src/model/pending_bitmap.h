// The picture object the model core uses is the interface framework's own.
#pragma once

#include "ui/my_bitmap.h"
