#pragma once
// Image files read and decoded on worker threads while the window that shows
// them is being built: decoding the phone's picture is the largest single step
// of a start, and nothing else waits for it until the window is first shown.
#include <QImage>
#include <cstddef>
#include <future>
#include <map>
#include <string>
#include <vector>

class ImagesAhead {
 public:
  ImagesAhead() = default;
  ImagesAhead(const ImagesAhead&) = delete;
  ImagesAhead& operator=(const ImagesAhead&) = delete;
  ImagesAhead(ImagesAhead&&) = default;
  ImagesAhead& operator=(ImagesAhead&&) = default;
  ~ImagesAhead();  // waits for what is still being decoded

  // Starts reading each path (as LoadImageFile with maxBytes does) on a thread of its own.
  void Start(const std::vector<std::string>& paths, std::size_t maxBytes = 0);
  bool Started() const { return !pending_.empty(); }
  // The image of path: what was decoded ahead (waiting for it when it is not
  // done yet), once; otherwise the file as it is read now.
  bool Load(const std::string& path, QImage& image, std::string& error, std::size_t maxBytes = 0);

 private:
  struct Outcome {
    bool ok = false;
    QImage image;
    std::string error;
  };
  std::map<std::string, std::future<Outcome>> pending_;
};
