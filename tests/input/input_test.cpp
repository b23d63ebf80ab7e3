// Raw events to key states and key events, through a window on the fake platform.
#include "window_fixture.h"

namespace {

// Keyboard key 97 ('a') has the display name "A", so the listener records its events as "press A",
// "repeat A" and so on.
const VundKey kA(97, -1);
typedef std::vector<std::string> V;

TEST_F(WindowTest, HeldKeyRepeatsAfter500MsThenEvery60) {
  // Repeat times are measured from this clock reading. The first repeat reads 500 and each later
  // one 60 more, so 500, 560 up to 980 fits nine repeats into the 1000 ms run.
  int start = FakeOs::state().time;
  FakeOs::Key(kA, 1);
  Frames(100, 10);  // one second
  ASSERT_GE(listener_.events.size(), 2u);
  EXPECT_EQ(listener_.events[0], "press A");
  std::vector<int> repeats;
  for (size_t i = 1; i < listener_.events.size(); i++) {
    EXPECT_EQ(listener_.events[i], "repeat A");
    repeats.push_back(listener_.times[i] - start);
  }
  EXPECT_EQ(repeats, (std::vector<int>{500, 560, 620, 680, 740, 800, 860, 920, 980}));
  // The key is still held after the repeats. The release in the next frame both sends "release A"
  // and sets is_released while clearing is_down.
  const Input::KeyState* s = in()->GetKeyState(kA);
  EXPECT_TRUE(s->is_down);
  FakeOs::Key(kA, 0);
  Frame(10);
  EXPECT_EQ(listener_.events.back(), "release A");
  EXPECT_TRUE(in()->GetKeyState(kA)->is_released);
  EXPECT_FALSE(in()->GetKeyState(kA)->is_down);
}

TEST_F(WindowTest, SecondPressWithin200MsIsADoublePressAndAThirdIsPlain) {
  // The second press comes 150 ms after the first, inside the 200 ms window, so it is reported as
  // "double". The third comes only 100 ms after the second, yet it is a plain press, so a double
  // press does not open a new window.
  FakeOs::Key(kA, 1);
  Frame(50);
  FakeOs::Key(kA, 0);
  Frame(100);
  FakeOs::Key(kA, 1);  // 150 ms after the first
  Frame(50);
  FakeOs::Key(kA, 0);
  Frame(50);
  FakeOs::Key(kA, 1);  // 100 ms after the second
  Frame(10);
  EXPECT_EQ(listener_.events, (V{"press A", "release A", "double A", "release A", "press A"}));
  EXPECT_TRUE(in()->GetKeyState(kA)->is_pressed_without_repeat);
}

TEST_F(WindowTest, PressAndReleaseBetweenFramesAreBothSeen) {
  // KeyAt stamps the events 2 ms and 5 ms into the coming 10 ms frame, so the key goes down and up
  // between samples. Both events are still delivered, and the state keeps was_down_this_frame and
  // is_pressed.
  FakeOs::KeyAt(FakeOs::state().time + 2, kA, 1);
  FakeOs::KeyAt(FakeOs::state().time + 5, kA, 0);
  Frame(10);
  EXPECT_EQ(listener_.events, (V{"press A", "release A"}));
  const Input::KeyState* s = in()->GetKeyState(kA);
  EXPECT_TRUE(s->was_down_this_frame);
  EXPECT_TRUE(s->is_pressed);
  EXPECT_TRUE(s->is_released);
  EXPECT_FALSE(s->is_down);
}

TEST_F(WindowTest, WheelNotchHoldsFor150MsAndANewNotchRepeats) {
  // A wheel notch arrives as press and release at the same instant. Input keeps the key held, so
  // the first frame gives one press and no release.
  FakeOs::Key(kKeyMouseWheelDown, 1);
  FakeOs::Key(kKeyMouseWheelDown, 0);
  Frame(10);
  EXPECT_EQ(listener_.events, (V{"press Mouse wheel down, Gui scroll down"}));
  int start = listener_.times[0];
  FakeOs::Key(kKeyMouseWheelDown, 1);
  FakeOs::Key(kKeyMouseWheelDown, 0);
  Frame(10);
  EXPECT_EQ(listener_.events.back(), "repeat Mouse wheel down, Gui scroll down");
  // Frame advanced the clock by 10 ms, so subtracting 10 gives the moment the second notch was
  // injected. The 150 ms hold is measured from that point.
  start = FakeOs::state().time - 10;  // the second notch
  Frames(30, 10);
  EXPECT_EQ(listener_.events.back(), "release Mouse wheel down, Gui scroll down");
  // The second notch restarted the hold: 150 ms after it.
  EXPECT_EQ(listener_.times.back() - start, 150);
  // Only press, repeat and release occur: 300 ms of further frames add nothing once the hold ends.
  EXPECT_EQ(listener_.events.size(), 3u);
}

TEST_F(WindowTest, MouseMotionBecomesKeysReleased100MsAfterItStops) {
  // A 10-pixel move to the right drives kKeyMouseRight with press amount 3 and leaves
  // kKeyMouseLeft up. The release is expected 110 ms after the press event.
  FakeOs::Motion(10, 0);
  Frame(10);
  const Input::KeyState* right = in()->GetKeyState(kKeyMouseRight);
  EXPECT_FLOAT_EQ(right->press_amount, 3);
  EXPECT_TRUE(right->is_down);
  EXPECT_FALSE(in()->GetKeyState(kKeyMouseLeft)->is_down);
  EXPECT_EQ(listener_.events, (V{"press Mouse right"}));
  int start = listener_.times[0];
  Frames(15, 10);
  EXPECT_EQ(listener_.events.back(), "release Mouse right");
  EXPECT_EQ(listener_.times.back() - start, 110);
  EXPECT_EQ(in()->GetMouseX(), 10 - 100);  // window position is (100, 100)
}

TEST_F(WindowTest, JoystickAxisHasADeadZoneAndAbsentJoysticksHaveNoState) {
  FakeOs::state().num_joysticks = 1;
  VundWindow w2;  // a fresh Input reads the count at its first frame
  ASSERT_TRUE(w2.Create(640, 480, false, VundWindowSettings()));
  FakeOs::state().time += 10;
  w2.Think(10);
  Input* input2 = w2.GetInput();
  EXPECT_EQ(input2->GetJoystickCount(), 1);
  EXPECT_EQ(input2->GetKeyState(VundKey(3, 0)) != nullptr, true);
  // Joystick 0 exists, so its keys have state. Device 3 does not exist, so GetKeyState returns
  // null instead of a state.
  EXPECT_EQ(input2->GetKeyState(VundKey(0, 3)), nullptr);

  // On axis key 0 of joystick 0, a reading of 0.2 does not put the key down, while 0.6 reads as
  // 0.5. The device -2 key with the same index follows it with the same amount.
  FakeOs::Key(VundKey(0, 0), 0.2f);
  FakeOs::state().time += 10;
  w2.Think(10);
  EXPECT_FALSE(input2->GetKeyState(VundKey(0, 0))->is_down);
  FakeOs::Key(VundKey(0, 0), 0.6f);
  FakeOs::state().time += 10;
  w2.Think(10);
  EXPECT_FLOAT_EQ(input2->GetKeyState(VundKey(0, 0))->press_amount, 0.5f);
  EXPECT_TRUE(input2->GetKeyState(VundKey(0, -2))->is_down);
  EXPECT_FLOAT_EQ(input2->GetKeyState(VundKey(0, -2))->press_amount, 0.5f);
}

TEST_F(WindowTest, UntrackableRawKeysAreDropped) {
  // None of these raw keys can be tracked: kKeyAny, keys of joysticks that Input does not know, a
  // negative index and index 400. So no event is sent and nothing is held.
  FakeOs::Key(kKeyAny, 1);
  FakeOs::Key(VundKey(28, 0), 1);   // a joystick that Input does not know
  FakeOs::Key(VundKey(28, 7), 1);
  FakeOs::Key(VundKey(-5, -1), 1);
  FakeOs::Key(VundKey(400, -1), 1);
  Frame(10);
  EXPECT_TRUE(listener_.events.empty());
  EXPECT_TRUE(in()->GetDownKeys().empty());
}

TEST_F(WindowTest, ShiftTabDrivesGuiSelectPrev) {
  // With Shift held, Tab drives Gui select prev instead of next. Each event names the raw key
  // together with the derived key it drives.
  FakeOs::Key(kKeyLeftShift, 1);
  Frame(10);
  FakeOs::Key(kKeyTab, 1);
  Frame(10);
  FakeOs::Key(kKeyTab, 0);
  Frame(10);
  FakeOs::Key(kKeyLeftShift, 0);
  Frame(10);
  EXPECT_EQ(listener_.events,
            (V{"press Left shift, Shift", "press Tab, Gui select prev",
               "release Tab, Gui select prev", "release Left shift, Shift"}));
  Frame(300);  // no double press
  FakeOs::Key(kKeyTab, 1);
  Frame(10);
  // With Shift up, Tab now drives Gui select next. is_pressed_without_repeat on the derived key
  // shows a fresh press.
  EXPECT_EQ(listener_.events.back(), "press Tab, Gui select next");
  EXPECT_TRUE(in()->GetKeyState(kGuiKeySelectNext)->is_pressed_without_repeat);
}

TEST_F(WindowTest, LosingFocusReleasesEveryKeyAndIgnoresTheFramesEvents) {
  // Keys held when focus goes are released in that frame, the derived Shift included. The Tab
  // pressed while unfocused never goes down.
  FakeOs::Key(kA, 1);
  FakeOs::Key(kKeyLeftShift, 1);
  Frame(10);
  listener_.events.clear();
  FakeOs::SetFocus(false);
  FakeOs::Key(kKeyTab, 1);
  Frame(10);
  EXPECT_EQ(listener_.events, (V{"release A", "release Left shift, Shift"}));
  EXPECT_FALSE(in()->GetKeyState(kKeyTab)->is_down);
  EXPECT_FALSE(in()->GetKeyState(kKeyEitherShift)->is_down);
}

TEST_F(WindowTest, AutoRepeatsKeepTheRealLockState) {
  FakeOs::state().caps_lock = true;
  FakeOs::state().num_lock = true;
  FakeOs::Key(kA, 1);
  // Holding for 600 ms gives the press plus repeats at 500 and 560 ms, so at least three typed
  // characters. Caps lock makes each of them 'A', and num lock lets key pad 5 type '5'.
  Frames(60, 10);
  ASSERT_GE(listener_.typed.size(), 3u);
  for (int c : listener_.typed) EXPECT_EQ(c, 'A');
  EXPECT_TRUE(in()->IsCapsLock());
  EXPECT_EQ(in()->GetAsciiValue(kKeyPad5), '5');
}

TEST_F(WindowTest, RebindingReleasesDerivedKeysAtTheNextFrame) {
  FakeOs::Key(kKeyEnter, 1);
  Frame(10);
  EXPECT_TRUE(in()->GetKeyState(kGuiKeyConfirm)->is_down);
  // Unbinding takes effect at the next frame, which releases the derived key while Enter is still
  // held.
  Input::UnbindDerivedKey(kGuiKeyConfirm);
  Frame(10);
  EXPECT_EQ(listener_.events.back(), "release Gui confirm");
  // Bindings are static and outlast this test, so the default GUI bindings are put back.
  Input::ConfigureGuiKeys(true, true, false);
}

TEST_F(WindowTest, GetKeyPressFiltersByKind) {
  FakeOs::Key(kKeyLeftMouseButton, 1);
  FakeOs::Key(kKeyLeftShift, 1);
  FakeOs::Motion(5, 0);
  Frame(10);
  // The three flags admit mouse buttons, modifier keys and mouse motion in turn. With none set,
  // the mouse button, Shift and the motion pressed this frame are all skipped.
  EXPECT_EQ(in()->GetKeyPress(false, false, false), kKeyNone);
  EXPECT_EQ(in()->GetKeyPress(true, false, false), kKeyLeftMouseButton);
  EXPECT_EQ(in()->GetKeyPress(false, true, false), kKeyLeftShift);
  EXPECT_EQ(in()->GetKeyPress(false, false, true), kKeyMouseRight);
  FakeOs::Key(kA, 1);
  Frame(10);
  // A plain key is returned with all flags off, but only in the frame it is pressed. One frame
  // later the held key gives kKeyNone.
  EXPECT_EQ(in()->GetKeyPress(false, false, false), kA);
  Frame(10);
  EXPECT_EQ(in()->GetKeyPress(false, false, false), kKeyNone);
}

TEST_F(WindowTest, ListenersHearEveryEventInOrderUntilTheyStop) {
  RecordingListener second;
  second.BeginKeyListening();
  second.BeginKeyListening();  // twice is once
  FakeOs::Key(kA, 1);
  Frame(10);
  // The second listener gets the same press event, and also the empty per-step events.
  EXPECT_EQ(second.events, (V{"press A"}));
  EXPECT_GT(second.empty_events, 0);
  second.StopKeyListening();
  FakeOs::Key(kA, 0);
  Frame(10);
  // After StopKeyListening, the release reaches only the fixture's listener.
  EXPECT_EQ(second.events.size(), 1u);
  EXPECT_EQ(listener_.events.size(), 2u);
}

TEST_F(WindowTest, OneEmptyEventPer10MsStep) {
  int before = listener_.empty_events;
  // Five 20 ms frames span 100 ms, which is ten 10 ms steps. Each step yields exactly one empty
  // event.
  Frames(5, 20);
  EXPECT_EQ(listener_.empty_events - before, 10);
}

TEST_F(WindowTest, CursorHidesOnlyInsideTheFocusedWindow) {
  // The cursor starts at (150, 150), inside the window at (100, 100), so hiding it applies at
  // once. Moving to x = 50, left of the window, shows it again within two frames. Once shown on
  // request, it stays shown after coming back inside.
  FakeOs::state().mouse_x = 150;
  FakeOs::state().mouse_y = 150;
  Frame(10);
  in()->ShowMouseCursor(false);
  EXPECT_FALSE(FakeOs::state().cursor_shown);
  FakeOs::Motion(-100, 0);  // left of the window
  Frame(10);
  Frame(10);
  EXPECT_TRUE(FakeOs::state().cursor_shown);
  in()->ShowMouseCursor(true);
  FakeOs::Motion(100, 0);
  Frame(10);
  Frame(10);
  EXPECT_TRUE(FakeOs::state().cursor_shown);
}

// A minute away in the background: the first frame back does not replay the
// empty steps of the whole absence, and a press before leaving does not make
// the first press after it a double press.
TEST_F(WindowTest, TheKeyClockCatchesUpAfterFramesWithoutFocus) {
  FakeOs::Key(kA, 1);
  Frame(10);
  FakeOs::Key(kA, 0);
  Frame(10);
  FakeOs::SetFocus(false);
  for (int i = 0; i < 60; i++) Frame(1000);
  FakeOs::SetFocus(true);
  Frame(10);  // the focus change clears too
  listener_.empty_events = 0;
  listener_.events.clear();
  FakeOs::Key(kA, 1);
  Frame(10);
  // Replaying the minute in 10 ms steps would give thousands of empty events, but at most two are
  // allowed. The press made before leaving is far enough back that this press is plain, not
  // double.
  EXPECT_LE(listener_.empty_events, 2);
  EXPECT_EQ(listener_.events, (V{"press A"}));
}

// A listener that outlives its Input (the System shut down with the window)
// is no longer listening: it can be deleted, and it listens to the next
// System's Input afresh.
TEST_F(WindowTest, ListenersAreDetachedWhenTheirInputGoes) {
  RecordingListener* gone_with_it = new RecordingListener;
  gone_with_it->BeginKeyListening();
  // ShutDown takes the window and its Input with it, so the fixture's pointer is cleared and both
  // listeners must read as not listening.
  System::ShutDown();
  window_ = nullptr;
  EXPECT_FALSE(listener_.IsListening());
  EXPECT_FALSE(gone_with_it->IsListening());
  delete gone_with_it;  // with no Input to ask

  // A new System and window are created, and two frames run before the fixture's listener starts
  // listening again.
  System::Init();
  window_ = window();
  ASSERT_TRUE(window_->Create(1024, 768, false, VundWindowSettings()));
  Frame(10);
  Frame(10);
  listener_.BeginKeyListening();
  EXPECT_TRUE(listener_.IsListening());
  FakeOs::Key(kA, 1);
  Frame(10);
  EXPECT_EQ(listener_.events, (V{"press A"}));
}

}  // namespace
