#include "ui/images_ahead.h"

#include "encoding/bitmap_image.h"

ImagesAhead::~ImagesAhead() {
  for (auto& [path, outcome] : pending_)
    if (outcome.valid()) outcome.wait();
}

void ImagesAhead::Start(const std::vector<std::string>& paths, std::size_t maxBytes) {
  for (const std::string& path : paths) {
    if (path.empty() || pending_.count(path)) continue;
    pending_[path] = std::async(std::launch::async, [path, maxBytes] {
      Outcome outcome;
      outcome.ok = LoadImageFile(path, outcome.image, outcome.error, maxBytes);
      // In the form the screen takes, so that making the pixmap is a copy at most.
      if (outcome.ok && outcome.image.hasAlphaChannel())
        outcome.image.convertTo(QImage::Format_ARGB32_Premultiplied);
      return outcome;
    });
  }
}

bool ImagesAhead::Load(const std::string& path, QImage& image, std::string& error, std::size_t maxBytes) {
  const auto ahead = pending_.find(path);
  if (ahead == pending_.end()) return LoadImageFile(path, image, error, maxBytes);
  Outcome outcome = ahead->second.get();
  pending_.erase(ahead);
  image = std::move(outcome.image);
  error = std::move(outcome.error);
  return outcome.ok;
}
