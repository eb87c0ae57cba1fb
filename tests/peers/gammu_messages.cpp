/*
 * Encodes test messages as PDUs by sending their specs as one compact JSON array to the Python
 * gammu script on its input. It reads back a JSON array that has one array of PDU strings per
 * message, in the same order. Any failure of the script, or a count that differs from the number
 * of specs, throws with the script's output.
 */
#include "tests/peers/gammu_messages.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <stdexcept>

#include "tests/support/test_support.h"

namespace peers {

std::vector<std::vector<std::string>> EncodeWithGammu(const std::vector<SmsSpec>& messages) {
  QJsonArray input;
  for (const auto& m : messages) {
    input.append(QJsonObject{{"folder", QString::fromStdString(m.folder)},
                             {"number", QString::fromStdString(m.number)},
                             {"text", QString::fromUtf8(m.text.c_str())},
                             {"unicode", m.unicode},
                             {"flash", m.flash},
                             {"stamp", QString::fromStdString(m.stamp)},
                             {"data", QString::fromStdString(m.data)},
                             {"udh", QString::fromStdString(m.udh)}});
  }
  std::string output;
  const int code = testsupport::RunProgram(
      {testsupport::kSystemPython, testsupport::SourceDir() + "/tests/peers/gammu_phone_messages.py"},
      QJsonDocument(input).toJson(QJsonDocument::Compact).toStdString(), &output);
  if (code != 0) throw std::runtime_error("gammu_phone_messages.py failed: " + output);
  std::vector<std::vector<std::string>> result;
  // Output that is not a JSON array yields no messages, which the count check below turns into an
  // error.
  for (const auto& message : QJsonDocument::fromJson(QByteArray::fromStdString(output)).array()) {
    std::vector<std::string> parts;
    for (const auto& pdu : message.toArray()) parts.push_back(pdu.toString().toStdString());
    result.push_back(parts);
  }
  if (result.size() != messages.size()) throw std::runtime_error("gammu gave no PDUs: " + output);
  return result;
}

}  // namespace peers
