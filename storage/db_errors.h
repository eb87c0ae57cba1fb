#pragma once
// The numbered errors of the record database. Each carries its code and the
// code's message; the class tells the kind (callers catch ERecordNotFound,
// ERecordExists, ... or the common base EAPDException).
#include <stdexcept>
#include <string>

// Error codes of the record database engine.
enum : int {
  ecKeyTooLong = -7001,        // a field name longer than 21 characters
  ecDataTooLarge = -7002,      // record above 65520 bytes, or key capacity above 31
  ecNoFieldsDefined = -7003,
  ecIniWrite = -7004,
  ecIniRead = -7005,
  ecNoIndexKey = -7006,
  ecRecordExists = -7007,
  ecRecordNotFound = -7008,
  ecDatabaseFull = -7010,      // 999 records
  ecDatabaseEmpty = -7011,
  ecNotPrepared = -7012,
  ecBadFieldList = -7013,
  ecBadFieldForIndex = -7014,
  // A key the file cannot hold: empty, with "[", "]", "=", control
  // characters or outer blanks, or one of the reserved names "Index" and
  // "Defaults". Refused before anything is written.
  ecBadKey = -7015,
};

// The message of a code ("" for an unknown one).
std::string DBErrorMessage(int code);

class EAPDException : public std::runtime_error {
 public:
  EAPDException(int code, const std::string& message)
      : std::runtime_error(message), code_(code) {}
  int ErrorCode() const { return code_; }
  // The class name as the session log and the error box show it.
  virtual const char* ClassName() const { return "EAPDException"; }

 private:
  int code_;
};

#define VELMIRA_DB_ERROR(Name, Base)                                       \
  class Name : public Base {                                               \
   public:                                                                 \
    using Base::Base;                                                      \
    const char* ClassName() const override { return #Name; }               \
  };

VELMIRA_DB_ERROR(EGeneral, EAPDException)
VELMIRA_DB_ERROR(EInternal, EGeneral)  // -7003, -7006, -7012
VELMIRA_DB_ERROR(EINI, EAPDException)
VELMIRA_DB_ERROR(EKeyTooLong, EINI)
VELMIRA_DB_ERROR(EDataTooLarge, EINI)
VELMIRA_DB_ERROR(EIniWrite, EINI)
VELMIRA_DB_ERROR(EIniRead, EINI)
VELMIRA_DB_ERROR(ERecordExists, EINI)
VELMIRA_DB_ERROR(ERecordNotFound, EINI)
VELMIRA_DB_ERROR(EDatabaseFull, EINI)
VELMIRA_DB_ERROR(EDatabaseEmpty, EINI)
VELMIRA_DB_ERROR(EBadFieldList, EINI)
VELMIRA_DB_ERROR(EBadFieldForIndex, EINI)
VELMIRA_DB_ERROR(EBadKey, EINI)

#undef VELMIRA_DB_ERROR

// Raises the exception of a negative code (does nothing for 0). detail, when
// not empty, follows the code's message (the file and why it failed).
void RaiseDBError(int code, const std::string& detail = std::string());

// An integer entry of a database file that holds no number (read as text).
class EConvertError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};
