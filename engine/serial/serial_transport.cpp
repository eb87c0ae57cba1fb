#include "engine/serial/serial_transport.h"

#include <poll.h>

#include <QSerialPort>

#include "platform/wait.h"

namespace {

QSerialPort::Parity ParityOf(char parity) {
  switch (parity) {
    case 'E': return QSerialPort::EvenParity;
    case 'O': return QSerialPort::OddParity;
    case 'M': return QSerialPort::MarkParity;
    case 'S': return QSerialPort::SpaceParity;
    default: return QSerialPort::NoParity;
  }
}

}  // namespace

SerialTransport::SerialTransport() : port_(std::make_unique<QSerialPort>()) {}

SerialTransport::~SerialTransport() { Close(); }

bool SerialTransport::Open(const std::string& path, const SerialSettings& settings,
                           std::string* error, std::vector<std::string>* warnings) {
  Close();
  lostReason_.clear();
  port_->setPortName(QString::fromLocal8Bit(path.c_str()));
  if (!port_->open(QIODevice::ReadWrite)) {
    if (error) *error = port_->errorString().toLocal8Bit().toStdString();
    port_->clearError();
    return false;
  }
  auto check = [&](bool ok, const char* what) {
    if (!ok && warnings) {
      std::string reason = port_->errorString().toLocal8Bit().toStdString();
      warnings->push_back(std::string(what) + (port_->error() ? ": " + reason : ""));
    }
    port_->clearError();
  };
  check(port_->setBaudRate(settings.baud), "baud rate");
  if (settings.parity) check(port_->setParity(ParityOf(settings.parity)), "parity");
  if (settings.dataBits >= 5 && settings.dataBits <= 8)
    check(port_->setDataBits(static_cast<QSerialPort::DataBits>(settings.dataBits)), "data bits");
  else
    check(false, "data bits");
  check(port_->setStopBits(settings.stopBits == 2 ? QSerialPort::TwoStop : QSerialPort::OneStop),
        "stop bits");
  check(port_->setFlowControl(settings.rtsCts ? QSerialPort::HardwareControl
                                              : QSerialPort::NoFlowControl),
        "flow control");
  port_->setReadBufferSize(kMostHeldBytes);
  return true;
}

void SerialTransport::Close() {
  if (port_->isOpen()) port_->close();
  port_->clearError();
}

bool SerialTransport::IsOpen() const { return port_->isOpen(); }

void SerialTransport::CheckLost() {
  if (!port_->isOpen()) return;
  if (port_->error() == QSerialPort::ResourceError) {
    lostReason_ = port_->errorString().toLocal8Bit().toStdString();
    Close();
    return;
  }
  // QSerialPort's own waits do not report a hang-up: ask the descriptor.
  pollfd fd{static_cast<int>(port_->handle()), POLLIN, 0};
  if (::poll(&fd, 1, 0) > 0 && (fd.revents & (POLLHUP | POLLERR | POLLNVAL))) {
    lostReason_ = "the device hung up";
    Close();
  }
}

bool SerialTransport::Write(const std::string& bytes) {
  CheckLost();
  if (!port_->isOpen()) return false;
  if (bytes.empty()) return true;
  const qint64 queued = port_->write(bytes.data(), static_cast<qint64>(bytes.size()));
  // Push the bytes out now, handling events while they go (a slow port must
  // not freeze the window); what is still held after a second, or on a
  // thread without events, is pushed by the port's own blocking wait.
  platform::WaitUntilMs(platform::MonotonicMs() + 1000,
                        [this] { return !port_->isOpen() || port_->bytesToWrite() == 0; });
  while (port_->isOpen() && port_->bytesToWrite() > 0 && port_->waitForBytesWritten(1000)) {
  }
  CheckLost();
  return queued == static_cast<qint64>(bytes.size());
}

std::string SerialTransport::TakeInput() {
  if (!port_->isOpen()) return {};
  if (port_->bytesAvailable() == 0) port_->waitForReadyRead(0);
  const QByteArray data = port_->readAll();
  CheckLost();
  return std::string(data.constData(), static_cast<size_t>(data.size()));
}

void SerialTransport::WaitForInput(int ms) {
  if (!port_->isOpen() || port_->bytesAvailable() > 0) return;
  port_->waitForReadyRead(ms < 0 ? 0 : ms);
  CheckLost();
}

void SerialTransport::Discard() {
  if (!port_->isOpen()) return;
  port_->readAll();
  // Output already handed to the driver is on its way (an EOT right before
  // closing must still reach the device): only input is discarded.
  port_->clear(QSerialPort::Input);
  CheckLost();
}
