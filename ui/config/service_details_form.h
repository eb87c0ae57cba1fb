#pragma once
// The service dialog (fSMSDetails): one service record of Services.DB, new or
// edited. Shown modally; afterwards ServiceDetailsResult() names the record
// it saved, or is empty when it saved nothing.
#include <QDialog>
#include <array>
#include <string>

#include "ui/config/service_details_logic.h"

class QCheckBox;
class QLabel;
class QPushButton;
class QRadioButton;
class TKZQEdit;
class TKZQMemo;

class TfSMSDetails : public QDialog {
  Q_OBJECT
 public:
  explicit TfSMSDetails(QWidget* parent = nullptr);

  // Mode 0: a new record (name empty); mode 1: the record of that name.
  // Resets or reloads every box, then shows the dialog modally.
  void ShowServiceDetails(const std::string& name, int mode);
  const std::string& ServiceDetailsResult() const { return result_; }

  // The steps of ShowServiceDetails before the dialog is shown (tests drive
  // the dialog without a modal loop).
  void Prepare(const std::string& name, int mode);
  // OK: the checks, then the record is stored and the dialog accepted.
  void bOKClick();
  void rbXIOClick();
  void rbUCPClick();
  void rbInternetClick();
  // The boxes as typed.
  services::ServiceForm Form() const;
  bool ApiIdRowShown() const;

  QLabel *lName, *lAccessID, *lAPI_ID, *lAccessPW, *lParameter1, *lAcceptedReply, *lProtocol, *lSupports,
      *lComment, *lGatewayNote;
  TKZQEdit *tbName, *tbAccessID, *tbAPI_ID, *tbPassword, *tbParameter1, *tbAcceptedReply, *tbOldName;
  QRadioButton *rbInternet, *rbXIO, *rbUCP;
  QCheckBox *cbFlash, *cbRingTone, *cbPicture, *cbLogo, *cbGrpLogo, *cbWAPDownload, *cbSenderID,
      *cbDeliveryReport;
  TKZQMemo* tbComment;
  QPushButton *bOK, *bCancel;

 private:
  void ApplyLayout(int protocol, const std::string& serviceName);
  void ShowGatewayNote();
  std::array<QCheckBox*, 8> Checks() const;
  int CheckedProtocol() const;
  std::string result_;
  int tag_ = 0;  // 0 a new record, 1 an edited one
  std::string storedCapability_;  // as the record held it when the dialog opened
  std::string storedParameter3_;  // the gateway's paths and key names, not edited here
};
