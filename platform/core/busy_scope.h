#pragma once
// Counts an operation as running for as long as the scope lives, so that a
// nested call (an event handled inside a wait) can see it and stay out.
class BusyScope {
 public:
  explicit BusyScope(int& depth) : depth_(depth) { ++depth_; }
  ~BusyScope() { --depth_; }
  BusyScope(const BusyScope&) = delete;
  BusyScope& operator=(const BusyScope&) = delete;

 private:
  int& depth_;
};
