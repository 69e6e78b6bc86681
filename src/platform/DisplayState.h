#pragma once
// What the platform tells the scene about the screen it draws on: whether
// anything drawn could be seen now, and whether the machine runs on its
// battery. A saver often runs with the screen dark (the monitor powered
// down, its window covered or minimized), and then it should cost nothing:
// the scene keeps its clock going but paints nothing, and on battery it
// gives up smooth motion's many ticks for the 100 ms ones.
//
// The scene asks on every tick and every paint: the implementations keep
// what is slow to learn (the display's power, the power supply) and ask the
// system again only now and then.

class TDisplayState {
 public:
  virtual ~TDisplayState() = default;
  // Nothing drawn can be seen: the display is powered down, or the window
  // is fully covered, unmapped, hidden or minimized.
  virtual bool Dark() = 0;
  // The machine runs on its battery, with no mains power.
  virtual bool OnBattery() = 0;
};

// A state that stays as it is set: lit and on mains unless told otherwise.
// What a window that cannot tell reports, and what tests set to play a
// display powered down or a machine on battery.
class TFixedDisplayState : public TDisplayState {
 public:
  bool Dark() override { return dark; }
  bool OnBattery() override { return onBattery; }

  bool dark = false;
  bool onBattery = false;
};
