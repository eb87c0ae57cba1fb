/*
 * Shows the session log in a read-only, unwrapped plain-text memo. The constructor registers
 * AddLine as the terminal echo, and each appended line scrolls the view to the bottom and back to
 * the left edge. The destructor replaces the echo with an empty one before the widget goes.
 */
#include "ui/config/terminal_tab.h"

#include <QScrollBar>
#include <QVBoxLayout>

#include "common/session_log.h"
#include "platform/qt_text.h"
#include "ui/controls/control_kinds.h"
#include "ui/controls/input_controls.h"

TerminalTab::TerminalTab(QWidget* parent) : QWidget(parent) {
  setObjectName("TabTerminal");
  mTerminal = new TKZQMemo(this);
  mTerminal->setObjectName("mTerminal");
  SetTranslatedName(mTerminal, "Terminal");
  mTerminal->setReadOnly(true);
  mTerminal->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
  // Qt discards the oldest blocks once there are more than kTerminalLines, so the memo's memory
  // stays bounded however long the session runs.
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
  ShowLineStarts();
}

void TerminalTab::ShowLineStarts() {
  // The time stamps begin the lines: a long line must not scroll them away.
  mTerminal->horizontalScrollBar()->setValue(mTerminal->horizontalScrollBar()->minimum());
}

void TerminalTab::showEvent(QShowEvent* event) {
  QWidget::showEvent(event);
  ShowLineStarts();
}
