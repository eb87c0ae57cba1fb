#pragma once
// The program-wide objects, made and deleted in a fixed order: the
// databases, the translator, then the serial link, the internet link, the
// sender and the receiver. Deleting goes serial link, internet link, sender,
// receiver, translator; the databases go last.
#include <memory>

class ProgramObjects {
 public:
  ProgramObjects() = default;
  ~ProgramObjects();  // DeleteEngine, DeleteLanguage, then the databases
  ProgramObjects(const ProgramObjects&) = delete;
  ProgramObjects& operator=(const ProgramObjects&) = delete;

  // The databases and the translator with its file; opens the databases,
  // loads the configuration record, selects its language and its code page.
  void MakeDatabasesAndLanguage();
  // The links, the sender and the receiver (a run that sends).
  void MakeEngine();
  bool EngineMade() const;
  // Serial link, internet link, sender, receiver, then the translator.
  void DeleteObjects();
};
