/*
 * Drives the message queue the way a window program does, by posting, peeking, asking for status
 * and waiting, and checks what each call reports. The queue and its two hooks, the pump and the
 * waker, are shared by the whole process, so the fixture empties the queue before and after a test
 * and takes the hooks out. Counts such as 3 or 100 hold only because of that empty start.
 */
#include "platform/win32/message_pump.h"

#include <gtest/gtest.h>

#include <thread>

namespace {

class Messages : public ::testing::Test {
protected:
  void SetUp() override { ClearMessageQueue(); }
  // The hooks the tests install capture their locals by reference, so one left in place would be
  // called with dead references by a later test.
  void TearDown() override {
    ClearMessageQueue();
    SetMessagePump(nullptr);
    SetMessageWaker(nullptr);
  }
};

TEST_F(Messages, PeekFiltersByRangeAndLeavesTheRestQueued) {
  PostMessageA(nullptr, WM_LBUTTONDOWN, 1, 0);
  PostMessageA(nullptr, WM_KEYDOWN, VK_ESCAPE, 0);
  PostMessageA(nullptr, WM_CLOSE, 0, 0);
  MSG m;
  EXPECT_TRUE(PeekMessageA(&m, nullptr, WM_CLOSE, WM_CLOSE, PM_NOREMOVE));
  EXPECT_EQ(QueuedMessageCount(), 3);
  // The key sits between the click and the close, so this takes a message out of the middle of the
  // queue.
  EXPECT_TRUE(PeekMessageA(&m, nullptr, WM_KEYFIRST, WM_KEYLAST, PM_REMOVE));
  EXPECT_EQ(m.wParam, WPARAM(VK_ESCAPE));
  EXPECT_FALSE(PeekMessageA(&m, nullptr, WM_KEYFIRST, WM_KEYLAST, PM_REMOVE));
  EXPECT_TRUE(PeekMessageA(&m, nullptr, 0, 0, PM_REMOVE));
  EXPECT_EQ(m.message, UINT(WM_LBUTTONDOWN));  // queue order kept
  EXPECT_EQ(QueuedMessageCount(), 1);
}

TEST_F(Messages, StatusAndInputStateReportWhatIsNew) {
  EXPECT_EQ(GetQueueStatus(QS_POSTMESSAGE), 0u);
  EXPECT_FALSE(GetInputState());
  PostMessageA(nullptr, WM_CLOSE, 0, 0);
  EXPECT_FALSE(GetInputState());  // a posted close is no input
  uint32_t st = GetQueueStatus(QS_POSTMESSAGE);
  EXPECT_EQ(st, (uint32_t(QS_POSTMESSAGE) << 16) | QS_POSTMESSAGE);
  EXPECT_EQ(GetQueueStatus(QS_POSTMESSAGE), uint32_t(QS_POSTMESSAGE));  // no longer new
  PostMessageA(nullptr, WM_KEYDOWN, 'A', 0);
  EXPECT_TRUE(GetInputState());
  MSG m;
  // The mouse range matches nothing here, so the key message is left queued and only its newness
  // is lost.
  PeekMessageA(&m, nullptr, WM_MOUSEFIRST, WM_MOUSELAST, PM_REMOVE);  // looking clears "new"
  EXPECT_FALSE(GetInputState());
}

TEST_F(Messages, PumpFillsTheQueueBeforeEachPeek) {
  int calls = 0;
  SetMessagePump([&] {
    // The queue is empty before the peek, so the key it finds can only come from this first pump
    // call.
    if (calls++ == 0) PostMessageA(nullptr, WM_KEYDOWN, VK_ESCAPE, 0);
  });
  MSG m;
  EXPECT_TRUE(PeekMessageA(&m, nullptr, WM_KEYDOWN, WM_KEYDOWN, PM_REMOVE));
  EXPECT_EQ(calls, 1);
}

TEST_F(Messages, PostingFromAnotherThread) {
  std::thread t([] {
    for (int i = 0; i < 100; ++i) PostMessageA(nullptr, WM_USER + 2, WPARAM(i), 0);
  });
  t.join();
  EXPECT_EQ(QueuedMessageCount(), 100);
  MSG m;
  ASSERT_TRUE(TakeMessage(m));
  EXPECT_EQ(m.wParam, 0u);
}

TEST_F(Messages, WaitingEndsOnAPostFromAnotherThreadAndEveryPostWakes) {
  int wakes = 0;
  SetMessageWaker([&] { ++wakes; });
  EXPECT_FALSE(WaitMessageTimeout(5));
  std::thread t([] {
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
    PostMessageA(nullptr, WM_USER, 0, 0);
  });
  EXPECT_TRUE(WaitMessageTimeout(-1));
  t.join();
  // Read after the join, so the count is not raced by the posting thread.
  EXPECT_EQ(wakes, 1);
}

}  // namespace
