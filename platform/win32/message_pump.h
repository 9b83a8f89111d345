// How the window layer hooks into the message queue of messages.h; apart
// from it so that the queue's users do not parse <functional>.
#pragma once

#include <functional>

#include "platform/win32/messages.h"

// The window layer installs a pump that moves pending display events into
// this queue without dispatching them; every peek and status call runs it
// first. Null: nothing to pump (pure models, headless runs).
void SetMessagePump(std::function<void()> pump);

// Called after every post (from the posting thread) so that a loop sleeping
// in the toolkit wakes up; null when the loop sleeps in WaitMessageTimeout.
void SetMessageWaker(std::function<void()> waker);

// A pipe's read end that becomes readable when a session end is requested:
// a signal handler may not post, so the window layer's wait watches this
// and wakes. DrainSessionEndWake empties it (made on first call; -1 when
// no pipe could be made).
int SessionEndWakeFd();
void DrainSessionEndWake();
