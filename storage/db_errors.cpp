/*
 * Turns the storage engine's error codes into text and into thrown exceptions. DBErrorMessage
 * gives the fixed text for a code, and RaiseDBError builds on it, choosing an exception class by
 * code so callers can catch a single kind such as ERecordNotFound.
 */
#include "storage/db_errors.h"

// A code not listed gives an empty text.
std::string DBErrorMessage(int code) {
  switch (code) {
    case ecKeyTooLong: return "Key string too long";
    case ecDataTooLarge: return "Data string too long";
    case ecNoFieldsDefined: return "No fields defined in database";
    case ecIniWrite: return "Generic INI file write error";
    case ecIniRead: return "Generic INI file read error";
    case ecNoIndexKey: return "No index defined for database";
    case ecRecordExists: return "Record already exists";
    case ecRecordNotFound: return "Record not found in database";
    case ecDatabaseFull: return "Maximum database records (999) reached";
    case ecDatabaseEmpty: return "No records in database";
    case ecNotPrepared: return "iPrepareIniDatabase not called";
    case ecBadFieldList: return "Bad field list in INI component";
    case ecBadFieldForIndex: return "Bad field index in INI component";
    case ecBadKey: return "Invalid record key";
    default: return "";
  }
}

void RaiseDBError(int code, const std::string& detail) {
  // Zero means success, so nothing is thrown.
  if (code == 0) return;
  // With a detail, ecIniRead and "x" give "Generic INI file read error: x".
  const std::string m = detail.empty() ? DBErrorMessage(code) : DBErrorMessage(code) + ": " + detail;
  switch (code) {
    case ecKeyTooLong: throw EKeyTooLong(code, m);
    case ecDataTooLarge: throw EDataTooLarge(code, m);
    // These three setup codes all throw EInternal.
    case ecNoFieldsDefined:
    case ecNoIndexKey:
    case ecNotPrepared: throw EInternal(code, m);
    case ecIniWrite: throw EIniWrite(code, m);
    case ecIniRead: throw EIniRead(code, m);
    case ecRecordExists: throw ERecordExists(code, m);
    case ecRecordNotFound: throw ERecordNotFound(code, m);
    case ecDatabaseFull: throw EDatabaseFull(code, m);
    case ecDatabaseEmpty: throw EDatabaseEmpty(code, m);
    case ecBadFieldList: throw EBadFieldList(code, m);
    case ecBadFieldForIndex: throw EBadFieldForIndex(code, m);
    case ecBadKey: throw EBadKey(code, m);
    // Unlisted codes would have an empty text, so the message names the number.
    default: throw EAPDException(code, "Database error " + std::to_string(code));
  }
}
