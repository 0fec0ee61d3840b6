// The local wall clock (the daily sign-in compares calendar days).
#pragma once

#include <memory>

namespace platform {

struct LocalTime {
  int year = 1970;
  int month = 1;  // 1..12
  int day = 1;    // 1..31
  int hour = 0;
  int minute = 0;
  int second = 0;
};

class Clock {
 public:
  virtual ~Clock() = default;
  virtual LocalTime now() const = 0;
};

class SystemClock : public Clock {
 public:
  LocalTime now() const override;
};

// For tests and scripted runs: a clock that shows whatever it is set to.
class FixedClock : public Clock {
 public:
  explicit FixedClock(LocalTime t) : time_(t) {}
  LocalTime now() const override { return time_; }
  void set(LocalTime t) { time_ = t; }

 private:
  LocalTime time_;
};

}  // namespace platform
