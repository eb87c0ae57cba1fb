#include "ui/config/terminal_tab.h"

#include <QScrollBar>
#include <QVBoxLayout>

#include "common/session_log.h"
#include "platform/qt_text.h"
#include "ui/controls/input_controls.h"

TerminalTab::TerminalTab(QWidget* parent) : QWidget(parent) {
  setObjectName("TabTerminal");
  mTerminal = new TKZQMemo(this);
  mTerminal->setObjectName("mTerminal");
  mTerminal->setAccessibleName("Terminal");
  mTerminal->setReadOnly(true);
  mTerminal->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
  mTerminal->setMaximumBlockCount(kTerminalLines);
  mTerminal->setLineWrapMode(QPlainTextEdit::NoWrap);
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->addWidget(mTerminal);
  SetTerminalEcho([this](const std::string& line) { AddLine(line); });
}

TerminalTab::~TerminalTab() { SetTerminalEcho({}); }

void TerminalTab::AddLine(const std::string& line) {
  mTerminal->appendPlainText(platform::AnsiToQString(line));
  mTerminal->verticalScrollBar()->setValue(mTerminal->verticalScrollBar()->maximum());
}
