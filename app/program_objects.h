#pragma once
// The program-wide objects, made and deleted in a fixed order: the
// databases, the translator, then the serial link, the internet link, the
// sender and the receiver. Deleting goes serial link, internet link, sender,
// receiver, translator; the databases go last.
#include <memory>
#include <string>

class ProgramObjects {
 public:
  ProgramObjects() = default;
  ~ProgramObjects();  // DeleteEngine, DeleteLanguage, then the databases
  ProgramObjects(const ProgramObjects&) = delete;
  ProgramObjects& operator=(const ProgramObjects&) = delete;

  // The databases and the translator with its file; opens the databases,
  // loads the configuration record, selects its language and its code page.
  // Returns "" when the configuration record was read, else why not (naming
  // System.DB): the defaults are in force then.
  std::string MakeDatabasesAndLanguage();
  // The links, the sender and the receiver (a run that sends).
  void MakeEngine();
  bool EngineMade() const;
  // Serial link, internet link, sender, receiver, then the translator.
  void DeleteObjects();
};
