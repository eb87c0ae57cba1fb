#pragma once
// Fontconfig reads the system's font configuration (some milliseconds of XML)
// the first time any text is laid out, and the phone window is the first. An
// interactive start has it read on a worker thread while the application
// object, the databases and the engine are made; the windows wait for it.
#include <thread>

class FontConfigWarmUp {
 public:
  FontConfigWarmUp();   // starts reading
  ~FontConfigWarmUp();  // waits
  FontConfigWarmUp(const FontConfigWarmUp&) = delete;
  FontConfigWarmUp& operator=(const FontConfigWarmUp&) = delete;

  // Returns once the configuration is read. Qt reading it meanwhile would
  // read it a second time (correct, only slower).
  void Wait();

 private:
  std::thread reader_;
};
