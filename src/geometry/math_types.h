// Math value types of the geometry library.
#pragma once
