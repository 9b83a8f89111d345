// Test support for the help link: each test gets objects of its own (a tag
// in their names) and removes them afterwards.
#pragma once

#include <sys/mman.h>
#include <unistd.h>

#include <cstdlib>
#include <string>

#include "ui/helplink/ipc_objects.h"

inline void UseOwnHelpLink(const std::string& tag) {
  setenv("VEXA_HELP_LINK_TAG", (tag + std::to_string(getpid())).c_str(), 1);
}

inline void RemoveHelpLinkObjects() {
  for (const char* n : {"VEXA_HELP_MONITOR_EVENT", "VEXA_HELP_CLIENT_EVENT", "VEXA_HELP_CONNECT_EVENT"}) {
    shm_unlink(IpcSystemName(n).c_str());
    shm_unlink(IpcSystemName(std::string(n) + ".Data").c_str());
  }
  shm_unlink(IpcSystemName("VEXA_HELP_CLIENT_DIRECTORY").c_str());
  shm_unlink(IpcSystemName("VEXA_HELP_DIRECTORY_MUTEX").c_str());
}
