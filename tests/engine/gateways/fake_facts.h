/*
 * Replaces the platform's machine facts while one object lives: the constructor installs it, the
 * destructor removes it, and each query returns the current value of the public fields.
 */
#pragma once
// Machine facts a test chooses, installed for the test's life.
#include <string>

#include "platform/system_facts.h"

class FakeFacts : public platform::SystemFacts {
 public:
  FakeFacts(std::string name, uint32_t volume) : name_(std::move(name)), volume_(volume) {
    platform::SetSystemFacts(this);
  }
  ~FakeFacts() override { platform::SetSystemFacts(nullptr); }
  std::string ComputerName() override { return name_; }
  uint32_t VolumeId(const std::string&) override { return volume_; }
  std::string OsVersion() override { return "Test OS"; }
  std::string name_;
  uint32_t volume_;
};
