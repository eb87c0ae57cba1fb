// A stand-in for the program in the add-in's tests. It appends its
// arguments to the file VELMIRA_FAKE_PROGRAM names (one run: the count of
// arguments, then each, every piece ended by NUL) and then does what
// VELMIRA_FAKE_BEHAVIOUR says: "exit N" (default 0), "crash", "sleep" (a
// minute), or "await FILE" (ends once FILE exists, or after a minute).
#include <signal.h>
#include <unistd.h>

#include <cstdlib>
#include <fstream>
#include <string>

int main(int argc, char** argv) {
  if (const char* record = std::getenv("VELMIRA_FAKE_PROGRAM"); record && *record) {
    std::ofstream out(record, std::ios::binary | std::ios::app);
    out << (argc - 1) << '\0';
    for (int i = 1; i < argc; ++i) out << argv[i] << '\0';
  }
  const char* told = std::getenv("VELMIRA_FAKE_BEHAVIOUR");
  const std::string behaviour = told ? told : "exit 0";
  if (behaviour == "crash") {
    ::signal(SIGSEGV, SIG_DFL);
    ::raise(SIGSEGV);
  }
  if (behaviour == "sleep") {
    ::sleep(60);
    return 0;
  }
  if (behaviour.rfind("await ", 0) == 0) {
    const std::string file = behaviour.substr(6);
    for (int i = 0; i < 6000 && ::access(file.c_str(), F_OK) != 0; ++i) ::usleep(10000);
    return 0;
  }
  return behaviour.rfind("exit ", 0) == 0 ? std::atoi(behaviour.c_str() + 5) : 0;
}
