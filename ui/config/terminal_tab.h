#pragma once
// The Terminal tab: the session log's lines as they are written, the newest
// last. It keeps the last kTerminalLines lines, so a long run costs bounded
// memory.
#include <QWidget>
#include <string>

class TKZQMemo;

class TerminalTab : public QWidget {
  Q_OBJECT
 public:
  static constexpr int kTerminalLines = 5000;
  explicit TerminalTab(QWidget* parent = nullptr);
  ~TerminalTab() override;  // stops the echo

  // Appends one stamped log line as the last line.
  void AddLine(const std::string& line);

  TKZQMemo* mTerminal;

 protected:
  void showEvent(QShowEvent* event) override;

 private:
  void ShowLineStarts();
};
