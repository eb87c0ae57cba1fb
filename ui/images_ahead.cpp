#include "ui/images_ahead.h"

#include <system_error>

#include "encoding/bitmap_image.h"

ImagesAhead::~ImagesAhead() {
  for (auto& [path, outcome] : pending_)
    if (outcome.valid()) outcome.wait();
}

void ImagesAhead::Start(const std::vector<std::string>& paths, std::size_t maxBytes) {
  for (const std::string& path : paths) {
    if (path.empty() || pending_.count(path)) continue;
    try {
      pending_[path] = std::async(std::launch::async, [path, maxBytes] {
        Outcome outcome;
        outcome.ok = LoadImageFile(path, outcome.image, outcome.error, maxBytes);
        // In the form the screen takes, so that making the pixmap is a copy at most.
        if (outcome.ok && outcome.image.hasAlphaChannel())
          outcome.image.convertTo(QImage::Format_ARGB32_Premultiplied);
        return outcome;
      });
    } catch (const std::system_error&) {
      pending_.erase(path);  // no thread to be had: the file is read when it is asked for
    }
  }
}

bool ImagesAhead::Load(const std::string& path, QImage& image, std::string& error, std::size_t maxBytes) {
  const auto ahead = pending_.find(path);
  if (ahead == pending_.end()) return LoadImageFile(path, image, error, maxBytes);
  std::future<Outcome> early = std::move(ahead->second);
  pending_.erase(ahead);
  Outcome outcome = early.get();
  image = std::move(outcome.image);
  error = std::move(outcome.error);
  return outcome.ok;
}
