#pragma once
// The maker's gateway binds its account to the installation: a key built at
// run time from the machine's identity (never stored, never logged), the
// credit count and the delivery-report page. The key's building blocks
// (prefix, suffix, scramble table and constant) are settings with defaults.
#include <cstdint>
#include <string>

class TINETCom;

// The volume id of the folder as 8 upper-case hex digits; "XXXXXXXX" when the
// system cannot tell it.
std::string GetVolumeSerial(const std::string& root);
// 18 characters: the computer name cut or padded to 9, "@", the volume serial
// of ApplicationDir.
std::string GetMachineID();
// Adds the scramble key (repeating every 16 characters) byte by byte.
std::string ScrambleText(const std::string& text);
// 52 upper-case hex digits. Registered as a secret, so the log masks it.
std::string GetGatewayAccountKey();

// Sets GatewayCredits from the gateway's credit count (0 when the reply is no
// whole number).
void GetGatewayCredits(TINETCom& link);
// The gateway's delivery-report page; empty on failure.
std::string GetDeliveryReports(TINETCom& link);

// The maker's gateway service: its Parameter1 equals the web host setting
// exactly and its Access ID is exactly "kzqnet". Only then does the account
// key stand in for the service's password.
bool IsMakersGatewayService(const std::string& parameter1, const std::string& accessId);

// The settings of the key and the gateway hosts, named and defaulted here.
namespace gateway_settings {
std::string WebHost();      // send script, credits, reports, upload web pages
std::string AccountHost();  // upload-account request
std::string FtpHost();      // upload area (port 21)
std::string ClickatellHost();
inline const char* const kWebHost = "GatewayWebHost";
inline const char* const kWebHostDefault = "www.kzqnet.example";
// The credit order page (it carries the account key) over https.
inline const char* const kWebHttps = "GatewayWebHttps";
inline constexpr bool kWebHttpsDefault = false;
inline const char* const kAccountHost = "GatewayAccountHost";
inline const char* const kAccountHostDefault = "upload.kzqnet.example";
inline const char* const kFtpHost = "GatewayFtpHost";
inline const char* const kFtpHostDefault = "ftp.kzqnet.example";
inline const char* const kClickatellHost = "ClickatellHost";
// The balance request carries the account's password: over https.
inline const char* const kClickatellHostDefault = "https://api.clickatell.com";
inline const char* const kAccountKeyPrefix = "AccountKeyPrefix";
inline const char* const kAccountKeyPrefixDefault = "VLM";
inline const char* const kAccountKeySuffix = "AccountKeySuffix";
inline const char* const kAccountKeySuffixDefault = "KZQ";
// Sixteen 16-bit values, separated by commas, decimal or "0x" hex.
inline const char* const kScrambleTable = "ScrambleTable";
inline const char* const kScrambleTableDefault =
    "0x1F3A,0x2C47,0x0B5E,0x3D61,0x4A72,0x1E83,0x5C94,0x2DA5,"
    "0x6EB6,0x3FC7,0x7AD8,0x4BE9,0x0CFA,0x5D0B,0x2E1C,0x6F2D";
inline const char* const kScrambleConstant = "ScrambleConstant";
inline constexpr int kScrambleConstantDefault = 0x37;
}  // namespace gateway_settings
