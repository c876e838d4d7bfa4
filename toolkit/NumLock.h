#pragma once

// The keyboard's Num Lock toggle. Tests substitute a fixed state.
class NumLock {
  public:
    virtual ~NumLock() = default;
    virtual bool isOn() const = 0;
};

// Reads the toggle from the X server; reports "on" where it cannot be read (offscreen,
// Wayland, no display).
class X11NumLock : public NumLock {
  public:
    bool isOn() const override;
};
