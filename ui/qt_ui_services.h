#pragma once
// The real boxes, file dialogs, beep and browser start, on Qt Widgets. The
// application installs one with platform::SetUiServices once its
// QApplication exists.
#include <QString>

#include "platform/ui_services.h"

class QtUiServices : public platform::UiServices {
 public:
  int MessageBox(void* owner, const std::string& caption, const std::string& text, unsigned flags,
                 int buttonLanguage) override;
  std::string OpenFileDialog(const std::string& filter, const std::string& defaultPath) override;
  std::string SaveFileDialog(const std::string& filter, const std::string& defaultPath,
                             const std::string& defaultExt, const std::string& title) override;
  void Beep() override;
  bool OpenUrl(const std::string& url) override;
  // A window-modal box opened with QMessageBox::open: no nested event loop.
  void Ask(void* owner, const std::string& caption, const std::string& text, unsigned flags, int buttonLanguage,
           std::function<void(int)> answered) override;
};

// "Text files|*.txt|All files|*.*" as Qt's "Text files (*.txt);;All files (*.*)".
QString QtFileFilter(const std::string& filter);
