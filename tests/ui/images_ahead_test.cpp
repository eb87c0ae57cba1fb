// Pictures decoded ahead on worker threads come out as a read of the file at
// that moment would: the same pixels, the same refusals, and only once.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <QBuffer>
#include <QImage>
#include <filesystem>

#include "encoding/bitmap_image.h"
#include "tests/support/test_support.h"
#include "ui/images_ahead.h"

namespace {

std::string Encoded(const QImage& image, const char* format) {
  QByteArray bytes;
  QBuffer buffer(&bytes);
  buffer.open(QIODevice::WriteOnly);
  EXPECT_TRUE(image.save(&buffer, format));
  return bytes.toStdString();
}

QImage Filled(QColor colour, int width = 6, int height = 3) {
  QImage image(width, height, QImage::Format_ARGB32);
  image.fill(colour);
  image.setPixel(0, 0, qRgba(0, 0, 0, 0));  // one transparent pixel
  return image;
}

bool SamePixels(const QImage& a, const QImage& b) {
  return a.size() == b.size() &&
         a.convertToFormat(QImage::Format_ARGB32) == b.convertToFormat(QImage::Format_ARGB32);
}

}  // namespace

TEST(ImagesAheadTest, GivesWhatReadingTheFileGivesForEveryKindOfFile) {
  testsupport::TempDir dir(false);
  dir.Write("skin.png", Encoded(Filled(Qt::darkGray, 26, 55), "PNG"));
  std::filesystem::copy_file(testsupport::SourceDir() + "/tests/encoding/data/marks.gif", dir.File("marks.gif"));
  dir.Write("png_named.gif", Encoded(Filled(Qt::red), "PNG"));  // the content decides
  dir.Write("no_suffix", Encoded(Filled(Qt::blue), "BMP"));
  dir.Write("text.png", "not a picture");
  ASSERT_EQ(::mkfifo(dir.File("fifo.png").c_str(), 0600), 0);
  const std::vector<std::string> files = {"skin.png", "marks.gif", "png_named.gif", "no_suffix",
                                          "text.png", "fifo.png",  "missing.png"};
  std::vector<std::string> paths;
  for (const std::string& file : files) paths.push_back(dir.File(file));
  ImagesAhead ahead;
  ahead.Start(paths);
  for (const std::string& path : paths) {
    QImage now, early;
    std::string nowError, earlyError;
    const bool nowRead = LoadImageFile(path, now, nowError);
    EXPECT_EQ(ahead.Load(path, early, earlyError), nowRead) << path;
    EXPECT_EQ(earlyError, nowError) << path;
    EXPECT_TRUE(SamePixels(early, now)) << path;
    const bool picture = path.find("text") == std::string::npos && path.find("fifo") == std::string::npos &&
                         path.find("missing") == std::string::npos;
    EXPECT_EQ(nowRead, picture) << path << ": " << nowError;
  }
}

// What was decoded ahead is handed out once: a later load (another skin
// chosen and the first chosen again) reads the file as it is then.
TEST(ImagesAheadTest, HandsOutAnEarlyPictureOnceThenReadsTheFileAgain) {
  testsupport::TempDir dir(false);
  dir.Write("skin.png", Encoded(Filled(Qt::green), "PNG"));
  ImagesAhead ahead;
  ahead.Start({dir.File("skin.png")});
  QImage first;
  std::string error;
  ASSERT_TRUE(ahead.Load(dir.File("skin.png"), first, error)) << error;
  EXPECT_TRUE(SamePixels(first, Filled(Qt::green)));
  dir.Write("skin.png", Encoded(Filled(Qt::yellow), "PNG"));
  QImage second;
  ASSERT_TRUE(ahead.Load(dir.File("skin.png"), second, error)) << error;
  EXPECT_TRUE(SamePixels(second, Filled(Qt::yellow)));
  // A path never started is read now.
  QImage other;
  EXPECT_FALSE(ahead.Load(dir.File("other.png"), other, error));
  EXPECT_FALSE(error.empty());
}
