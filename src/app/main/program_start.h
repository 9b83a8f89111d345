// What both programs do with a command line before a window run: the
// version, the conversion and thumbnail runs, and the usage message.
#pragma once

#include "mainwindow/cmdline.h"

// Runs the command line; a window run goes to `runWindow`, which returns the
// exit status.
int Start_From_Command_Line(int argc, char** argv,
                            int (*runWindow)(const TStartupCommand& startup, int argc, char** argv));
