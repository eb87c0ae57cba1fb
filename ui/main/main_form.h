#pragma once
// The main window, drawn as a mobile phone: the picture of the skin in force,
// transparent key shapes over its keys, and the display panel on its screen
// where a message is composed. Other windows are reached through hooks that
// the application sets; a hook not set does nothing.
#include <QFrame>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTimer>
#include <QWidget>
#include <array>
#include <functional>
#include <string>

#include "ui/controls/input_controls.h"
#include "engine/queue/send_queue.h"
#include "storage/records.h"
#include "ui/main/composer_logic.h"
#include "ui/main/phone_parts.h"
#include "ui/send/composition.h"
#include "ui/images_ahead.h"
#include "ui/skin/skin_loader.h"

// What a start begins before it makes the phone window: the window's first
// pictures, being decoded, and what its first text has to wait for.
struct PhoneStart {
  ImagesAhead images;
  std::function<void()> textReady;  // returns once text can be laid out
};

class MainForm : public QWidget {
  Q_OBJECT
 public:
  // start: what the program's start has begun for the window; without its
  // pictures the window begins decoding them itself.
  explicit MainForm(QWidget* parent = nullptr, PhoneStart start = {});
  // Starts decoding what the window shows first: the chosen skin's picture and the samples.
  static void DecodeFirstImages(ImagesAhead& images);

  struct Hooks {
    std::function<void()> showConfiguration;       // System: the configuration window, not modal
    std::function<void()> closeConfiguration;      // Quit: close (and so save) it when it is open
    std::function<void()> translateListCaptions;   // the configuration window's list captions
    std::function<void()> firstStartWizard;        // first start: the wizard, modal
    std::function<void()> refillConfiguration;     // after the first-start wizard
    std::function<void(const Composition&)> showSendDialog;  // Send, modal
    std::function<void()> showAbout;               // double click on the phone, modal
    std::function<void()> quitApplication;         // ends the message loop (default: the application's quit)
  };
  Hooks hooks;

  // Gives the window the configured skin's frame and shape; called before its
  // first show, so the window manager maps the window once, as it stays.
  void ApplyStartSkin();
  // Activation: the first one applies the skin (unless already applied), loads the operator list,
  // runs the first-start wizard and enables the panel; every one refreshes
  // the type radios and the display.
  void FormActivate();
  // After a language change: captions, hints, accessible names and the counter.
  void Retranslate();
  void UpdateMsgTypeDisplayClick();
  void ArrangeMsgTypeDisplay();
  void mTextChange();
  void DigitMouseDown(int key);  // index into skin::kKeyNames
  void bClearClick();
  void bSendClick();
  void bConfigureClick();
  void bQuitClick();
  void bSelectPictureClick();
  void bSelectFileClick();
  void bHelpClick();
  void tBlinkerTimer();
  // The send queue's status label hook.
  void ShowSendingLabel(SendingLabel state, const std::string& text);

  // Applies the configured skin; a skin that cannot be used changes nothing
  // (a log line says why). At the first activation a bad configured skin
  // falls back to the first usable one of Skins.DB.
  bool ApplySkin();
  // error receives why a skin cannot be used.
  bool ApplySkinNamed(const std::string& name, std::string* error = nullptr);
  const std::string& SkinInForce() const { return skin_.name; }
  // The skin chosen in the configuration window: empty when it is in force
  // now, else why it cannot be used (the skin in force stays).
  std::string UseSkin(const std::string& name);

  MsgType CheckedType() const;
  void CheckType(MsgType type);
  Composition CurrentComposition() const;
  composer::LinkFacts CurrentLinkFacts() const;
  int MemoLimit() const { return memoLimit_; }

  int createdHeight = 0;          // MainFormCreateHeight
  bool activatedOnce = false;     // MainFormActivated

  PhoneImage* iPhone;
  std::array<KeyShape*, skin::kKeyCount> keys;
  QFrame* Panel;
  QPlainTextEdit* mText;
  DisplayLabel* lInfo;
  DisplayLabel* lSending;
  QPushButton *bSend, *bClear, *bConfigure, *bQuit, *bHelp, *bSelectPicture, *bSelectFile;
  QRadioButton *rbText, *rbFlash, *rbPicture, *rbLogo, *rbRingTone, *rbGroupLogo, *rbWAPDownload;
  TKZQComboBox* cbOperator;
  ImageBox* pPicture;
  ImageBox* pLogo;
  QTimer* tBlinker;

 protected:
  bool event(QEvent* event) override;
  void closeEvent(QCloseEvent* event) override;

 private:
  void BuildDisplay();
  void PlaceKeysAtDesign();
  void ApplyLoadedSkin(const skin::LoadedSkin& loaded);
  void ApplyMemoRegion();
  // Moves the window's outer corner to corner once its frame is known.
  void KeepOuterCorner(QPoint corner, int triesLeft);
  void LoadOperators();
  void LoadSamples();
  void SaveFirstRun();
  void ShutDown();
  QRadioButton* RadioOf(MsgType type) const;
  void EnforceMemoLimit();

  skin::LoadedSkin skin_;
  ImagesAhead imagesAhead_;  // the first skin and samples, decoded while the window is built
  int memoLimit_ = 160;
  bool cutting_ = false;
  bool quitAsked_ = false;  // the Quit question is open
};
